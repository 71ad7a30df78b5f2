#pragma once
// A compiled gettext catalogue (MO file), read from bytes in memory.
//
// Both byte orders are read (msgfmt writes the one of the machine it runs on). An
// entry with plural forms has the msgid "singular\0plural" and the msgstr
// "form0\0form1..."; it is found under its singular and gives its first form. The
// file's hash table is not needed: the originals are indexed when the file is read.
// Every count, offset and length is checked against the data, so a corrupt or cut
// file is refused with EMoFormatError instead of being read past its end.

#include "platform/Errors.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

namespace lexmint {

LEXMINT_EXCEPTION(EMoFormatError, Exception);

class MoCatalog {
public:
    MoCatalog() = default;
    // Throws EMoFormatError when the data is not a well-formed MO file.
    static MoCatalog fromData(QByteArrayView data);

    // The translation of msgid (the first form of a plural entry), or a null QString
    // when the catalogue has none. An empty msgstr counts as no translation, and the
    // header (the empty msgid) is never returned as a translation.
    QString translate(const QString &msgid) const;

    qsizetype size() const { return m_translations.size(); }
    bool isEmpty() const { return m_translations.isEmpty(); }

private:
    QHash<QString, QString> m_translations;
};

} // namespace lexmint
