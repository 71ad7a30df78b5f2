#pragma once
// The line-driven PO reader: one line in at a time, one finished entry out whenever a
// blank line (or the end of the file) closes it, or a line that can only begin another
// entry follows a complete one (GNU tools read entries without a blank line between
// them that way).
//
// Understood: comments, flags, msgctxt, msgid, msgid_plural, msgstr, msgstr[n],
// continuation strings and obsolete ("#~") entries. A block of comment lines that
// stands alone between blank lines belongs to the entry after it, as for GNU tools.

#include "catalog/PoEntry.h"
#include "platform/Errors.h"

#include <array>
#include <cstddef>

namespace lexmint {

class TextFileReader;

// A line the reader could not take. The message names the kind of the first error, the
// line and that error's message; the line number, the inner message and its kind are
// kept apart for reports that give the place themselves or explain a kind further (a
// line that is no text in the file's encoding is an EConvertError).
class EPoParseError : public Exception {
public:
    EPoParseError(QString message, int lineNumber, QString innerMessage, QString innerClassName = {})
        : Exception(std::move(message)), m_lineNumber(lineNumber), m_innerMessage(std::move(innerMessage)),
          m_innerClassName(std::move(innerClassName)) {}
    QString className() const override { return QStringLiteral("EPoParseError"); }
    int lineNumber() const { return m_lineNumber; }
    const QString &innerMessage() const { return m_innerMessage; }
    const QString &innerClassName() const { return m_innerClassName; }

private:
    int m_lineNumber;
    QString m_innerMessage;
    QString m_innerClassName;
};

class TPoParser {
public:
    TPoParser() = default;
    TPoParser(const TPoParser &) = delete;
    TPoParser &operator=(const TPoParser &) = delete;

    // Feeds one line (without its line end). Returns the finished entry when this line
    // closes one, otherwise nullptr. The entry returned is owned by the parser: it stays
    // valid only until the next non-blank line; callers that keep it copy it.
    // Throws EPoParseError for a line it cannot take.
    TPoEntry *AddLine(QStringView line);
    // The end of the lines: counts as a line and returns the pending entry, if any. A
    // block of comment lines that no entry follows comes back as an entry of its own
    // with an obsolete entry's key and no "#~" lines, so that writing it gives the
    // comments back.
    TPoEntry *EndOfFile();
    // Reads lines until an entry is finished; nullptr when the file ends without one.
    // Throws EPoParseError for a bad line, and EInOutError when reading fails.
    TPoEntry *ReadNextEntry(TextFileReader &tf);

    int CurrentLineNumber() const { return m_lineNumber; }
    int HistCount() const { return m_histCount; }
    bool IsMsgId() const { return m_field == Field::MsgId; }

private:
    enum class Field : quint8 { MsgId, MsgStr, MsgCtxt };
    // A "#," line met before, with what it gave; entries of one catalogue share a few.
    struct FlagLine {
        QString line;
        TPoFlags flags;
        bool fuzzy = false;
    };

    TPoEntry *addLine(QStringView line, bool mayHoldNul);
    bool beginsEntry(QStringView line) const;
    void parseLine(QStringView line, bool mayHoldNul);
    void readFlags(QStringView line);
    void appendString(QStringView quoted);
    [[noreturn]] void rejectLine(const Exception &error);

    int m_histCount = 0;
    int m_lineNumber = 0;
    Field m_field = Field::MsgStr;   // where string lines go; never reset between entries
    TPoEntry m_entry;                // the entry being read
    TPoEntry m_finished;             // an entry closed by the first line of the next one
    bool m_entryHasData = false;
    bool m_entryHasBody = false;     // more than comments: a keyword, a string or a "#~" line
    bool m_entryHasMsgStr = false;   // complete: a msgstr keyword was read
    std::array<FlagLine, 4> m_flagLines;
    std::size_t m_nextFlagLine = 0;   // the slot a new line takes
    std::size_t m_lastFlagLine = 0;   // the slot of the line met last
};

// The unescaped text of a quoted PO string's contents (without its quotes): "\n", "\t",
// "\r", "\a", "\b", "\f", "\v", "\0", "\xHH" (a character code) and octal "\NNN" (a
// byte, as GNU tools read it: a run of them that holds bytes from 0x80 on is UTF-8);
// a backslash before any other character is dropped. Throws EConvertError for a bad
// "\x" escape or octal bytes that are no UTF-8.
QString UnescapePoString(QStringView s);

} // namespace lexmint
