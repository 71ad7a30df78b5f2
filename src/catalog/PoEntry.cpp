/*
 * Implements the PO entry helpers: resetting an entry, the shared flag sets, the plural form tests
 * on a msgstr, the header field table with its parsing and building, and the date texts of a
 * header. A flag set is replaced as a whole on every add, so entries that share the old set keep
 * their text. ParseHeaderText and BuildHeaderText both index headerFieldNames by TPoHeaderIds, so
 * that table must list the names in the enum's order.
 */
#include "catalog/PoEntry.h"

#include "platform/Format.h"
#include "platform/Text.h"

namespace lexmint {

void TPoEntry::Clear()
{
    // Fresh empty values rather than clear(): clearing a list shared with a copy would
    // allocate a block of the old capacity for nothing.
    UserCommentList = QStringList();
    AutoCommentList = QStringList();
    HistCommentList = QStringList();
    MsgId = QString();
    MsgStr = QString();
    MsgCtxt = QString();
    Flags.clear();
    // -1 marks the entry as not numbered, so TPoEntryList::AddEntry gives it the next number.
    IdEntry = -1;
    IdLine = 0;
    Fuzzy = false;
    Merged = false;
}

namespace {

constexpr QStringView FlagSeparator = u", ";

} // namespace

QStringList TPoFlags::toList() const
{
    QStringList list;
    if (d)
        for (const QStringView flag : QStringView(d->text).split(FlagSeparator))
            list.append(flag.toString());
    return list;
}

bool TPoFlags::contains(QStringView flag) const
{
    if (!d || flag.isEmpty())
        return false;
    for (const QStringView f : QStringView(d->text).split(FlagSeparator))
        if (f == flag)
            return true;
    return false;
}

void TPoFlags::add(QStringView flag)
{
    if (flag.isEmpty() || contains(flag))
        return;
    // A new block is built from the old text rather than changed in place, because other entries
    // may point at the same Data.
    auto data = new Data;
    if (d) {
        data->text.reserve(d->text.size() + FlagSeparator.size() + flag.size());
        data->text += d->text;
        data->text += FlagSeparator;
    }
    data->text += flag;
    // The UTF-8 form is redone here so that utf8() always matches text().
    data->utf8 = data->text.toUtf8();
    d.reset(data);
}

bool TPoFlags::addFromLine(QStringView flagsText)
{
    bool fuzzy = false;
    // Flags are separated by commas; blanks around them do not count.
    for (const QStringView piece : flagsText.split(u',')) {
        // Blanks around a piece are dropped; an empty piece, as in "c-format,,", is then dropped
        // by add().
        const QStringView flag = trimmedView(piece);
        // fuzzy is matched in any ASCII letter case and never stored, so Fuzzy alone carries it.
        if (sameTextAscii(flag, u"fuzzy"))
            fuzzy = true;
        else
            add(flag);
    }
    return fuzzy;
}

bool IsTranslationEmpty(QStringView msgstr)
{
    // An empty msgstr and a lone U+0000 (two empty plural forms) both count as empty.
    for (const QChar c : msgstr)
        if (c != PluralSeparator)
            return false;
    return true;
}

bool HasEmptyTranslationForm(QStringView msgstr)
{
    // A separator at either end leaves an empty first or last form, e.g. "a\0" has an empty second
    // form.
    if (msgstr.isEmpty() || msgstr.front() == PluralSeparator || msgstr.back() == PluralSeparator)
        return true;
    // Two adjacent separators enclose an empty middle form, e.g. "a\0\0b".
    return msgstr.contains(QStringView(u"\0\0", 2));
}

namespace {

constexpr const char16_t *headerFieldNames[PoHeaderIdCount] = {
    u"Project-Id-Version:",
    u"POT-Creation-Date:",
    u"PO-Revision-Date:",
    u"Last-Translator:",
    u"Language-Team:",
    u"Language:",
    u"MIME-Version:",
    u"Content-Type:",
    u"Content-Transfer-Encoding:",
    u"Plural-Forms:",
    u"X-Generator:",
    u"X-Poedit-SourceCharset:",
};

} // namespace

QString HeaderFieldName(TPoHeaderIds id)
{
    // id is not checked; it must lie below PoHeaderIdCount.
    return QString::fromUtf16(headerFieldNames[id]);
}

QString GetHeaderItem(const TPoHeader &header, TPoHeaderIds id)
{
    return header.FHeaderItems[id];
}

void SetHeaderItem(TPoHeader &header, TPoHeaderIds id, const QString &value)
{
    if (header.FHeaderItems[id] != value)
        header.FHeaderItems[id] = value;
}

QString CutFirstLine(QString &text)
{
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    // With no line feed the whole text is the line and text is left empty.
    if (lf < 0) {
        QString line;
        line.swap(text);
        return line;
    }
    QString line = text.left(lf);
    text.remove(0, lf + 1);
    return line;
}

void ParseHeaderText(TPoHeader &header, const QString &text)
{
    for (QString &item : header.FHeaderItems)
        item.clear();
    header.FOtherItems.clear();
    // Walks the lines with views; the result is what repeated CutFirstLine calls give.
    const QStringView all(text);
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype lf = all.indexOf(QLatin1Char('\n'), pos);
        if (lf < 0)
            lf = all.size();
        const QStringView line = all.mid(pos, lf - pos);
        pos = lf + 1;
        bool known = false;
        // The loop does not stop at a match, and a field that appears on several lines keeps the
        // value of the last one.
        for (int id = 0; id < PoHeaderIdCount; ++id) {
            const QStringView name(headerFieldNames[id]);
            if (startsWithAsciiCI(line, name)) {
                header.FHeaderItems[id] = trimmed(line.mid(name.size()));
                known = true;
            }
        }
        // Blank lines are dropped rather than kept among the other fields.
        if (!known && !trimmedView(line).isEmpty())
            header.FOtherItems.append(line.toString());
    }
}

QString BuildHeaderText(const TPoHeader &header)
{
    QString text;
    for (int id = 0; id < PoHeaderIdCount; ++id) {
        const QString &value = header.FHeaderItems[id];
        if (value.isEmpty())
            continue;
        text += QStringView(headerFieldNames[id]);
        text += QLatin1Char(' ');
        text += value;
        text += QLatin1Char('\n');
    }
    for (const QString &line : header.FOtherItems) {
        text += line;
        text += QLatin1Char('\n');
    }
    return text;
}

QString UtcOffsetText(int offsetSeconds)
{
    // Integer division truncates toward zero, so both parts share the offset's sign: -19800 s
    // gives -5 and -30, hence -530, shown as "-0530".
    const int hours = offsetSeconds / 3600;
    const int minutes = (offsetSeconds % 3600) / 60;
    QString text = fmt(u"%.4d", {hours * 100 + minutes});
    // A positive or zero offset gets its "+" here; 3600 s gives 100, shown as "+0100".
    if (!text.startsWith(QLatin1Char('-')))
        text.prepend(QLatin1Char('+'));
    return text;
}

QString UtcOffsetText()
{
    return UtcOffsetText(QDateTime::currentDateTime().offsetFromUtc());
}

QString PoDateTime(const QDateTime &local)
{
    const QDate date = local.date();
    const QTime time = local.time();
    return fmt(u"%.4d-%.2d-%.2d %.2d:%.2d",
               {date.year(), date.month(), date.day(), time.hour(), time.minute()})
        + UtcOffsetText(local.offsetFromUtc());
}

QString PoDateTime()
{
    return PoDateTime(QDateTime::currentDateTime());
}

} // namespace lexmint
