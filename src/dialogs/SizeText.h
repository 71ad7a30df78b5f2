#pragma once
// Byte counts as people read them: "512 B", "1.50 KiB", "5.00 GiB".

#include <QLocale>
#include <QString>

namespace lexmint {

// Binary units step by 1024 (B, KiB, MiB, GiB); decimal units by 1000 (B, kB, MB, GB).
enum class SizeUnits { Binary, Decimal };

// A count below one step is shown whole with "B". Larger counts are divided until they
// fall below one step (at most up to giga) and shown with the locale's decimal separator:
// two decimals below 10, one below 100, none from 100 on; giga always with two.
QString FormatFileSize(qint64 bytes, SizeUnits units = SizeUnits::Binary, const QLocale &locale = QLocale());

} // namespace lexmint
