/*
 * Checks FormatFileSize over a table of byte counts, unit systems and locales. Binary sizes step
 * by 1024 through KiB, MiB and GiB, and decimal sizes step by 1000 through kB, MB and GB. The
 * number of decimals shrinks from two to none as the value grows, except in the largest unit, and
 * the locale supplies the decimal separator but no digit grouping.
 */
#include "dialogs/SizeText.h"

#include <QTest>

using namespace lexmint;

class TestSizeText : public QObject {
    Q_OBJECT
private slots:
    void formatFileSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");

        // Binary step sizes used to build the row values.
        constexpr qint64 KiB = 1024;
        constexpr qint64 MiB = KiB * 1024;
        constexpr qint64 GiB = MiB * 1024;
        // Units travel through the table as int and are cast back to SizeUnits in formatFileSize.
        const int bin = int(SizeUnits::Binary);
        const int dec = int(SizeUnits::Decimal);
        QTest::newRow("nothing") << qint64(0) << bin << "en" << "0 B";
        QTest::newRow("below one step") << qint64(1023) << bin << "en" << "1023 B";
        QTest::newRow("one step") << KiB << bin << "en" << "1.00 KiB";
        QTest::newRow("one and a half") << qint64(1536) << bin << "en" << "1.50 KiB";
        // 10239 bytes is 9.999 KiB. It shows as 10.00 with two decimals, so the decimals are
        // chosen before rounding.
        QTest::newRow("below ten: two decimals") << qint64(10239) << bin << "en" << "10.00 KiB";
        QTest::newRow("ten: one decimal") << 10 * KiB << bin << "en" << "10.0 KiB";
        // 99.5 KiB is 101888 bytes.
        QTest::newRow("below a hundred") << qint64(99.5 * KiB) << bin << "en" << "99.5 KiB";
        QTest::newRow("a hundred: none") << 100 * KiB << bin << "en" << "100 KiB";
        QTest::newRow("no digit grouping") << 1023 * KiB << bin << "en" << "1023 KiB";
        // 25 MiB plus 512 KiB gives 25.5 MiB.
        QTest::newRow("mebibytes") << 25 * MiB + 512 * KiB << bin << "en" << "25.5 MiB";
        QTest::newRow("five gibibytes") << 5 * GiB << bin << "en" << "5.00 GiB";
        // GiB is the largest unit, so 1500 GiB is not stepped up and keeps two decimals.
        QTest::newRow("gibibytes always two decimals") << 1500 * GiB << bin << "en" << "1500.00 GiB";
        QTest::newRow("German decimal comma") << qint64(1536) << bin << "de" << "1,50 KiB";
        QTest::newRow("German gibibytes") << 5 * GiB << bin << "de" << "5,00 GiB";
        QTest::newRow("German, no grouping") << 1023 * KiB << bin << "de" << "1023 KiB";
        QTest::newRow("decimal: below a thousand") << qint64(999) << dec << "en" << "999 B";
        QTest::newRow("decimal kilobytes") << qint64(1500) << dec << "en" << "1.50 kB";
        QTest::newRow("decimal megabytes") << qint64(250'000'000) << dec << "en" << "250 MB";
        // 2,000,000,000,000 bytes stays in GB, as 2000.00.
        QTest::newRow("decimal gigabytes") << qint64(2'000'000'000'000) << dec << "en" << "2000.00 GB";
    }
    void formatFileSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, units);
        QFETCH(QString, language);
        QFETCH(QString, text);
        QCOMPARE(FormatFileSize(bytes, SizeUnits(units), QLocale(language)), text);
    }
};

QTEST_GUILESS_MAIN(TestSizeText)
#include "tst_sizetext.moc"
