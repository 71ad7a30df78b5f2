#pragma once
// One catalogue entry as read from or written to a PO file, and the header fields the
// suite reads and writes.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>

class QIODevice;

namespace lexmint {

// The separator between the singular and the plural msgid, and between the plural
// forms of a translation.
inline constexpr QChar PluralSeparator = QChar(u'\0');

// The flags of a "#," line other than fuzzy ("c-format", "no-wrap", ...), each once, in
// the order read; fuzzy is TPoEntry::Fuzzy. Real catalogues repeat a handful of flag
// sets over thousands of entries, so a set is one shared text that is never changed in
// place: an entry holds a pointer, and copying a set costs no allocation.
class TPoFlags {
public:
    bool isEmpty() const { return !d; }
    // The flags as a "#," line lists them: joined by ", "; empty when there is none.
    QString text() const { return d ? d->text : QString(); }
    // The same in UTF-8, made once per set, for writers.
    QByteArrayView utf8() const { return d ? QByteArrayView(d->utf8) : QByteArrayView(); }
    QStringList toList() const;
    bool contains(QStringView flag) const;
    // Appends flag unless it is empty or already present; flags compare exactly.
    void add(QStringView flag);
    // Every flag of a "#," line's text (after the "#,"), in order; fuzzy is no member
    // (in any letter case): the result says whether the text named it.
    bool addFromLine(QStringView flagsText);
    void clear() { d.reset(); }
    friend bool operator==(const TPoFlags &a, const TPoFlags &b)
    {
        return a.d == b.d || a.text() == b.text();
    }

private:
    struct Data : QSharedData {
        QString text;
        QByteArray utf8;
    };
    QExplicitlySharedDataPointer<const Data> d;
};

class TPoEntry {
public:
    QStringList UserCommentList;   // "# " translator comments, whole lines
    QStringList AutoCommentList;   // "#.", "#:", "#|", "##", "#" ... lines, whole
    QStringList HistCommentList;   // "#~" lines of an obsolete entry, whole
    qint32 IdEntry = -1;           // ordinal in the file it was read from; -1 not numbered
    qint32 IdLine = 0;             // 1-based line of the msgid keyword; 0 not read from a file
    QString MsgId;                 // msgid, for a plural entry msgid + U+0000 + msgid_plural
    QString MsgStr;                // translation, plural forms joined by U+0000
    // msgctxt. Null when the entry has none; msgctxt "" is an empty string that is not
    // null, and a context of its own. Context and msgid together identify an entry.
    QString MsgCtxt;
    TPoFlags Flags;                // the other flags of its "#," lines
    bool Merged = false;
    bool Fuzzy = false;

    bool HasMsgCtxt() const { return !MsgCtxt.isNull(); }

    void Assign(const TPoEntry &po) { *this = po; }
    void Clear();
    // Writes the entry in PO syntax followed by an empty line (PoWriter.cpp).
    void WriteToStream(QIODevice &str, bool WriteComments = true) const;
};

// The kinds of entry are told apart by the msgid alone.
inline bool IsHeaderMsgId(QStringView msgid) { return msgid.isEmpty(); }
inline bool IsObsoleteMsgId(QStringView msgid)
{
    return msgid.size() >= 2 && msgid[0] == QLatin1Char('#') && msgid[1] == QLatin1Char('*');
}
inline bool IsPluralMsgId(QStringView msgid) { return msgid.contains(PluralSeparator); }
// The header entry: an empty msgid without a context.
inline bool IsHeaderEntry(const TPoEntry &e) { return e.MsgId.isEmpty() && !e.HasMsgCtxt(); }
// The same context: both without one, or both with the same text.
inline bool SameMsgCtxt(QStringView a, QStringView b) { return a.isNull() == b.isNull() && a == b; }

// A translation is empty when every plural form is empty, so an untranslated plural
// entry (read as a single U+0000) counts as untranslated.
bool IsTranslationEmpty(QStringView msgstr);
// True when at least one plural form is empty (an empty translation included).
bool HasEmptyTranslationForm(QStringView msgstr);

// Header fields in the order in which they are written.
enum TPoHeaderIds {
    hiProjectId,
    hiCreationDate,
    hiRevisionDate,
    hiLastTranslator,
    hiLanguageTeam,
    hiLanguage,
    hiMIMEVersion,
    hiContentType,
    hiContentEncoding,
    hiPluralForms,
    hiXGenerator,
    hiXSourceCharset,
};
inline constexpr int PoHeaderIdCount = hiXSourceCharset + 1;

// The field name with its colon, e.g. "Project-Id-Version:".
QString HeaderFieldName(TPoHeaderIds id);

// Values without their field names, trimmed; empty means absent. The lines of other
// fields ("Report-Msgid-Bugs-To: ...", "X-..." fields of other tools) are kept whole,
// in the order read, and written after the known fields.
struct TPoHeader {
    std::array<QString, PoHeaderIdCount> FHeaderItems;
    QStringList FOtherItems;
};

QString GetHeaderItem(const TPoHeader &header, TPoHeaderIds id);
void SetHeaderItem(TPoHeader &header, TPoHeaderIds id, const QString &value);
// Fills the header from a header entry's msgstr.
void ParseHeaderText(TPoHeader &header, const QString &text);
// The msgstr of a header entry: the known, non-empty fields in table order, then the
// lines of the other fields in their order.
QString BuildHeaderText(const TPoHeader &header);
// Removes the first line (and its line feed) from text and returns it.
QString CutFirstLine(QString &text);

// Current local date and time in header form, e.g. "2024-03-05 14:07+0100".
QString PoDateTime();
QString PoDateTime(const QDateTime &local);
// Offset of local time from UTC in header form: "+0100", "-0530".
QString UtcOffsetText();
QString UtcOffsetText(int offsetSeconds);

} // namespace lexmint
