// The form file scanner: every string value of a form file (".dfm", ".lfm", ".xfm") goes
// into the default domain with its property path as comment.
//
// The scanner reads the text form line by line and knows the layout only from the
// indentation: an object header ("object Name: TClass", "inherited ...", "inline ...")
// names the object of its indentation position and of every deeper one, and a deeper
// indentation than the line before opens a level of the property path. It is no parser
// of the form language; a line that merely looks like a header is taken as one.

#include "extract/FileScan.h"
#include "extract/FormText.h"
#include "platform/BinaryForm.h"
#include "platform/CodePage.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <vector>

namespace lexmint {

namespace {

bool isFormIdentChar(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_';
}

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The text of a file that declares UTF-8 with its byte-order mark; a line that is not
// UTF-8 is an error, since its bytes would be replaced without notice. With fallbackLine
// such a file is read in the ANSI code page instead, and fallbackLine tells the first
// line that is not UTF-8.
QString strictUtf8(QByteArrayView bytes, const QString &fileName, int *fallbackLine)
{
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    int line = 1;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (!isValidUtf8(bytes.sliced(start, end < 0 ? bytes.size() - start : end - start)) || end < 0)
            break;
        start = end + 1;
        ++line;
    }
    if (fallbackLine) {
        *fallbackLine = line;
        return CodePageCodec(CP_ANSI).decode(bytes);
    }
    throw EConvertError(fmt(_("Line %d of \"%s\" is not valid UTF-8, though the file begins with a UTF-8 byte-order mark"),
                            {line, QDir::toNativeSeparators(fileName)}));
}

QString replaceNuls(QString s)
{
    if (s.contains(QChar(0)))
        s.replace(QChar(0), QStringLiteral("#0"));
    return s;
}

// A list with one entry per indentation position whose deeper entries repeat the
// nearest entry set above them. Kept as the positions where an entry was set, so a line
// indented by thousands of blanks costs no more than one indented by two.
class LevelList {
public:
    LevelList() { m_set.push_back({0, QString()}); }

    // Exactly length entries; new ones copy the last.
    void resize(int length)
    {
        while (m_set.size() > 1 && m_set.back().first >= length)
            m_set.pop_back();
        m_length = length;
    }
    // Sets the last position (length - 1).
    void setLast(const QString &value)
    {
        const int last = m_length - 1;
        if (m_set.back().first == last)
            m_set.back().second = value;
        else
            m_set.push_back({last, value});
    }
    const QString &last() const { return m_set.back().second; }
    // The distinct entries of positions 0 .. length - 1.
    template <typename Pred>
    bool any(Pred pred) const
    {
        for (const auto &[position, value] : m_set)
            if (pred(value))
                return true;
        return false;
    }

private:
    std::vector<std::pair<int, QString>> m_set;   // positions ascending; the first is 0
    int m_length = 1;
};

// The path list: one entry per indentation position, an object's name just below its
// header and empty entries elsewhere. Only the names are stored.
class PathList {
public:
    int size() const { return m_size; }
    void removeLast()
    {
        --m_size;
        if (!m_names.empty() && m_names.back().first == m_size)
            m_names.pop_back();
    }
    void truncate(int size)
    {
        while (!m_names.empty() && m_names.back().first >= size)
            m_names.pop_back();
        m_size = size;
    }
    void append(const QString &name)
    {
        if (!name.isEmpty())
            m_names.push_back({m_size, name});
        ++m_size;
    }
    void growTo(int size) { m_size = qMax(m_size, size); }
    // The non-empty entries joined with ".".
    QString joined() const
    {
        QString s;
        for (const auto &[position, name] : m_names) {
            if (!s.isEmpty())
                s += u'.';
            s += name;
        }
        return s;
    }

private:
    std::vector<std::pair<int, QString>> m_names;
    int m_size = 0;
};

} // namespace

