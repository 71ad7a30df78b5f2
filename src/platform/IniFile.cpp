#include "platform/IniFile.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/SaveFile.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <limits>

namespace lexmint {

namespace {

// One line of the file as it was read (or as a write made it). Lines that are no
// setting (comments, blank lines, anything else) are only ever written back as read.
struct Line {
    QString raw;
    QString key;               // trimmed name; empty when the line is no setting
    QString value;             // trimmed value
    qsizetype valueStart = 0;  // where the value begins in raw, so a new value keeps the spacing before it
    bool isSetting() const { return !key.isEmpty(); }
};

struct Section {
    bool isPreamble = false;   // the lines before the first section header
    QString name;
    QString headerRaw;
    QList<Line> lines;
    // The line of the first setting of each name (ASCII case folded), so that a lookup
    // costs the same in a section of ten keys and of a hundred thousand.
    QHash<QString, qsizetype> keyIndex;
    qsizetype lastSetting = -1;   // the line of the section's last setting

    void reindex()
    {
        keyIndex.clear();
        keyIndex.reserve(lines.size());
        lastSetting = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines[i].isSetting())
                continue;
            if (const QString folded = asciiLower(lines[i].key); !keyIndex.contains(folded))
                keyIndex.insert(folded, i);
            lastSetting = i;
        }
    }
    qsizetype find(const QString &key) const { return keyIndex.value(asciiLower(key), -1); }
};

Line parseLine(const QString &raw, bool inSection)
{
    Line line;
    line.raw = raw;
    if (!inSection)
        return line;
    const QString t = trimmed(raw);
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return line;
    const qsizetype eq = raw.indexOf(QLatin1Char('='));
    if (eq < 0)
        return line;
    line.key = trimmed(QStringView(raw).left(eq));
    qsizetype start = eq + 1;
    while (start < raw.size() && isTrimmable(raw[start]))
        ++start;
    line.valueStart = start;
    line.value = trimmedRight(QStringView(raw).mid(start));
    return line;
}

bool isSectionHeader(const QString &raw, QString *name)
{
    const QString t = trimmed(raw);
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = trimmed(QStringView(t).mid(1, t.size() - 2));
    return true;
}

// A decimal number as the Windows reader takes it: blanks around it, a sign, and also
// the hexadecimal forms "$1F" and "0x1F" it accepts.
bool parseInteger(const QString &text, int *result)
{
    QStringView s = QStringView(text);
    while (!s.isEmpty() && isTrimmable(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && isTrimmable(s.back()))
        s.chop(1);
    bool negative = false;
    if (!s.isEmpty() && (s.front() == QLatin1Char('-') || s.front() == QLatin1Char('+'))) {
        negative = s.front() == QLatin1Char('-');
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(QLatin1Char('$'))) {
        base = 16;
        s = s.mid(1);
    } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s = s.mid(2);
    }
    if (s.isEmpty())
        return false;
    qint64 value = 0;
    for (const QChar c : s) {
        int digit;
        if (isAsciiDigit(c))
            digit = c.unicode() - '0';
        else if (base == 16 && asciiLower(c) >= QLatin1Char('a') && asciiLower(c) <= QLatin1Char('f'))
            digit = asciiLower(c).unicode() - 'a' + 10;
        else
            return false;
        value = value * base + digit;
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return false;
    *result = int(value);
    return true;
}

} // namespace

struct IniFile::Data {
    QString fileName;
    bool existed = false;
    int undecodedLine = 0;
    mutable Encoding encoding = Encoding::Ansi;
    bool crlf = true;
    bool finalLineEnd = true;
    QList<Section> sections{Section{true, {}, {}, {}}};
    QHash<QString, qsizetype> sectionIndex;   // the first section of each name (ASCII case folded)

    void reindexSections()
    {
        sectionIndex.clear();
        for (qsizetype i = 0; i < sections.size(); ++i)
            if (!sections[i].isPreamble)
                if (const QString folded = asciiLower(sections[i].name); !sectionIndex.contains(folded))
                    sectionIndex.insert(folded, i);
    }
    Section *findSection(const QString &name)
    {
        const qsizetype i = sectionIndex.value(asciiLower(name), -1);
        return i < 0 ? nullptr : &sections[i];
    }
    const Section *findSection(const QString &name) const
    {
        return const_cast<Data *>(this)->findSection(name);
    }
    const Line *findLine(const QString &section, const QString &key) const
    {
        const Section *s = findSection(section);
        if (!s)
            return nullptr;
        const qsizetype i = s->find(key);
        return i < 0 ? nullptr : &s->lines[i];
    }

