// The Pascal source scanner and the resource-script scanner of the extraction engine.
//
// The Pascal scanner is line-oriented, not a parser: it removes comments, follows the
// const and resourcestring sections by the first word of each line, and evaluates
// string expressions made of literals, character codes, a few well-known identifiers
// and constants defined earlier in the same file. Lines are consumed from the front
// without copying (TCodeLine), since most of a source tree holds no string at all.

#include "extract/FileMask.h"
#include "extract/SourceScanner.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <cstring>

namespace lexmint {

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString ProgrammersName = QStringLiteral("Programmer's name for it: ");

bool isIdentChar(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_';
}

bool isValidIdentifier(QStringView s)
{
    if (s.isEmpty() || !(isAsciiLetter(s[0]) || s[0] == u'_'))
        return false;
    for (const QChar c : s)
        if (!isIdentChar(c))
            return false;
    return true;
}

// text has word at pos, ASCII letters compared without case.
bool hasWordAt(QStringView text, qsizetype pos, QStringView upperWord)
{
    if (text.size() - pos < upperWord.size())
        return false;
    for (qsizetype i = 0; i < upperWord.size(); ++i)
        if (asciiUpper(text[pos + i]) != upperWord[i])
            return false;
    return true;
}

// The line begins with word followed by a blank, a control character or its end.
bool beginsWithKeyword(QStringView line, QStringView upperWord)
{
    return hasWordAt(line, 0, upperWord) && (line.size() == upperWord.size() || line[upperWord.size()].unicode() <= 32);
}

bool isAscii(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, sizeof word);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < n; ++i)
        if (uchar(p[i]) >= 0x80)
            return false;
    return true;
}

QString replaceNuls(QString s)
{
    if (s.contains(QChar(0)))
        s.replace(QChar(0), QStringLiteral("#0"));
    return s;
}

void appendLine(QString &text, QStringView line)
{
    if (!text.isEmpty())
        text += CrLf;
    text += line;
}

// Where the first keyword of a code line stands, looked for outside string literals.
struct KeywordSearch {
    qsizetype underscore = -1;
    qsizetype gettext = -1;
    bool declaration = false;   // FUNCTION or PROCEDURE occurs, even inside an identifier
};

KeywordSearch findKeywords(QStringView t)
{
    KeywordSearch found;
    bool inside = false;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t[i].unicode();
        switch (c) {
        case u'\'':
            inside = !inside;
            break;
        case u'_':
            if (!inside && found.underscore < 0)
                found.underscore = i;
            break;
        case u'G':
        case u'g':
            if (!inside && found.gettext < 0 && hasWordAt(t, i, u"GETTEXT"))
                found.gettext = i;
            break;
        case u'F':
        case u'f':
            if (!inside && hasWordAt(t, i, u"FUNCTION")) {
                found.declaration = true;
                return found;
            }
            break;
        case u'P':
        case u'p':
            if (!inside && hasWordAt(t, i, u"PROCEDURE")) {
                found.declaration = true;
                return found;
            }
            break;
        default:
            break;
        }
    }
    return found;
}

} // namespace

// ---- TCodeLine ----

void TCodeLine::trimLeft()
{
    while (m_p < m_s.size() && isTrimmable(m_s.at(m_p)))
        ++m_p;
}

void TCodeLine::trim()
{
    trimLeft();
    qsizetype end = m_s.size();
    while (end > m_p && isTrimmable(m_s.at(end - 1)))
        --end;
    if (end < m_s.size())
        m_s.truncate(end);
}

void TCodeLine::set(QStringView s)
{
    // Reuses the buffer: one line after the other costs no allocation.
    m_s.resize(s.size());
    if (!s.isEmpty())
        std::copy(s.begin(), s.end(), m_s.begin());
    m_p = 0;
}

// ---- string expressions ----

