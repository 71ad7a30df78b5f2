#include "assemble/AssembleEngine.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "platform/Text.h"
#include "platform/VisitedFolders.h"
#include "uitranslate/PatchCode.h"
#include "uitranslate/UiText.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace lexmint {

namespace {

constexpr qint64 EntryHeaderSize = 24;   // next, offset, size
constexpr qint64 CopyBlockSize = 1 << 20;

void appendLittleEndian64(QByteArray &out, qint64 value)
{
    auto v = static_cast<quint64>(value);
    for (int i = 0; i < 8; ++i) {
        out.append(static_cast<char>(v & 0xff));
        v >>= 8;
    }
}

qint64 nextMultipleAbove(qint64 pos, qint64 alignment)
{
    return (pos / alignment + 1) * alignment;
}

[[noreturn]] void readFailed(const QIODevice &device)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    throw EInOutError(fmt(_("Error reading file \"%s\": %s"),
                          {file ? file->fileName() : QString(), device.errorString()}));
}

// Exactly `length` bytes at `pos`, or fewer when the file ends before.
QByteArray readAt(QFile &file, qint64 pos, qint64 length)
{
    if (!file.seek(pos))
        readFailed(file);
    QByteArray bytes(length, Qt::Uninitialized);
    const qint64 n = file.read(bytes.data(), length);
    if (n < 0)
        readFailed(file);
    bytes.truncate(n);
    return bytes;
}

// Hands exactly `length` bytes of source to put, block by block.
template <typename Put>
void copyContents(QFile &source, qint64 length, const Put &put)
{
    QByteArray buffer(std::min(length, CopyBlockSize), Qt::Uninitialized);
    qint64 left = length;
    while (left > 0) {
        const qint64 n = source.read(buffer.data(), std::min(left, qint64(buffer.size())));
        if (n < 0)
            readFailed(source);
        if (n == 0)
            throw EInOutError(fmt(_("Error reading file \"%s\": %s"),
                                  {source.fileName(), _("the file became shorter while it was read")}));
        put(QByteArrayView(buffer.constData(), n));
        left -= n;
    }
}

bool beyondLatin1(QStringView s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() > 0xff; });
}

} // namespace

TAssembleEngine::TAssembleEngine(const QString &baseDirectory)
    : basedirectory(includeTrailingDelimiter(normalizeDelimiters(baseDirectory)))
{
}

void TAssembleEngine::SetLexmintPatchCode()
{
    patchcode = lexmintPatchCode();
}