QStringList ReadFormLines(const QString &fileName, int *fallbackLine)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(fmt(_("Cannot open file \"%s\". %s"), {QDir::toNativeSeparators(fileName), file.errorString()}));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(fmt(_("Cannot read file \"%s\". %s"), {QDir::toNativeSeparators(fileName), file.errorString()}));
    if (data.isEmpty())
        return {};

    const bool lfm = sameTextAscii(extractFileExt(fileName), u".lfm");
    QString text;
    if (IsBinaryForm(data)) {
        BinaryFormOptions options;
        options.style = lfm ? FormTextStyle::Lazarus : FormTextStyle::Delphi;
        options.codePage = CP_ANSI;
        options.utf8WhenValid = lfm;
        text = BinaryFormToText(data, options);
    } else if (data.startsWith("\xEF\xBB\xBF")) {
        text = strictUtf8(QByteArrayView(data).sliced(3), fileName, fallbackLine);
    } else if (lfm && isValidUtf8(data)) {
        text = QString::fromUtf8(data);
    } else {
        text = CodePageCodec(CP_ANSI).decode(data);
    }
    text.remove(u'\r');
    QStringList lines = text.split(u'\n');
    // What follows the last line feed is no complete line.
    lines.removeLast();
    return lines;
}

class TXGetText::FormScanner {
public:
    FormScanner(FileScan &scan, const QString &fileName)
        : x(scan), m_fileName(fileName), m_referencePrefix(scan.ReferencePath(fileName) + u':')
    {
    }

    void run();

private:
    void EmitFormString(const QString &text);
    void updateExclusion();

    FileScan &x;
    const QString m_fileName;
    const QString m_referencePrefix;
    const TConstTable m_noConstants;

    int m_lineNumber = 0;
    LevelList m_classes;
    LevelList m_instances;
    PathList m_path;
    QString m_rootClass;   // the class of the form's own object
    int m_collectionDepth = 0;
    QString m_collectionProperty;
    int m_itemIndex = -1;   // of the item of the outermost collection being read
    QString m_propertyName;
    bool m_pending = false;
    QString m_accumulated;
    bool m_classExcluded = false;
    bool m_instanceExcluded = false;
};

void TXGetText::FormScanner::run()
{
    int fallbackLine = 0;
    const QStringList lines = ReadFormLines(m_fileName, &fallbackLine);
    x.m_lastLine.clear();
    if (fallbackLine > 0) {
        x.m_lineNumber = fallbackLine;
        x.ReportWarning(wtGenericWarning,
                        fmt(_("\"%s\" is not valid text in code page %d (first at line %d): the file is read in code "
                              "page %d"),
                            {QDir::toNativeSeparators(m_fileName), CP_UTF8, fallbackLine, resolveCodePage(CP_ANSI)}));
    }
    x.m_lineNumber = 0;

    QString line;   // trimmed
    for (const QString &raw : lines) {
        if (x.m_cancelled)
            return;
        const QString previous = line;
        x.m_lineNumber = ++m_lineNumber;
        if (m_lineNumber > 10 && m_lineNumber % 100 == 0)
            x.ReportProgress(QString(), QString(), m_lineNumber);

        int indent = 0;
        while (indent < raw.size() && raw[indent] == u' ')
            ++indent;
        line = trimmed(raw);
        x.m_lastLine = line;
        if (line.isEmpty())
            continue;

        if (line.endsWith(u"= <") && ++m_collectionDepth == 1)
            m_itemIndex = -1;
        if (m_collectionDepth == 1 && sameTextAscii(line, u"item"))
            ++m_itemIndex;
        if (endsWithAsciiCI(line, u"end>")) {
            if (--m_collectionDepth == 0)
                m_collectionProperty.clear();
        }

        m_classes.resize(indent + 1);
        m_instances.resize(indent + 1);

        // An object header, or a line that looks like one.
        const qsizetype colon = line.indexOf(u':');
        if (colon >= 0) {
            const QString lower = asciiLower(line);
            if (lower.contains(u"object ") || lower.contains(u"inherited ") || lower.contains(u"inline ")) {
                const QString after = trimmed(QStringView(line).mid(colon + 1));
                qsizetype n = 0;
                while (n < after.size() && isFormIdentChar(after[n]))
                    ++n;
                m_classes.setLast(after.left(n));
                if (m_rootClass.isEmpty())
                    m_rootClass = after.left(n);
                const qsizetype blank = line.indexOf(u' ');
                m_instances.setLast(blank >= 0 && blank < colon ? line.mid(blank + 1, colon - blank - 1) : QString());
            }
        }

        updateExclusion();

        // The property path follows the indentation.
        if (m_path.size() > indent && m_pending) {
            m_pending = false;
            EmitFormString(m_accumulated);
            m_path.removeLast();
        }
        if (m_path.size() > indent)
            m_path.truncate(indent);
        if (m_path.size() < indent) {
            QStringView name = previous;
            if (const qsizetype blank = name.indexOf(u' '); blank >= 0)
                name = name.mid(blank + 1);
            const qsizetype c = name.indexOf(u':');
            m_pending = true;
            m_accumulated.clear();
            m_path.append(c >= 0 ? name.left(c).toString() : QString());
            m_path.growTo(indent);
        }

        // A property assignment.
        const qsizetype quote = line.indexOf(u'\'');
        const qsizetype hash = line.indexOf(u'#');
        const qsizetype q = quote < 0 ? hash : (hash < 0 ? quote : qMin(quote, hash));
        const qsizetype eq = line.indexOf(u" =");
        if (eq >= 0 && (q < 0 || eq < q)) {
            m_propertyName = trimmed(QStringView(line).left(eq));
            if (m_collectionDepth == 1 && m_collectionProperty.isEmpty())
                m_collectionProperty = m_propertyName;
            m_pending = false;
        }
        if (q < 0)
            continue;

        TCodeLine rest;
        rest.set(QStringView(line).mid(q));
        const QString value = ReadStringExpression(rest, m_noConstants, 0);
        if (m_pending) {
            m_accumulated += value;
            if (trimmed(rest.text()) != u"+") {
                EmitFormString(m_accumulated);
                m_accumulated.clear();
            }
        } else {
            EmitFormString(value);
        }
    }
}