QString ReadStringExpression(TCodeLine &line, const TConstTable &constants, int mode,
                             const std::function<void(QStringView)> &unknown, const TConstTable *project,
                             QSet<QString> *projectLookups)
{
    QString result;
    while (!line.isEmpty()) {
        const QStringView t = line.text();
        const QChar c = t[0];
        if (c == u'#') {
            qsizetype i = 1;
            const bool hex = i < t.size() && t[i] == u'$';
            if (hex)
                ++i;
            const qsizetype digits = i;
            quint32 code = 0;   // kept to its low 16 bits as it grows
            for (; i < t.size(); ++i) {
                const int d = hex ? asciiHexValue(t[i]) : (isAsciiDigit(t[i]) ? t[i].unicode() - '0' : -1);
                if (d < 0)
                    break;
                code = (code * (hex ? 16 : 10) + quint32(d)) & 0xFFFF;
            }
            if (i == digits)
                throw EConvertError(fmt(_("'%s' is not a valid integer value"), {t.mid(1, i - 1)}));
            result += QChar(char16_t(code));
            line.skip(i);
        } else if (c == u'\'') {
            qsizetype i = 1;
            for (;;) {
                const qsizetype close = t.indexOf(u'\'', i);
                if (close < 0) {
                    result += t.mid(i);
                    line.skip(t.size());
                    return result;
                }
                result += t.mid(i, close - i);
                if (close + 1 < t.size() && t[close + 1] == u'\'') {
                    result += u'\'';
                    i = close + 2;
                    continue;
                }
                line.skip(close + 1);
                break;
            }
        } else if (isAsciiLetter(c) || c == u'_') {
            qsizetype i = 1;
            while (i < t.size() && isIdentChar(t[i]))
                ++i;
            const QString name = asciiUpper(t.left(i));
            const bool wellKnown = name == u"CRLF" || name == u"SLINEBREAK" || name == u"EOL"
                                   || name == u"LINEENDING" || name == u"EOF" || name == u"DEPRECATED"
                                   || name == u"PLATFORM" || name == u"LIBRARY";
            auto it = constants.constFind(name);
            if (it == constants.constEnd() && project && !wellKnown) {
                // A constant of another unit of the project (the run-time library's own
                // line break constants are taken as the names they stand for).
                if (projectLookups)
                    projectLookups->insert(name);
                it = project->constFind(name);
                if (it == project->constEnd())
                    it = constants.constEnd();
            }
            if (it != constants.constEnd()) {
                result += it->value;
                if (unknown && !it->missing.isEmpty())
                    unknown(it->missing);
            } else if (name == u"CRLF" || name == u"SLINEBREAK" || name == u"EOL" || name == u"LINEENDING") {
                // LineEnding is the line break constant of Free Pascal and Lazarus code.
                result += QChar(u'\n');
            } else if (name == u"EOF") {
                result += QChar(char16_t(26));
            } else if (name == u"DEPRECATED" || name == u"PLATFORM" || name == u"LIBRARY") {
                // hint directives after a constant's value
            } else {
                // A constant of another unit, a variable or a function: its value is not
                // known here, so the text recorded is not the one the program uses.
                if (unknown)
                    unknown(t.left(i));
                if (mode == 1)
                    return result;
            }
            line.skip(i);
        } else {
            break;
        }
        line.trimLeft();
        if (line.size() >= 2 && line.at(0) == u'+') {
            line.skip(1);
            line.trimLeft();
        }
    }
    return result;
}

// ---- line reading ----

TXGetText::SourceScanner::SourceScanner(FileScan &scan, const QString &fileName, bool quiet)
    : x(scan), m_fileName(fileName), m_quiet(quiet), m_file(fileName), m_previous(scan.m_activeScanner)
{
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EFOpenError(fmt(_("Cannot open file \"%s\". %s"),
                              {QDir::toNativeSeparators(fileName), m_file.errorString()}));
    // A byte-order mark says more about the file than the project's setting.
    const QByteArray head = m_file.read(3);
    m_codePage = x.CodePage;
    bool byMark = true;
    if (head.startsWith("\xEF\xBB\xBF")) {
        m_codePage = CP_UTF8;
        m_textStart = 3;
    } else if (head.startsWith("\xFF\xFE") && isCodePageSupported(1200)) {
        m_codePage = 1200;
    } else if (head.startsWith("\xFE\xFF") && isCodePageSupported(1201)) {
        m_codePage = 1201;
    } else {
        byMark = false;
    }
    m_file.seek(0);
    m_referencePrefix = x.ReferencePath(fileName) + u':';
    x.m_lineNumber = 0;
    x.m_activeScanner = this;
    if (!byMark && resolveCodePage(m_codePage) != CP_UTF8)
        checkAnsiText();
    m_reader = std::make_unique<TextFileReader>(m_codePage, TextFileReader::ControlZ::EndsFile);
    m_reader->setDevice(&m_file);
}