    void parse(const QString &text);
    QString compose() const;
    QByteArray encode() const;
};

void IniFile::Data::parse(const QString &text)
{
    sections = {Section{true, {}, {}, {}}};
    const qsizetype firstLf = text.indexOf(QLatin1Char('\n'));
    crlf = firstLf < 0 || (firstLf > 0 && text[firstLf - 1] == QLatin1Char('\r'));
    finalLineEnd = text.isEmpty() || text.endsWith(QLatin1Char('\n'));

    QStringList rawLines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')) || text.isEmpty())
        rawLines.removeLast();
    for (QString &raw : rawLines) {
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        QString name;
        if (isSectionHeader(raw, &name))
            sections.append(Section{false, name, raw, {}});
        else
            sections.last().lines.append(parseLine(raw, !sections.last().isPreamble));
    }
    for (Section &s : sections)
        s.reindex();
    reindexSections();
}

QString IniFile::Data::compose() const
{
    const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const Section &s : sections) {
        if (!s.isPreamble)
            text += s.headerRaw + eol;
        for (const Line &line : s.lines)
            text += line.raw + eol;
    }
    if (!finalLineEnd && text.endsWith(eol))
        text.chop(eol.size());
    return text;
}

QByteArray IniFile::Data::encode() const
{
    const QString text = compose();
    if (encoding == Encoding::Ansi) {
        bool lossless = false;
        QByteArray bytes = CodePageCodec(CP_ANSI).encode(text, &lossless);
        if (lossless)
            return bytes;
        // A character the ANSI code page lacks would be lost; UTF-8 with a byte-order
        // mark keeps it and the Windows programs read it back.
        encoding = Encoding::Utf8Bom;
    }
    switch (encoding) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf16LE:
        return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom).encode(text);
    case Encoding::Utf16BE:
        return QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom).encode(text);
    default:
        return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    }
}

IniFile::IniFile() : d(std::make_unique<Data>()) {}