bool TAssembleEngine::PrepareFileList()
{
    if (!filelist.empty())
        return true;
    firstFileLeftOut.clear();
    // Breadth first, hidden entries included. A folder reached again through a
    // symbolic link (a link to a parent, say) is not walked twice, so the walk ends.
    QStringList queue{QString()};
    VisitedFolders visited;
    while (!queue.isEmpty()) {
        const QString folder = queue.takeFirst();
        const QDir dir(basedirectory + folder);
        if (!visited.enter(dir.path()))
            continue;

        const auto subfolders = dir.entryInfoList(QStringList(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo &sub : subfolders)
            queue.append(folder + sub.fileName() + PathDelim);

        // Without QDir::System, so special files (a pipe named like a catalogue) and
        // dangling links are left out. Masks match regardless of case, as on Windows.
        const auto files = dir.entryInfoList(QStringList{filemask}, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo &file : files) {
            const QString relative = folder + file.fileName();
            if (beyondLatin1(relative)) {
                firstFileLeftOut = relative;
                return false;
            }
            filelist.push_back({relative, TFileInfo{encodeCodePage(relative, CP_ANSI), 0, 0}});
        }
    }
    return true;
}

void TAssembleEngine::SkipFile(const QString &relativePath)
{
    const auto it = std::find_if(filelist.begin(), filelist.end(),
                                 [&](const TFileListItem &item) { return item.name == relativePath; });
    if (it == filelist.end())
        throw Exception(_("Internal error. Filename not found in list: ") + relativePath);
    filelist.erase(it);
}

void TAssembleEngine::sortFileList()
{
    // Without regard to case, in the user's locale. Under the C locale some Qt
    // versions compare code points whatever the options say, so ASCII case is folded
    // there by hand. Names equal but for case keep a fixed order.
    const QLocale locale;
    const bool plain = locale.language() == QLocale::C;
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(filelist.begin(), filelist.end(), [&](const TFileListItem &a, const TFileListItem &b) {
        int c = plain ? compareAsciiCI(a.name, b.name) : collator.compare(a.name, b.name);
        if (c == 0)
            c = a.name.compare(b.name);
        return c < 0;
    });
}

std::vector<qint64> TAssembleEngine::findOccurrences(QIODevice &file, const QByteArray &code, qint64 limit)
{
    std::vector<qint64> found;
    if (code.isEmpty() || !file.seek(0))
        return found;
    // Each round searches the previous block and the current one together, accepting
    // only matches that end in the current block; the others were found the round
    // before.
    QByteArray previous;
    qint64 pos = 0;
    while (pos < limit) {
        QByteArray current(std::min(SearchBlockSize, limit - pos), Qt::Uninitialized);
        const qint64 n = file.read(current.data(), current.size());
        if (n < 0)
            readFailed(file);
        if (n == 0)
            break;
        current.truncate(n);
        const QByteArray window = previous + current;
        const qint64 windowStart = pos - previous.size();
        qsizetype from = std::max<qsizetype>(0, previous.size() - code.size() + 1);
        for (qsizetype at; (at = window.indexOf(code, from)) >= 0; from = at + code.size())
            found.push_back(windowStart + at);
        previous = std::move(current);
        pos += n;
    }
    return found;
}

void TAssembleEngine::Execute()
{
    if (exefilename.isEmpty())
        throw Exception(_("No .exe filename specified"));
    if (filelist.empty())
        PrepareFileList();
    sortFileList();

    QFile exe(exefilename);
    if (!exe.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        throw EFOpenError(fmt(_("Cannot open file \"%s\". %s"), {exefilename, exe.errorString()}));

    if (patchcode.isEmpty())
        throw Exception(_("No patch code has been specified"));
    const qint64 originalSize = exe.size();
    // Only the program's own bytes are searched, and every occurrence is checked
    // before anything is written: an executable embedded before is refused whole.
    std::vector<qint64> places;
    for (const qint64 at : findOccurrences(exe, patchcode, originalSize)) {
        const QByteArray after = readAt(exe, at + patchcode.size(), PatchOffsetLength);
        if (after.size() < PatchOffsetLength)
            continue;   // at the very end of the file: no place for an offset, no marker
        if (after.count('\0') != PatchOffsetLength)
            throw Exception(_("This file has already been modified. Please recompile this .exe file"));
        places.push_back(at + patchcode.size());
    }
    if (places.empty())
        throw Exception(fmt(withCrLf(_("Patch code \"%s\" was not found in .exe file.\nAre you sure the .exe file has been compiled with the correct libraries?")),
                            {QString::fromLatin1(patchcode)}));

    // Where everything goes is known before the first byte is written, so the new
    // executable is written front to back, its patch places filled in on the way.
    qint64 end = originalSize;
    for (TFileListItem &item : filelist) {
        item.info.offset = end;
        item.info.size = QFileInfo(basedirectory + item.name).size();
        end += item.info.size;
    }
    const qint64 tableOffset = (end + TableAlignment - 1) / TableAlignment * TableAlignment;
    QByteArray offsetBytes;
    appendLittleEndian64(offsetBytes, tableOffset);

    // The changed executable is a new file that takes the old one's place (and bits,
    // so it stays executable) only when it is complete.
    SaveFile out(exefilename);
    out.setStepCheck(saveStepCheck);
    if (!out.open(QIODevice::WriteOnly))
        throw EFCreateError(out.errorMessage());
    const auto put = [&out](QByteArrayView bytes) {
        if (out.write(bytes.data(), bytes.size()) != bytes.size())
            throw EInOutError(out.errorMessage());
    };

    if (!exe.seek(0))
        readFailed(exe);
    QByteArray block(std::min(originalSize, CopyBlockSize), Qt::Uninitialized);
    for (qint64 pos = 0; pos < originalSize;) {
        const qint64 n = exe.read(block.data(), std::min(originalSize - pos, qint64(block.size())));
        if (n < 0)
            readFailed(exe);
        if (n == 0)
            throw EInOutError(fmt(_("Error reading file \"%s\": %s"),
                                  {exefilename, _("the file became shorter while it was read")}));
        for (const qint64 place : places)
            for (qint64 i = std::max(place, pos); i < std::min(place + PatchOffsetLength, pos + n); ++i)
                block[i - pos] = offsetBytes[i - place];
        put(QByteArrayView(block.constData(), n));
        pos += n;
    }
    exe.close();

    for (const TFileListItem &item : filelist) {
        QFile source(basedirectory + item.name);
        if (!source.open(QIODevice::ReadOnly))
            throw EFOpenError(fmt(_("Cannot open file \"%s\". %s"), {source.fileName(), source.errorString()}));
        copyContents(source, item.info.size, put);
    }

    QByteArray table(tableOffset - end, '\0');
    qint64 entry = tableOffset;
    for (const TFileListItem &item : filelist) {
        const qint64 next = nextMultipleAbove(entry + EntryHeaderSize + item.info.filename.size(), TableAlignment);
        appendLittleEndian64(table, next);
        appendLittleEndian64(table, item.info.offset);
        appendLittleEndian64(table, item.info.size);
        table.append(item.info.filename);
        table.append(QByteArray(next - entry - EntryHeaderSize - item.info.filename.size(), ' '));
        entry = next;
    }
    table.append(QByteArray(8, '\0'));
    put(table);
    if (!out.commit())
        throw EInOutError(out.errorMessage());
}

} // namespace lexmint