// A single-byte code page decodes nearly every byte, so a file in another encoding
// shows itself only by bytes the page leaves undefined (U+FFFD, or a C1 control
// character, which no text file holds). Such a file is read in UTF-8 as a whole:
// deciding at its first bad line would have read the lines before it wrongly.
void TXGetText::SourceScanner::checkAnsiText()
{
    const QByteArray bytes = m_file.readAll();
    m_file.seek(0);
    if (isAscii(bytes)) {
        // ASCII reads the same in every code page the choice offers; read as UTF-8, it
        // is decoded in blocks rather than line by line.
        m_codePage = CP_UTF8;
        return;
    }
    const CodePageCodec codec(m_codePage);
    if (!codec.isSingleByte())
        return;
    const QString text = codec.decode(bytes);
    const auto bad = std::find_if(text.cbegin(), text.cend(), [](QChar c) {
        return (c.unicode() >= 0x80 && c.unicode() <= 0x9F) || c == QChar::ReplacementCharacter;
    });
    if (bad == text.cend())
        return;
    const int line = int(std::count(text.cbegin(), bad, QChar(u'\n'))) + 1;
    x.m_lineNumber = line;
    warnSwitch(line, CP_UTF8);
    x.m_lineNumber = 0;
    m_codePage = CP_UTF8;
    m_switched = true;
}

TXGetText::SourceScanner::~SourceScanner()
{
    x.m_lastLine = lastLineRead();
    x.m_activeScanner = m_previous;
}

bool TXGetText::SourceScanner::readLine()
{
    if (m_reader->atEnd())
        return false;
    m_reader->readLine(m_raw);
    x.m_lineNumber = ++m_lineNumber;
    if (m_lineNumber == 1 && m_raw.startsWith(QChar(0xFEFF)))
        m_raw.remove(0, 1);
    m_rawStart = 0;
    m_rawEnd = m_raw.size();
    if (isFaulty()) {
        if (!m_switched && m_codePage != 1200 && m_codePage != 1201)
            switchEncoding();
        else
            warnUndecodable();
    }
    if (m_raw.contains(QChar(0))) {
        m_raw.replace(QChar(0), QChar::ReplacementCharacter);   // shown as the last line read
        throw EConvertError(fmt(_("\"%s\" is not a text file: line %d holds a NUL character"),
                                {QDir::toNativeSeparators(m_fileName), m_lineNumber}));
    }
    while (m_rawStart < m_rawEnd && isTrimmable(m_raw.at(m_rawStart)))
        ++m_rawStart;
    while (m_rawEnd > m_rawStart && isTrimmable(m_raw.at(m_rawEnd - 1)))
        --m_rawEnd;
    return true;
}

bool TXGetText::SourceScanner::isFaulty() const
{
    if (m_reader->lineFault() == TextFileReader::LineFault::InvalidEncoding)
        return true;
    // A single-byte code page lacks a character for a few bytes; the codec gives U+FFFD.
    return m_codePage != CP_UTF8 && m_raw.contains(QChar::ReplacementCharacter);
}

// Reads the file again in the other candidate encoding, up to the current line. The
// lines before it were valid text in the first encoding, so what was found in them
// stands.
void TXGetText::SourceScanner::switchEncoding()
{
    const int to = m_codePage == CP_UTF8 ? CP_ANSI : CP_UTF8;
    warnSwitch(m_lineNumber, to);
    m_switched = true;
    m_codePage = to;
    m_file.seek(m_textStart);
    m_reader = std::make_unique<TextFileReader>(m_codePage, TextFileReader::ControlZ::EndsFile);
    m_reader->setDevice(&m_file);
    for (int i = 0; i < m_lineNumber && !m_reader->atEnd(); ++i)
        m_reader->readLine(m_raw);
    m_rawStart = 0;
    m_rawEnd = m_raw.size();
    if (isFaulty())
        warnUndecodable();
}

void TXGetText::SourceScanner::warnSwitch(int line, int to)
{
    if (!m_quiet)
        x.ReportWarning(wtGenericWarning,
                    fmt(_("\"%s\" is not valid text in code page %d (first at line %d): the file is read in code "
                          "page %d"),
                        {QDir::toNativeSeparators(m_fileName), resolveCodePage(m_codePage), line, resolveCodePage(to)}));
}

void TXGetText::SourceScanner::warnUndecodable()
{
    if (!m_quiet)
        x.ReportWarning(wtGenericWarning,
                    fmt(_("Line %d of \"%s\" is not valid text in code page %d either; its undecodable bytes are "
                          "read as U+FFFD"),
                        {m_lineNumber, QDir::toNativeSeparators(m_fileName), resolveCodePage(m_codePage)}));
}

// ---- the Pascal scanner ----

class TXGetText::PascalScanner : public TXGetText::SourceScanner {
public:
    using SourceScanner::SourceScanner;
    void run();
    // After a quiet run (one that only collects): the file's constants and resource strings.
    const TConstTable &constants() const { return m_constants; }

private:
    enum class Terminator { None, Brace, ParenStar };