IniFile::IniFile(const QString &fileName) : d(std::make_unique<Data>())
{
    d->fileName = fileName;
    QFile file(fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(fmt(_("Error reading from \"%s\""), {fileName}) + QLatin1String(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(fmt(_("Error reading from \"%s\""), {fileName}) + QLatin1String(": ") + file.errorString());
    d->existed = true;

    QString text;
    bool decodeError = false;
    const auto decodeWith = [&](QStringConverter::Encoding encoding, qsizetype markLength) {
        const QByteArrayView data = QByteArrayView(bytes).sliced(markLength);
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        QString decoded = decoder.decode(data);
        // A last byte without its partner is no UTF-16 character.
        decodeError = decoder.hasError() || (encoding != QStringConverter::Utf8 && data.size() % 2 != 0);
        return decoded;
    };
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        d->encoding = Encoding::Utf8Bom;
        text = decodeWith(QStringConverter::Utf8, 3);
    } else if (bytes.startsWith("\xFF\xFE")) {
        d->encoding = Encoding::Utf16LE;
        text = decodeWith(QStringConverter::Utf16LE, 2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        d->encoding = Encoding::Utf16BE;
        text = decodeWith(QStringConverter::Utf16BE, 2);
    } else {
        // Without a mark the file is in the ANSI code page, as Windows writes it, unless
        // it is valid UTF-8 with characters beyond ASCII: that is how editors here save
        // it, and reading it as ANSI would garble every such character (and lose some
        // on the next write).
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = utf8.decode(bytes);
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
        if (ascii || utf8.hasError()) {
            d->encoding = Encoding::Ansi;
            text = CodePageCodec(CP_ANSI).decode(bytes);
            // The ANSI code pages have no U+FFFD of their own: it stands for a byte the
            // code page does not define.
            decodeError = text.contains(QChar::ReplacementCharacter);
        } else {
            d->encoding = Encoding::Utf8;
        }
    }
    // A decoding error shows where the decoder put its replacement character.
    qsizetype bad = text.indexOf(QChar(0));
    if (decodeError) {
        const qsizetype replaced = text.indexOf(QChar::ReplacementCharacter);
        if (replaced >= 0 && (bad < 0 || replaced < bad))
            bad = replaced;
        else if (bad < 0)
            bad = text.size();
    }
    if (bad >= 0)
        d->undecodedLine = int(QStringView(text).left(bad).count(QLatin1Char('\n'))) + 1;
    d->parse(text);
}

IniFile::~IniFile() = default;
IniFile::IniFile(IniFile &&) noexcept = default;
IniFile &IniFile::operator=(IniFile &&) noexcept = default;

const QString &IniFile::fileName() const
{
    return d->fileName;
}

bool IniFile::existed() const
{
    return d->existed;
}

IniFile::Encoding IniFile::encoding() const
{
    return d->encoding;
}

int IniFile::firstUndecodedLine() const
{
    return d->undecodedLine;
}

void IniFile::setEncoding(Encoding encoding)
{
    d->encoding = encoding;
}

void IniFile::save() const
{
    const QString &name = d->fileName;
    auto fail = [&name](const QString &reason) {
        throw EInOutError(fmt(_("Error writing to \"%s\""), {name}) + QLatin1String(": ") + reason);
    };
    if (name.isEmpty())
        fail(_("No file name"));
    const QByteArray bytes = d->encode();
    SaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(file.errorString());
}

void IniFile::saveAs(const QString &fileName)
{
    d->fileName = fileName;
    save();
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section &s : d->sections)
        if (!s.isPreamble && d->findSection(s.name) == &s)
            names << s.name;
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    if (const Section *s = d->findSection(section))
        for (qsizetype i = 0; i < s->lines.size(); ++i)
            if (s->lines[i].isSetting() && s->find(s->lines[i].key) == i)
                names << s->lines[i].key;
    return names;
}

bool IniFile::hasSection(const QString &section) const
{
    return d->findSection(section) != nullptr;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return d->findLine(section, key) != nullptr;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const Line *line = d->findLine(section, key);
    return line ? line->value : def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const Line *line = d->findLine(section, key);
    int value = 0;
    return line && parseInteger(line->value, &value) ? value : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    Section *s = d->findSection(section);
    if (!s) {
        // Sections are set apart by a blank line, as the Windows programs write them.
        Section &last = d->sections.last();
        const bool emptyFile = d->sections.size() == 1 && last.lines.isEmpty();
        const bool endsBlank = !last.lines.isEmpty() && trimmed(last.lines.last().raw).isEmpty();
        if (!emptyFile && !endsBlank)
            last.lines.append(Line{});
        d->sections.append(Section{false, section, QLatin1Char('[') + section + QLatin1Char(']'), {}});
        d->sectionIndex.insert(asciiLower(section), d->sections.size() - 1);
        s = &d->sections.last();
    }
    const QString k = trimmed(key);
    const QString v = trimmed(value);
    const qsizetype i = s->find(k);
    if (i >= 0) {
        Line &line = s->lines[i];
        if (line.value != v) {
            line.raw = line.raw.left(line.valueStart) + v;
            line.value = v;
        }
        return;
    }
    // A new key goes after the section's last setting, so blank lines and comments
    // that lead to the next section stay where they are. Only lines that are no
    // setting follow it, so the lines of the settings stay where the index has them.
    qsizetype at = s->lastSetting;
    if (at < 0)
        for (qsizetype j = 0; j < s->lines.size(); ++j)
            if (!trimmed(s->lines[j].raw).isEmpty())
                at = j;
    const QString raw = k + QLatin1Char('=') + v;
    s->lines.insert(at + 1, Line{raw, k, v, k.size() + 1});
    if (s->lines[at + 1].isSetting()) {
        s->keyIndex.insert(asciiLower(k), at + 1);
        s->lastSetting = at + 1;
    }
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    if (Section *s = d->findSection(section); s && s->find(key) >= 0) {
        s->lines.removeIf([&key](const Line &line) { return line.isSetting() && sameTextAscii(line.key, key); });
        s->reindex();
    }
}

void IniFile::eraseSection(const QString &section)
{
    d->sections.removeIf([&section](const Section &s) { return !s.isPreamble && sameTextAscii(s.name, section); });
    d->reindexSections();
}

} // namespace lexmint
