/*
 * Data-driven test of CarryChanges, which takes a source text's old and new forms and a
 * translation of the old form. The rows show the changed part carried into the translation: option
 * names, printf-style and %K directives, added %< %> quotes and a dropped trailing full stop. When
 * the changed part cannot be found, appears more than once, or is a single letter, the translation
 * comes back as it was.
 */
#include "merge/CarryChanges.h"

#include <QTest>

using namespace lexmint;

class TestCarryChanges : public QObject {
    Q_OBJECT
private slots:
    void carry_data()
    {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("result");
        // "-misa=" occurs once in the translation, so its replacement "-mptx=" is put in its
        // place.
        QTest::newRow("option name") << "Use the -misa= option" << "Use the -mptx= option"
                                     << "Option -misa= verwenden" << "Option -mptx= verwenden";
        QTest::newRow("directive that went") << "%Kmay read %E bytes" << "may read %E bytes"
                                             << "%KCode liest %E Bytes" << "Code liest %E Bytes";
        QTest::newRow("directive that changed") << "invalid value %s" << "invalid value %qs"
                                                << "ungültiger Wert %s" << "ungültiger Wert %qs";
        // Two independent edits, a removed "%K" and "%s" becoming "%qs", are both carried in one
        // call.
        QTest::newRow("two changes") << "%K%qD called with %s" << "%qD called with %qs"
                                     << "%K%qD mit %s aufgerufen" << "%qD mit %qs aufgerufen";
        QTest::newRow("quotes put around a word") << "unknown operand %%:canon_for_mlib"
                                                  << "unknown operand %%:%<canon_for_mlib%>"
                                                  << "unbekannter Operand für %%:canon_for_mlib"
                                                  << "unbekannter Operand für %%:%<canon_for_mlib%>";
        QTest::newRow("a trailing full stop that went") << "Print the whole document." << "Print the whole document"
                                                        << "Das ganze Dokument drucken." << "Das ganze Dokument drucken";
        // What cannot be placed leaves the translation as it is.
        QTest::newRow("changed word not in the translation") << "Open the file" << "Open the folder"
                                                             << "Die Datei öffnen" << "Die Datei öffnen";
        // The old part occurs twice in the translation, so it is unclear which one to change.
        QTest::newRow("changed part twice in the translation") << "-misa= sets -misa=" << "-mptx= sets -misa="
                                                               << "-misa= setzt -misa=" << "-misa= setzt -misa=";
        // The only change is an added "s", too small to locate in the translation.
        QTest::newRow("a letter is not distinctive") << "Show grid line" << "Show grid lines"
                                                     << "Rasterlinie zeigen" << "Rasterlinie zeigen";
        QTest::newRow("same text") << "Open" << "Open" << "Öffnen" << "Öffnen";
        // An empty translation stays empty whatever the source change.
        QTest::newRow("empty translation") << "%s: no" << "%qs: no" << "" << "";
    }
    void carry()
    {
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(QString, translation);
        QFETCH(QString, result);
        QCOMPARE(CarryChanges(oldText, newText, translation), result);
    }
};

QTEST_GUILESS_MAIN(TestCarryChanges)
#include "tst_carrychanges.moc"