    void NextCodeLine();
    void ApplyDirective(QStringView line);
    void handleDefinitions();
    void handleCalls();
    QString ReadContinuedString();
    bool expectComma();
    void record(const QString &domain, const QString &msgid);
    void warn(TWarningType kind, const QString &message)
    {
        if (!m_quiet)
            x.ReportWarning(kind, message);
    }
    QString readExpression()
    {
        return ReadStringExpression(m_line, m_constants, m_mode, m_unknownIdentifier, &x.m_projectConstants,
                                    x.m_projectLookups);
    }
    bool isKnownIdentifier(const QString &upperName) const;
    QString lazarusReference(const QString &identifier) const
    {
        return QFileInfo(m_fileName).completeBaseName().toLower() + u'.' + identifier.toLower();
    }
    void loadCompilerRecord();
    struct CompiledStrings {
        QHash<QString, QString> values;                  // by lower-case identifier
        std::vector<std::pair<QString, QString>> order;   // as the compiler wrote them
    };
    std::optional<CompiledStrings> m_compiled;
    QSet<QString> m_compiledUsed;
    qsizetype definitionValue(QString &name) const;
    // A constant that is not recorded keeps the name its value lacks, for the warning
    // where it is used; a value that is recorded is reported at once.
    QString m_missing;
    const std::function<void(QStringView)> m_unknownIdentifier = [this](QStringView name) {
        // The compiler's record has the value the source cannot give.
        if (m_mode == 2 && m_compiled && m_compiled->values.contains(m_constName.toLower()))
            return;
        if (m_mode == 1 && m_definedDomain.isEmpty()) {
            if (m_missing.isEmpty())
                m_missing = name.toString();
            return;
        }
        const auto known = x.m_projectConstants.constFind(asciiUpper(name));
        if (known != x.m_projectConstants.constEnd() && known->missing == known->name)
            warn(wtGenericWarning,
                 fmt(_("\"%s\" is defined with different values in several units of the project: the text "
                       "recorded lacks its value"),
                     {name}));
        else
            warn(wtGenericWarning,
                 fmt(_("\"%s\" cannot be evaluated here (a constant of another unit, a variable or a function "
                       "call): the text recorded lacks its value"),
                     {name}));
    };

    TCodeLine m_line;
    int m_mode = 0;
    QString m_definedDomain;
    QString m_pendingComment;
    Terminator m_terminator = Terminator::None;
    QString m_constName;
    TConstTable m_constants;
};

void TXGetText::PascalScanner::run()
{
    if (!m_quiet && !x.CompilerOutputPath.isEmpty())
        loadCompilerRecord();
    while (!atEnd()) {
        NextCodeLine();
        m_line.trim();
        if (m_lineNumber > 10 && m_lineNumber % 100 == 0) {
            x.ReportProgress(QString(), QString(), m_quiet ? 0 : m_lineNumber);
            // Lets a repaint and a cancel click through; no pause, which would cost a
            // large tree a minute without making the window any more responsive.
            x.yieldToEvents();
        }
        // Nothing found after a cancel is ever written, so the rest of the file is not read.
        if (x.m_cancelled)
            return;

        const QStringView t = m_line.text();
        if (!t.isEmpty()) {
            switch (t[0].unicode()) {
            case u'R': case u'r':
                if (beginsWithKeyword(t, u"RESOURCESTRING")) {
                    m_mode = 2;
                    m_line.skip(15);
                }
                break;
            case u'C': case u'c':
                if (beginsWithKeyword(t, u"CONST")) {
                    m_mode = 1;
                    m_line.skip(6);
                } else if (beginsWithKeyword(t, u"CONSTRUCTOR")) {
                    m_mode = 0;
                }
                break;
            case u'F': case u'f':
                if (beginsWithKeyword(t, u"FUNCTION"))
                    m_mode = 0;
                break;
            case u'I': case u'i':
                // Other units see only what the interface declares, and the rest of a
                // unit is most of its text.
                if (m_quiet && beginsWithKeyword(t, u"IMPLEMENTATION"))
                    return;
                break;
            case u'P': case u'p':
                if (beginsWithKeyword(t, u"PROCEDURE"))
                    m_mode = 0;
                break;
            case u'B': case u'b':
                if (beginsWithKeyword(t, u"BEGIN")) {
                    // No declaration another unit can see follows the first code (an
                    // include file has no implementation keyword to stop at).
                    if (m_quiet)
                        return;
                    m_mode = 0;
                }
                break;
            case u'V': case u'v':
                if (beginsWithKeyword(t, u"VAR"))
                    m_mode = 0;
                break;
            case u'T': case u't':
                if (beginsWithKeyword(t, u"TYPE"))
                    m_mode = 0;
                break;
            case u'D': case u'd':
                if (beginsWithKeyword(t, u"DESTRUCTOR"))
                    m_mode = 0;
                break;
            default:
                break;
            }
        }
        if (m_mode != 0)
            handleDefinitions();
        else if (!m_quiet)
            handleCalls();
    }
    if (!m_definedDomain.isEmpty())
        warn(wtExtendedDirectiveError, _("$lexmint: end directive is missing !"));
    // What the compiler compiled but the scan did not meet (a definition in an include
    // file, or one the line scanner cannot read) is the unit's all the same.
    if (m_compiled && !x.m_cancelled) {
        for (const auto &[name, value] : m_compiled->order) {
            if (m_compiledUsed.contains(name))
                continue;
            if (x.LazarusCompatible) {
                x.RecordMsgid(x.defaultDomain, replaceNuls(value), lazarusReference(name), QString(), true);
                continue;
            }
            m_pendingComment = ProgrammersName + name;
            x.RecordMsgid(x.defaultDomain, replaceNuls(value), x.ReferencePath(m_fileName), m_pendingComment, true);
            m_pendingComment.clear();
        }
    }
}