void TXGetText::FormScanner::updateExclusion()
{
    const TXExcludes &ex = x.m_excludes;
    m_classExcluded = ex.ExcludeFormClass(m_classes.last())
                      || m_classes.any([&](const QString &c) { return ex.FormClassHasWildcard(c); });
    m_instanceExcluded =
        !m_classExcluded && m_instances.any([&](const QString &i) { return ex.ExcludeFormInstance(m_fileName, i); });
}

void TXGetText::FormScanner::EmitFormString(const QString &text)
{
    const QString &exclusionName = m_collectionDepth > 0 ? m_collectionProperty : m_propertyName;
    if (m_classExcluded || m_instanceExcluded
        || x.m_excludes.ExcludeFormClassProperty(m_classes.last(), exclusionName))
        return;
    const QString path = m_path.joined();
    const QString comment = path.isEmpty() ? m_propertyName : path + u'.' + m_propertyName;
    if (x.LazarusCompatible && !m_rootClass.isEmpty()) {
        // The Lazarus tools name a form string as the LCL's translator looks it up: the
        // form's class, the name of the object (the form owns every object, however
        // deeply nested) and the property, in lower case.
        // An item of a collection is named by the collection and its index.
        const qsizetype dot = path.lastIndexOf(u'.');
        QString below = dot < 0 ? QString() : path.mid(dot + 1) + u'.';
        if (m_collectionDepth > 0 && !m_collectionProperty.isEmpty())
            below += m_collectionProperty + u'[' + QString::number(qMax(0, m_itemIndex)) + QStringLiteral("].");
        x.RecordMsgid(x.defaultDomain, replaceNuls(text), (m_rootClass + u'.' + below + m_propertyName).toLower(),
                      QString(), true);
        return;
    }
    x.RecordMsgid(x.defaultDomain, replaceNuls(text), m_referencePrefix + QString::number(m_lineNumber), comment, true);
}

void TXGetText::ScanFormFile(const QString &fileName)
{
    FileScan scan(*this);
    ScanFormFile(scan, fileName);
}

void TXGetText::ScanFormFile(FileScan &scan, const QString &fileName) const
{
    FormScanner scanner(scan, fileName);
    scanner.run();
}

} // namespace lexmint
