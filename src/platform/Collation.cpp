/*
 * Wraps one ICU collator behind a private Impl whose unique_ptr closes it with ucol_close, so a
 * Collator can be moved but not copied. The constructor turns the requested locale name into the
 * name ICU opens. An empty name means the user's collation locale, and C or POSIX mean root. If
 * ICU cannot open that locale, the constructor opens root, and it throws EAssertionFailed only if
 * root also fails. It then switches on normalization and sets the strength from the case mode.
 * compare, sortKey and appendSortKey pass the view's UTF-16 data with an explicit length, so the
 * views need no terminating zero.
 */
#include "platform/Collation.h"

#include "platform/Errors.h"

#include <QLocale>
#include <unicode/ucol.h>

namespace lexmint {

namespace {

struct CollatorCloser {
    void operator()(UCollator *c) const { ucol_close(c); }
};

const UChar *utf16(QStringView s)
{
    // QChar and UChar are both 16-bit UTF-16 code units, so the data is passed to ICU without
    // conversion.
    return reinterpret_cast<const UChar *>(s.utf16());
}

int32_t length32(QStringView s)
{
    return static_cast<int32_t>(s.size());
}

} // namespace

struct Collator::Impl {
    std::unique_ptr<UCollator, CollatorCloser> collator;
};

QString Collator::userLocaleName()
{
    const QString name = QLocale::system().collation().name();
    // The C and POSIX names become empty here, so that the constructor opens root for them.
    if (name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QString();
    return name;
}

Collator::Collator(Case caseMode, const QString &localeName)
    : m_case(caseMode), d(std::make_unique<Impl>())
{
    QString name = localeName.isEmpty() ? userLocaleName() : localeName;
    // This check runs again because an explicitly passed localeName can also be C or POSIX, not
    // only the user's locale.
    if (name == QLatin1String("C") || name == QLatin1String("POSIX"))
        name.clear();
    const QByteArray icuName = name.toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    // An empty ICU locale name opens the root collation.
    d->collator.reset(ucol_open(icuName.isEmpty() ? "" : icuName.constData(), &status));
    if (U_FAILURE(status) || !d->collator) {
        // ICU calls do nothing when they are handed a status that already reports failure, so the
        // status is reset before the retry.
        status = U_ZERO_ERROR;
        d->collator.reset(ucol_open("", &status));   // root collation as the last resort
        if (U_FAILURE(status) || !d->collator)
            throw EAssertionFailed(QStringLiteral("The collation service is not available (%1)")
                                       .arg(QString::fromLatin1(u_errorName(status))));
    }
    UCollator *c = d->collator.get();
    status = U_ZERO_ERROR;
    // Canonically equivalent texts (precomposed or not) must land in one place.
    ucol_setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    // The result of setAttribute is ignored, and the status is cleared so that setStrength starts
    // from success.
    status = U_ZERO_ERROR;
    // Tertiary strength tells letter case apart, while secondary strength still separates accents
    // but ignores case.
    ucol_setStrength(c, caseMode == Case::Sensitive ? UCOL_TERTIARY : UCOL_SECONDARY);
}

Collator::~Collator() = default;
Collator::Collator(Collator &&) noexcept = default;
Collator &Collator::operator=(Collator &&) noexcept = default;

int Collator::compare(QStringView a, QStringView b) const
{
    return static_cast<int>(ucol_strcoll(d->collator.get(), utf16(a), length32(a), utf16(b), length32(b)));
}

QByteArray Collator::sortKey(QStringView s) const
{
    // Most keys fit the stack buffer; the stored key gets exactly its own size (the
    // terminating zero byte adds nothing to the order and is left out).
    uint8_t buffer[512];
    const int32_t need = ucol_getSortKey(d->collator.get(), utf16(s), length32(s), buffer, sizeof buffer);
    // ucol_getSortKey returns 0 when it fails, and that case yields an empty key.
    if (need <= 0)
        return QByteArray();
    // need counts the trailing zero byte. For example, need 10 fits the buffer and copies 9 bytes.
    // A larger need leaves the buffer incomplete, so the key is fetched again into an array of
    // exactly need bytes.
    if (need <= static_cast<int32_t>(sizeof buffer))
        return QByteArray(reinterpret_cast<const char *>(buffer), need - 1);
    QByteArray key(need, Qt::Uninitialized);
    ucol_getSortKey(d->collator.get(), utf16(s), length32(s), reinterpret_cast<uint8_t *>(key.data()), need);
    key.chop(1);
    return key;
}

qsizetype Collator::appendSortKey(QStringView s, QByteArray &out) const
{
    const qsizetype old = out.size();
    // This is a first guess at the key size; 10 UTF-16 units reserve 46 bytes. If the guess is too
    // small, the loop retries once with ICU's exact figure.
    qsizetype room = s.size() * 3 + 16;
    for (;;) {
        if (out.capacity() < old + room)
            out.reserve(qMax(old + room, out.capacity() * 2));
        out.resize(old + room);
        const int32_t need = ucol_getSortKey(d->collator.get(), utf16(s), length32(s),
                                             reinterpret_cast<uint8_t *>(out.data() + old), static_cast<int32_t>(room));
        // The key fits, zero byte included. out is cut back to old plus the key without its zero,
        // and a failed call (need 0) leaves out at its old size.
        if (need <= room) {
            const qsizetype len = need > 0 ? need - 1 : 0;
            out.resize(old + len);
            return len;
        }
        room = need;
    }
}

QString Collator::localeName() const
{
    UErrorCode status = U_ZERO_ERROR;
    const char *name = ucol_getLocaleByType(d->collator.get(), ULOC_VALID_LOCALE, &status);
    // Root may report an empty valid locale, so that case is named "root".
    if (U_FAILURE(status) || !name || !*name)
        return QStringLiteral("root");
    return QString::fromLatin1(name);
}

} // namespace lexmint
