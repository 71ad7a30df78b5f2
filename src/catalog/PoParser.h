#pragma once
// The line-driven PO reader: one line in at a time, one finished entry out whenever a
// blank line (or the end of the file) closes it.
//
// Understood: comments, the fuzzy flag, msgid, msgid_plural, msgstr, msgstr[n],
// continuation strings and obsolete ("#~") entries. Not understood: msgctxt and other
// keywords (an illegal line) and flags other than fuzzy (dropped).

#include "catalog/PoEntry.h"
#include "platform/Errors.h"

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
    // closes one, otherwise nullptr. The entry returned is the parser's working entry:
    // it stays valid only until the next non-blank line; callers that keep it copy it.
    // Throws EPoParseError for a line it cannot take.
    TPoEntry *AddLine(QStringView line);
    // Reads lines until an entry is finished; nullptr when the file ends without one.
    // Throws EPoParseError for a bad line, and EInOutError when reading fails.
    TPoEntry *ReadNextEntry(TextFileReader &tf);

    int CurrentLineNumber() const { return m_lineNumber; }
    int HistCount() const { return m_histCount; }
    bool IsMsgId() const { return m_isMsgId; }

private:
    TPoEntry *addLine(QStringView line, bool mayHoldNul);
    void parseLine(QStringView line, bool mayHoldNul);
    void appendString(QStringView quoted);
    [[noreturn]] void rejectLine(const Exception &error);

    int m_histCount = 0;
    int m_lineNumber = 0;
    bool m_isMsgId = false;   // string lines belong to the msgid; never reset between entries
    TPoEntry m_entry;
    bool m_entryHasData = false;
};

// The unescaped text of a quoted PO string's contents (without its quotes).
// Throws EConvertError for a bad "\x" escape.
QString UnescapePoString(QStringView s);

} // namespace lexmint
