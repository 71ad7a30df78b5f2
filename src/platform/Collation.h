#pragma once
// Locale collation for orders that users see (catalogue keys, lists).
//
// A Collator is an ICU collator for one locale, opened once and reused by its owner;
// opening one costs far more than a comparison, so never create one per call. Hot
// paths compare sort keys (plain byte strings, compared with memcmp or QByteArray's
// operators) instead of strings: two texts compare equal exactly when their sort keys
// are equal, so a sort key also serves as a hash key.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>

namespace lexmint {

class Collator {
public:
    enum class Case {
        Sensitive,     // linguistic order, letter case significant ("File" != "file")
        Insensitive,   // linguistic order, letter case (and other third-level differences) ignored
    };

    // localeName: an ICU or Qt locale name ("de_DE", "sv"); empty: the user's collation
    // locale. The C and POSIX locales use the root collation, which is linguistic.
    explicit Collator(Case caseMode = Case::Sensitive, const QString &localeName = QString());
    ~Collator();
    Collator(Collator &&) noexcept;
    Collator &operator=(Collator &&) noexcept;

    // Negative, zero or positive, as a sorts before, equal to or after b.
    int compare(QStringView a, QStringView b) const;
    // Byte string whose lexicographic order is the collation order of s.
    QByteArray sortKey(QStringView s) const;
    // Appends the sort key of s to out and returns its length; many keys in one array
    // cost one allocation instead of one each.
    qsizetype appendSortKey(QStringView s, QByteArray &out) const;

    Case caseMode() const { return m_case; }
    // The locale the collator serves, as ICU names it ("root" for the root collation).
    QString localeName() const;

    // The locale name that an empty localeName stands for.
    static QString userLocaleName();

private:
    struct Impl;
    Case m_case;
    std::unique_ptr<Impl> d;
};

} // namespace lexmint