void TXGetText::PascalScanner::NextCodeLine()
{
    m_line.clear();
    while (!atEnd() && m_line.isEmpty()) {
        if (m_terminator != Terminator::None) {
            const QStringView term = m_terminator == Terminator::Brace ? QStringView(u"}") : QStringView(u"*)");
            qsizetype at = -1;
            while (at < 0) {
                if (!readLine())
                    return;   // the comment runs to the end of the file
                at = rawLine().indexOf(term);
            }
            m_line.set(rawLine().mid(at + term.size()));
            m_terminator = Terminator::None;
        } else {
            readLine();
            m_line.set(rawLine());
            if (m_line.isEmpty())
                m_pendingComment.clear();
        }

        qsizetype i = 0;
        while (i < m_line.size()) {
            const QChar c = m_line.at(i);
            if (c == u'\'') {
                const qsizetype close = m_line.text().indexOf(u'\'', i + 1);
                if (close < 0)
                    return;
                i = close + 1;
            } else if (c == u'/' && i + 1 < m_line.size() && m_line.at(i + 1) == u'/') {
                appendLine(m_pendingComment, trimmed(m_line.text().mid(i + 2)));
                m_line.truncateAt(i);
                return;
            } else if (c == u'{') {
                if (startsWithAsciiCI(m_line.text(), u"{lexmint:"))
                    ApplyDirective(m_line.text());
                const qsizetype close = m_line.text().indexOf(u'}', i);
                if (close < 0) {
                    m_line.truncateAt(i);
                    m_terminator = Terminator::Brace;
                } else {
                    m_line.removeAt(i, close - i + 1);
                }
            } else if (c == u'(' && i + 1 < m_line.size() && m_line.at(i + 1) == u'*') {
                const qsizetype close = m_line.text().indexOf(u"*)", i + 1);
                if (close < 0) {
                    m_line.truncateAt(i);
                    m_terminator = Terminator::ParenStar;
                } else {
                    m_line.removeAt(i, close + 2 - i);
                }
            } else {
                ++i;
            }
        }
        m_line.trim();
    }
}

void TXGetText::PascalScanner::ApplyDirective(QStringView line)
{
    QString t = trimmed(line.mid(9));
    if (startsWithAsciiCI(t, u"scan-all")) {
        t = trimmed(QStringView(t).mid(8));
        if (t.size() >= 11 && sameTextAscii(QStringView(t).left(11), u"text-domain")) {
            t = trimmed(QStringView(t).mid(11));
            if (t.startsWith(u'='))
                t = trimmed(QStringView(t).mid(1));
            if (t.startsWith(u'\'')) {
                QString name;
                for (qsizetype i = 1; i < t.size(); ++i) {
                    if (t[i] == u'\'') {
                        if (i + 1 < t.size() && t[i + 1] == u'\'') {
                            name += u'\'';
                            ++i;
                            continue;
                        }
                        m_definedDomain = name;
                        break;
                    }
                    if (t[i] == u'}')
                        break;
                    name += t[i];
                }
            }
            if (m_definedDomain.isEmpty())
                warn(wtExtendedDirectiveError, _("lexmint: error in the domain name definition"));
        } else {
            m_definedDomain = x.defaultDomain;
        }
    } else if (startsWithAsciiCI(t, u"reset")) {
        if (!m_definedDomain.isEmpty())
            m_definedDomain.clear();
        else
            warn(wtExtendedDirectiveError, _("lexmint: reset found without scan-all"));
    } else {
        warn(wtExtendedDirectiveError, _("lexmint: Unknown option"));
    }
}

