/*
 * Decides whether a catalogue entry's msgid is text for translators or a name, format, path or
 * similar. LooksLikeText tests rules in a fixed order: the kinds of bytes in the msgid, then the
 * unrenamed-component markers, then suffix rules on the upper-cased "#." comment lines, then the
 * shape of a file mask. The first rule that matches appends one "#  " reason and returns false.
 * Only the Params rule reads a file: IsParamItemName takes the "#:" reference that follows a
 * comment line, resolves it against the base directories, and rereads that form through
 * ReadFormLines.
 */
#include "extract/LikelyIgnore.h"

#include "catalog/PoEntry.h"
#include "extract/FormText.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"

#include <QFileInfo>
#include <functional>
#include <vector>

namespace lexmint {

namespace {

bool isAsciiLetterByte(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Every comment line passes, and there is one.
bool allPass(const QStringList &lines, const std::function<bool(int)> &passes)
{
    // With no comment lines no rule applies, so an entry without "#." lines is never rejected by
    // these rules.
    if (lines.isEmpty())
        return false;
    for (int i = 0; i < lines.size(); ++i)
        if (!passes(i))
            return false;
    return true;
}

// One line passes, and so does every line after the first that passes.
bool trailingPass(const QStringList &lines, const std::function<bool(int)> &passes)
{
    // Lines before the first passing one may fail. For example, [fail, pass, pass] gives true, but
    // [pass, fail] gives false.
    int i = 0;
    while (i < lines.size() && !passes(i))
        ++i;
    if (i == lines.size())
        return false;
    for (++i; i < lines.size(); ++i)
        if (!passes(i))
            return false;
    return true;
}

bool endsWithAny(QStringView line, const std::vector<QStringView> &properties)
{
    for (const QStringView p : properties)
        if (EndsWithProperty(p, line))
            return true;
    return false;
}

bool lastCharsAre(QStringView line, QStringView upperTail)
{
    // Unlike EndsWithProperty, this compares only the literal tail, with no dot required and no
    // check for earlier occurrences.
    return line.size() >= upperTail.size() && line.right(upperTail.size()) == upperTail;
}

QString resolveReference(const QString &file, const QStringList &baseDirectories)
{
    const QString name = normalizeDelimiters(file);
    // An absolute path is kept as it is. A relative one takes the first base directory holding the
    // file. Otherwise it stays relative, so QFileInfo resolves it against the working directory.
    if (isAbsolutePath(name))
        return name;
    for (const QString &base : baseDirectories) {
        const QString full = includeTrailingDelimiter(base) + name;
        if (QFileInfo(full).isFile())
            return full;
    }
    return name;
}

} // namespace

bool EndsWithProperty(QStringView property, QStringView line)
{
    const QString needle = u'.' + property.toString();
    // indexOf finds the first occurrence, and only that one may end the line. "A.FORMAT.FORMAT"
    // fails for FORMAT because its first ".FORMAT" ends at 8, not 15. "A.DISPLAYFORMAT" fails
    // because no dot stands before FORMAT.
    const qsizetype at = line.indexOf(needle);
    return at >= 0 && at + needle.size() == line.size();
}

bool IsParamItemName(const TPoEntry &entry, int j, const QStringList &baseDirectories)
{
    // j indexes AutoCommentList, and the reference must be the very next line.
    if (j + 1 >= entry.AutoCommentList.size())
        return false;
    const QString next = entry.AutoCommentList.at(j + 1);
    if (!next.startsWith(u"#:"))
        return false;
    const QString reference = trimmed(QStringView(next).mid(2));
    // A file name may hold a colon itself; the line number follows the last one.
    const qsizetype colon = reference.lastIndexOf(u':');
    if (colon < 0)
        return false;
    bool ok = false;
    const int n = QStringView(reference).mid(colon + 1).toInt(&ok);
    if (!ok || n < 4)
        return false;
    const QString file = resolveReference(reference.left(colon), baseDirectories);
    if (!QFileInfo(file).isFile())
        return false;
    QStringList lines;
    try {
        // Passing fallbackLine makes a file with invalid UTF-8 after a byte-order mark be read in
        // the ANSI code page instead of throwing.
        int fallbackLine = 0;   // read as the scanner read it
        lines = ReadFormLines(file, &fallbackLine);
    } catch (const Exception &) {
        // Any failure to read the form means the rule does not apply.
        return false;
    }
    if (lines.size() < n)
        return false;
    return asciiUpper(lines.at(n - 4)).contains(u"PARAMS = <") && asciiUpper(lines.at(n - 3)).contains(u"ITEM")
           && asciiUpper(lines.at(n - 2)).contains(u"DATATYPE =");
}

bool LooksLikeText(TPoEntry &entry, const std::optional<QStringList> &markers, const QStringList &baseDirectories)
{
    const QString &msgid = entry.MsgId;
    if (msgid.isEmpty())
        return true;
    // The reason is read by the user reviewing the catalogue, in the language of the
    // user interface.
    const auto reason = [&entry](const QString &text) {
        entry.UserCommentList.append(QStringLiteral("#  ") + text);
        return false;
    };

    // 1 and 2: the kinds of bytes in the msgid.
    bool letter = false, digit = false, blank = false, separator = false;
    // Walking UTF-8 bytes makes every non-ASCII character count as a letter, since all its bytes
    // are 128 or more.
    for (const char c : msgid.toUtf8()) {
        const uchar b = uchar(c);
        if (isAsciiLetterByte(c) || b >= 128)
            letter = true;
        else if (b >= '0' && b <= '9')
            digit = true;
        else if (b < 33)
            blank = true;
        else if (b == ',' || b == '-' || b == '.' || b == '|')
            separator = true;
    }
    // "ABC123" is rejected, while "Page 1" passes because of its blank. Characters such as '_' or
    // ':' set no flag, so "a_1" is rejected as well.
    if (!blank && !separator && letter && digit)
        return reason(_("Doesn't look like text"));
    if (!letter)
        return reason(_("Doesn't have any letters"));

    // 3: a component the programmer did not rename.
    if (markers) {
        for (const QString &marker : *markers) {
            // A marker line without '=', or starting with it, is skipped. The prefix is the
            // untrimmed text before '=', and the reason shows the trimmed text after it.
            const qsizetype eq = marker.indexOf(u'=');
            if (eq <= 0)
                continue;
            if (msgid.startsWith(QStringView(marker).left(eq))) {
                const QString line = trimmed(marker);
                return reason(fmt(_("Seems like unrenamed %s"), {trimmed(QStringView(line).mid(line.indexOf(u'=') + 1))}));
            }
        }
    }

    // 4: the property paths and programmer comments, upper case.
    QStringList lines;
    // Maps a position in lines back to AutoCommentList, so IsParamItemName can find the reference
    // line that follows.
    QList<int> indexes;   // of each comment line in AutoCommentList
    for (int i = 0; i < entry.AutoCommentList.size(); ++i) {
        const QString line = trimmed(entry.AutoCommentList.at(i));
        if (line.startsWith(u"#.")) {
            lines.append(asciiUpper(line));
            indexes.append(i);
        }
    }
    // Each predicate keeps its own copy of the property list but refers to lines, so it must not
    // outlive this call.
    const auto ends = [&lines](std::vector<QStringView> properties) {
        return [&lines, properties = std::move(properties)](int i) { return endsWithAny(lines.at(i), properties); };
    };

    if (allPass(lines, [&](int i) { return lastCharsAre(lines.at(i), u"FONT.NAME"); }))
        return reason(_("Seems like a Font.Name extract"));
    if (trailingPass(lines, ends({u"FORMAT", u"DISPLAYFORMAT"})))
        return reason(_("Seems like a format string"));
    if (trailingPass(lines, ends({u"TABLENAME"})))
        return reason(_("Seems like a Database table name"));
    const auto fieldName = ends({u"DATAFIELD", u"FIELDNAME", u"LOOKUPFIELD", u"INDEXNAME", u"KEYFIELDS",
                                 u"LOOKUPKEYFIELDS", u"LOOKUPRESULTFIELD", u"KEYLINKS.STRINGS", u"LISTFIELD",
                                 u"KEYFIELD", u"KEYFIELDNAMES", u"ORIGIN", u"PARAMNAMES.STRINGS", u"MASTERFIELDS",
                                 u"GENERATORLINKS.STRINGS"});
    const auto databaseName = ends({u"DATABASENAME", u"SESSIONNAME"});
    // Because of short-circuiting, the form file is read only for a line that ends with ".NAME"
    // and is not already a field name.
    if (trailingPass(lines, [&](int i) {
            return fieldName(i)
                   || (EndsWithProperty(u"NAME", lines.at(i)) && IsParamItemName(entry, indexes.at(i), baseDirectories))
                   || databaseName(i);
        }))
        return reason(_("Seems like a Database field name or index field name"));
    if (allPass(lines, ends({u"SQL.STRINGS", u"SELECTSQL.STRINGS", u"KEYRELATION", u"FIELDSDISPLAYLABEL.STRINGS"})))
        return reason(_("Seems like a SQL sentence"));
    if (allPass(lines, ends({u"FILENAME", u"REGISTRYPATH"})))
        return reason(_("Seems like a path, foldername or filename"));
    if (allPass(lines, ends({u"DEFAULTVALUES.STRINGS", u"PARAMS.STRINGS"})))
        return reason(_("Seems like a Default or Param string Value"));
    if (allPass(lines, ends({u"COLUMNATTRIBUTES.STRINGS"})))
        return reason(_("Seems like a Column Attribute"));
    if (allPass(lines, ends({u"PROPERTIESCLASSNAME"})))
        return reason(_("Seems like an Internal ClassName"));
    if (allPass(lines, ends({u"VALUE", u"PASSWORD", u"ROOT"})))
        return reason(_("Seems like a propertie Value"));
    if (allPass(lines, [&](int i) {
            return lastCharsAre(lines.at(i), u"....NAME") || EndsWithProperty(u"STOREDPROCNAME", lines.at(i));
        }))
        return reason(_("Seems like a component name"));

    // 5: a file extension or mask such as *.txt or .ini.
    if ((msgid.size() == 5 && msgid.startsWith(u'*')) || msgid.size() == 4) {
        QStringView rest = msgid;
        if (rest.size() == 5)
            rest = rest.mid(1);
        if (rest.startsWith(u'.')) {
            rest = rest.mid(1);
            if (rest.size() >= 3 && isAsciiLetter(rest[0]) && isAsciiLetter(rest[1]) && isAsciiLetter(rest[2]))
                return reason(_("Looks like a file extension or file mask"));
        }
    }
    // No rule matched, so no comment was appended.
    return true;
}

} // namespace lexmint
