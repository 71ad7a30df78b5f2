/*
 * Data-driven tests for two helpers: clampToWorkArea, which moves a window's top-left point so the
 * window lies inside a screen's work area, and DialogMessage, which splits a message pattern into
 * a caption and a text. Each _data slot lists named rows, and the matching slot fetches one row
 * and compares the result.
 */
#include "frame/DialogMessage.h"
#include "frame/WorkArea.h"

#include <QTest>

using namespace lexmint;

class TestPlacementRules : public QObject {
    Q_OBJECT
private slots:
    void clampToWorkArea_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QPoint>("placed");

        const QRect full(0, 0, 1920, 1040);
        // A window inside the area, even one touching its right edge (1620 + 300 = 1920), is
        // expected not to move.
        QTest::newRow("inside stays") << QPoint(100, 100) << QSize(300, 200) << full << 96 << QPoint(100, 100);
        QTest::newRow("touching right edge stays") << QPoint(1620, 840) << QSize(300, 200) << full << 96 << QPoint(1620, 840);
        // A window that crosses an edge is pulled back past it by a margin that scales with dpi:
        // 1920 - 300 - 20 = 1600 at 96 dpi, and with 30 at 144 dpi, 1590.
        QTest::newRow("beyond right, 96 dpi") << QPoint(1900, 100) << QSize(300, 200) << full << 96 << QPoint(1600, 100);
        QTest::newRow("beyond right, 144 dpi") << QPoint(1900, 100) << QSize(300, 200) << full << 144 << QPoint(1590, 100);
        // The bottom margin is larger: 1040 - 200 - 30 = 810 at 96 dpi, and 1040 - 200 - 45 = 795
        // at 144 dpi.
        QTest::newRow("beyond bottom") << QPoint(10, 1000) << QSize(300, 200) << full << 96 << QPoint(10, 810);
        QTest::newRow("beyond bottom, 144 dpi") << QPoint(10, 1000) << QSize(300, 200) << full << 144 << QPoint(10, 795);
        // Past the left or top edge the window lands 20 inside at 96 dpi (30 at 144); for a window
        // larger than the area this side decides.
        QTest::newRow("above and left") << QPoint(-50, -170) << QSize(300, 200) << full << 96 << QPoint(20, 20);
        QTest::newRow("above, 144 dpi") << QPoint(100, -170) << QSize(300, 200) << full << 144 << QPoint(100, 30);
        QTest::newRow("larger than the area: left and top win")
            << QPoint(0, 0) << QSize(2000, 1100) << full << 96 << QPoint(20, 20);
        // Margins count from the area's own edges: 3200 - 300 - 20 = 2880 across, 40 + 20 = 60
        // down.
        QTest::newRow("second monitor") << QPoint(3100, 20) << QSize(300, 200) << QRect(1920, 40, 1280, 1000) << 96
                                        << QPoint(2880, 60);
    }
    void clampToWorkArea()
    {
        QFETCH(QPoint, pos);
        QFETCH(QSize, size);
        QFETCH(QRect, workArea);
        QFETCH(int, dpi);
        QFETCH(QPoint, placed);
        QCOMPARE(lexmint::clampToWorkArea(pos, size, workArea, dpi), placed);
    }

    void captionFromPattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("explicitCaption");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");

        // Only the first bar of the pattern splits, before the arguments go in, so a bar from an
        // argument stays; every %s in either part is filled, and a non-empty explicit caption
        // replaces the pattern's.
        QTest::newRow("caption before bar") << "Warning|Disk full" << "" << "" << "Warning" << "Disk full";
        QTest::newRow("no bar") << "Disk full" << "" << "" << "" << "Disk full";
        QTest::newRow("bar in argument stays in text") << "Cannot open %s" << "/tmp/a|b.po" << ""
                                                       << "" << "Cannot open /tmp/a|b.po";
        QTest::newRow("caption and bar in argument") << "Warning|Cannot open %s" << "a|b" << ""
                                                     << "Warning" << "Cannot open a|b";
        QTest::newRow("only the first bar splits") << "A|B|C %s" << "x" << "" << "A" << "B|C x";
        QTest::newRow("each part filled") << "Item %s|Item \"%s\" already exists!" << "a|b" << ""
                                          << "Item a|b" << "Item \"a|b\" already exists!";
        QTest::newRow("explicit caption wins") << "Warning|Disk full" << "" << "Note" << "Note" << "Disk full";
    }
    void captionFromPattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, argument);
        QFETCH(QString, explicitCaption);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        const DialogMessage m = DialogMessage::fromPattern(pattern, {argument}, explicitCaption);
        QCOMPARE(m.caption, caption);
        QCOMPARE(m.text, text);
    }

    // Only fromPattern splits at the bar; the plain constructor keeps the whole string as text.
    void plainTextKeepsBar()
    {
        const DialogMessage m(QStringLiteral("Warning|Disk full"));
        QCOMPARE(m.caption, QString());
        QCOMPARE(m.text, QStringLiteral("Warning|Disk full"));
    }
};

QTEST_GUILESS_MAIN(TestPlacementRules)
#include "tst_placementrules.moc"