void TXGetText::PascalScanner::record(const QString &domain, const QString &msgid)
{
    if (!m_quiet)
        x.RecordMsgid(domain, msgid, reference(), m_pendingComment, true);
}

// The Free Pascal compiler writes the resource strings of a unit to unitname.rsj in its
// unit output folder: JSON, {"strings": [{"name": "unit.identifier", "value": ...}]}.
// Only a record newer than the unit describes it.
void TXGetText::PascalScanner::loadCompilerRecord()
{
    const QFileInfo unit(m_fileName);
    const QString ext = asciiUpper(unit.suffix());
    if (ext == u"INC")
        return;
    const QDir folder(x.CompilerOutputPath);
    QFileInfo record(folder.filePath(unit.completeBaseName().toLower() + QStringLiteral(".rsj")));
    if (!record.isFile())
        record = QFileInfo(folder.filePath(unit.completeBaseName() + QStringLiteral(".rsj")));
    if (!record.isFile())
        return;
    if (record.lastModified() < unit.lastModified()) {
        warn(wtGenericWarning, fmt(_("The compiler's record %s is older than the unit; its resource strings are read "
                                     "from the source"),
                                   {QDir::toNativeSeparators(record.filePath())}));
        return;
    }
    QFile file(record.filePath());
    QJsonParseError error;
    const QJsonDocument doc =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    if (!doc.isObject() || !doc.object().value(u"strings").isArray()) {
        warn(wtGenericWarning, fmt(_("The compiler's record %s cannot be read; the resource strings are read from the "
                                     "source"),
                                   {QDir::toNativeSeparators(record.filePath())}));
        return;
    }
    CompiledStrings compiled;
    for (const QJsonValue &item : doc.object().value(u"strings").toArray()) {
        const QString qualified = item.toObject().value(u"name").toString();
        const QString name = qualified.mid(qualified.lastIndexOf(u'.') + 1).toLower();
        if (name.isEmpty() || compiled.values.contains(name))
            continue;
        const QString value = item.toObject().value(u"value").toString();
        compiled.values.insert(name, value);
        compiled.order.emplace_back(name, value);
    }
    m_compiled = std::move(compiled);
}

bool TXGetText::PascalScanner::isKnownIdentifier(const QString &upperName) const
{
    return m_constants.contains(upperName) || x.projectHas(upperName) || upperName == u"CRLF"
           || upperName == u"SLINEBREAK" || upperName == u"EOL" || upperName == u"LINEENDING" || upperName == u"EOF";
}

// A definition "Name = value" or "Name: Type = value" whose value is a string
// expression that begins with a character code or an identifier (rsMake = cMake;
// rsWelcome = cPrefix + 'x'): the position of the value in the line, and its name; -1
// when the line holds no such definition. In a const section an identifier counts only
// when it is a known string constant or is followed by "+", since most constants there
// are no strings (High(Integer), clRed, [a, b]). Any definition, string or not, names
// the constant that the quoted values after it on this line and the next ones belong to
// (the items of an array constant are not the value of the constant before it).
qsizetype TXGetText::PascalScanner::definitionValue(QString &name) const
{
    const QStringView t = m_line.text();
    const qsizetype eq = t.indexOf(u'=');
    const qsizetype quote = t.indexOf(u'\'');
    if (eq <= 0 || (quote >= 0 && quote < eq))
        return -1;
    QStringView candidate = t.left(eq);
    if (const qsizetype colon = candidate.indexOf(u':'); colon >= 0)
        candidate = candidate.left(colon);
    const QString trimmedName = trimmed(candidate);
    if (!isValidIdentifier(trimmedName))
        return -1;
    name = trimmedName;
    qsizetype v = eq + 1;
    while (v < t.size() && isTrimmable(t[v]))
        ++v;
    if (v >= t.size())
        return -1;
    const QChar c = t[v];
    if (c == u'\'' || c == u'#')
        return v;
    if (!(isAsciiLetter(c) || c == u'_'))
        return -1;
    qsizetype e = v;
    while (e < t.size() && isIdentChar(t[e]))
        ++e;
    if (m_mode == 1 && !isKnownIdentifier(asciiUpper(t.mid(v, e - v)))) {
        qsizetype next = e;
        while (next < t.size() && isTrimmable(t[next]))
            ++next;
        if (next >= t.size() || t[next] != u'+')
            return -1;
    }
    return v;
}

