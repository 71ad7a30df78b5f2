#pragma once
// Writing catalogue entries in PO syntax. Every PO file the suite writes has the same
// form: UTF-8 without a byte-order mark, carriage return and line feed after every
// line, strings escaped by EscapeString and split by SplitPosition into pieces of at
// most 70 code units, each entry followed by an empty line.

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringView>
#include <cstring>

class QIODevice;

namespace lexmint {

class TPoEntry;

// Limit of one string piece on a line.
inline constexpr int PoLineLimit = 70;

// Writes s as UTF-8; throws EInOutError "Error when writing to stream." on a short write.
void WriteText(QIODevice &str, QStringView s);
// WriteText of s followed by carriage return and line feed.
void WriteLine(QIODevice &str, QStringView s);
// The escaped form of s, in double quotes when quote is set. A carriage return is
// dropped, or written as \r with keepCr (the entry writer keeps it in an entry whose
// msgid holds one).
QString EscapeString(QStringView s, bool quote, bool keepCr = false);
// How many code units of s the next output piece takes (0 only for an empty s).
int SplitPosition(QStringView s, int limit);
// The keyword, a blank and the string in pieces; in header style the keyword line
// carries an empty string and every piece follows on a line of its own.
void WriteKeyword(QIODevice &str, QStringView keyword, QStringView s, bool headerStyle, bool keepCr = false);
// The header block that begins a new template.
void WriteNewPoHeader(QIODevice &str, const QString &generator, const QString &projectId);

// Writes entries one after another through one reused buffer: the bytes reach the
// device in blocks of about 64 KiB and at flush(), which the owner calls when the last
// entry is written (bytes not flushed when the writer goes are dropped, as after an
// error). TPoEntry::WriteToStream is one entry through a fresh writer, flushed.
class PoEntryWriter {
public:
    explicit PoEntryWriter(QIODevice &str) : m_str(str) {}
    ~PoEntryWriter();
    PoEntryWriter(const PoEntryWriter &) = delete;
    PoEntryWriter &operator=(const PoEntryWriter &) = delete;

    void write(const TPoEntry &entry, bool writeComments);
    // Throws EInOutError "Error when writing to stream." on a short write.
    void flush();

private:
    void line(QStringView s);
    void keyword(QByteArrayView keyword, QStringView s, bool headerStyle, bool keepCr);
    void commentBlock(const QStringList &lines);
    void flagLine(const TPoEntry &entry);
    void appendUtf8(QStringView s);
    void appendAscii(QByteArrayView s)
    {
        std::memcpy(room(s.size()), s.data(), size_t(s.size()));
        m_used += s.size();
    }
    void appendPlainAscii(QStringView s);   // only characters 0x20..0x7F
    char *room(qsizetype n)
    {
        if (m_used + n > m_capacity)
            grow(n);
        return m_data + m_used;
    }
    void grow(qsizetype n);

    QIODevice &m_str;
    QByteArray m_bytes;   // its first m_used bytes are the pending output, the rest room
    char *m_data = nullptr;
    qsizetype m_capacity = 0;
    qsizetype m_used = 0;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

} // namespace lexmint