void TXGetText::PascalScanner::handleDefinitions()
{
    while (!x.m_cancelled) {
        m_line.trim();
        QString name;
        const qsizetype valueAt = definitionValue(name);
        if (!name.isEmpty())
            m_constName = name;
        if (valueAt >= 0) {
            m_line.skip(valueAt);
        } else {
            const qsizetype quote = m_line.text().indexOf(u'\'');
            if (quote < 0)
                return;
            const QString before = trimmed(m_line.text().left(quote));
            if (before.endsWith(u'=')) {
                const QString candidate = trimmed(QStringView(before).chopped(1));
                if (isValidIdentifier(candidate))
                    m_constName = candidate;
                else
                    m_constName.clear();
            }
            m_line.skip(quote);
        }
        m_missing.clear();
        QString value = replaceNuls(ReadContinuedString());
        if (m_mode == 2 && m_compiled && !m_constName.isEmpty()) {
            // The compiler's own value: line ends, constants and the branch it compiled.
            const QString key = m_constName.toLower();
            if (const auto it = m_compiled->values.constFind(key); it != m_compiled->values.constEnd()) {
                value = replaceNuls(*it);
                m_missing.clear();
                m_compiledUsed.insert(key);
            }
        }

        if (m_mode == 2) {
            if (x.LazarusCompatible && !m_constName.isEmpty()) {
                // The Lazarus tools name a resource string by unit and identifier.
                if (!m_quiet)
                    x.RecordMsgid(x.defaultDomain, value, lazarusReference(m_constName), m_pendingComment, true);
            } else {
                if (!m_constName.isEmpty())
                    appendLine(m_pendingComment, ProgrammersName + m_constName);
                record(x.defaultDomain, value);
            }
            m_pendingComment.clear();
        }
        if (!m_constName.isEmpty()) {
            const QString key = asciiUpper(m_constName);
            auto it = m_constants.find(key);
            if (it == m_constants.end()) {
                m_constants.insert(key, TConst{m_constName, value, m_missing});
            } else {
                it->value = value;
                it->missing = m_missing;
            }
            if (!m_definedDomain.isEmpty()) {
                appendLine(m_pendingComment, ProgrammersName + m_constName);
                record(m_definedDomain, value);
                m_pendingComment.clear();
            }
        }

        if (m_line.startsWith(u';')) {
            m_line.skip(1);
            continue;
        }
        if (m_mode == 2)
            warn(wtSyntaxError, _("resourcestring does not end in semicolon"));
        m_line.clear();
        return;
    }
}

bool TXGetText::PascalScanner::expectComma()
{
    m_line.trim();
    if (m_line.startsWith(u',')) {
        m_line.skip(1);
        m_line.trim();
        return true;
    }
    warn(wtSyntaxError, _("Missing comma after first parameter"));
    return false;
}

void TXGetText::PascalScanner::handleCalls()
{
    while (!x.m_cancelled) {
        const QStringView t = m_line.text();
        const KeywordSearch found = findKeywords(t);
        if ((found.underscore < 0 && found.gettext < 0) || found.declaration)
            return;

        qsizetype start, length;
        bool plural = false, domainArgument = false;
        if (found.gettext < 0 || (found.underscore >= 0 && found.underscore < found.gettext)) {
            start = found.underscore;
            length = 1;
        } else {
            const qsizetype at = found.gettext;
            const QChar before1 = at >= 1 ? asciiUpper(t[at - 1]) : QChar();
            const QChar before2 = at >= 2 ? asciiUpper(t[at - 2]) : QChar();
            start = at;
            length = 7;
            if (before1 == u'D') {
                start = at - 1;
                length = 8;
                domainArgument = true;
            }
            if (before2 == u'D' && before1 == u'C') {
                start = at - 2;
                length = 9;
                domainArgument = true;
            }
            if (before2 == u'D' && before1 == u'N') {
                start = at - 2;
                length = 9;
                plural = true;
                domainArgument = true;
            } else if (before1 == u'N') {
                start = at - 1;
                length = 8;
                plural = true;
            }
        }
        const qsizetype end = start + length;
        const bool isCall =
            (start == 0 || !isIdentChar(t[start - 1])) && end < t.size() && !isIdentChar(t[end]);
        m_line.skip(end);
        m_line.trim();
        if (!isCall || !m_line.startsWith(u'('))
            continue;
        m_line.skip(1);
        m_line.trim();

        QString domain = x.defaultDomain;
        if (domainArgument) {
            domain = readExpression();
            expectComma();
        }
        QString msgid = replaceNuls(ReadContinuedString());
        if (plural) {
            expectComma();
            if (m_line.isEmpty())
                NextCodeLine();
            msgid += PluralSeparator + replaceNuls(ReadContinuedString());
        }
        record(domain, msgid);
        m_pendingComment.clear();
    }
}

QString TXGetText::PascalScanner::ReadContinuedString()
{
    QString result;
    for (;;) {
        if (m_line.isEmpty())
            NextCodeLine();
        result += readExpression();
        m_line.trim();
        if (m_line.size() == 1 && m_line.at(0) == u'+') {
            NextCodeLine();
            m_line.trim();
            continue;
        }
        if (m_line.isEmpty()) {
            NextCodeLine();
            m_line.trim();
            if (m_line.startsWith(u'+')) {
                m_line.skip(1);
                m_line.trim();
                continue;
            }
            if (m_mode != 1)
                warn(wtSyntaxError, _("This line is not connected with the previous line using a plus (+)"));
        }
        break;
    }

    // Characters 128..255, from the file or from character codes, stand for bytes of
    // the ANSI code page.
    bool highBytes = false;
    for (const QChar c : std::as_const(result)) {
        if (c.unicode() > 255)
            return result;
        if (c.unicode() >= 128)
            highBytes = true;
    }
    if (!highBytes)
        return result;
    QString decoded = x.decodeAnsi(result);
    if (decoded.contains(QChar::ReplacementCharacter))
        throw EConvertError(_("Cannot convert ansistring to string with specified codepage"));
    return decoded;
}

// ---- entry points ----

void TXGetText::ScanPascalFile(const QString &fileName)
{
    FileScan scan(*this);
    ScanPascalFile(scan, fileName);
}

void TXGetText::ScanPascalFile(FileScan &scan, const QString &fileName) const
{
    // The translation unit of the runtime itself holds nothing to translate.
    if (MatchesMask(extractFileName(fileName), u"lexmint*.pas"))
        return;
    PascalScanner scanner(scan, fileName);
    scanner.run();
}

void TXGetText::CollectConstants(FileScan &scan, const QString &name, TConstTable &constants) const
{
    const QString normalized = normalizeDelimiters(name);
    const QString full = isAbsolutePath(normalized) ? normalized : m_baseDirectory + normalized;
    const QString ext = asciiUpper(extractFileExt(full));
    // Programs (.dpr, .lpr) have no interface for other units to use.
    for (const char *other : {".C", ".CPP", ".DFM", ".LFM", ".XFM", ".RC", ".DPR", ".LPR"})
        if (ext == QLatin1String(other))
            return;
    if (MatchesMask(extractFileName(full), u"lexmint*.pas") || !QFileInfo(full).isFile())
        return;
    try {
        PascalScanner scanner(scan, full, true);
        scanner.run();
        constants = scanner.constants();
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &) {
        // The file's own scan reports what is wrong with it.
    }
}

namespace {

// The string of a resource-script line, from the character after its opening quote.
QString rcString(QStringView t)
{
    QString s;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'"')
            break;
        if (c != u'\\') {
            s += c;
            continue;
        }
        if (++i >= t.size())
            break;
        switch (t[i].unicode()) {
        case u'n': s += QChar(u'\n'); break;
        case u'r': s += QChar(u'\r'); break;
        case u't': s += QChar(u'\t'); break;
        case u'f': s += QChar(char16_t(26)); break;
        default: s += t[i]; break;
        }
    }
    return s;
}

} // namespace

class TXGetText::RcScanner : public TXGetText::SourceScanner {
public:
    using SourceScanner::SourceScanner;

    void run()
    {
        while (readLine()) {
            if (m_lineNumber >= 10 && m_lineNumber % 10 == 0) {
                x.ReportProgress(QString(), QString(), m_lineNumber);
                if (x.m_cancelled)
                    return;
            }
            const QStringView line = rawLine();
            const qsizetype quote = line.indexOf(u'"');
            if (line.startsWith(u'#') || quote < 0)
                continue;
            QString name = trimmed(line.left(quote));
            if (name.endsWith(u','))
                name.chop(1);
            const QString comment = name.isEmpty() ? QString() : QStringLiteral("Programmer's name: ") + name;
            x.RecordMsgid(x.defaultDomain, replaceNuls(rcString(line.mid(quote + 1))), reference(), comment);
        }
    }
};

void TXGetText::ScanRcFile(const QString &fileName)
{
    FileScan scan(*this);
    ScanRcFile(scan, fileName);
}

void TXGetText::ScanRcFile(FileScan &scan, const QString &fileName) const
{
    RcScanner scanner(scan, fileName);
    scanner.run();
}

} // namespace lexmint
