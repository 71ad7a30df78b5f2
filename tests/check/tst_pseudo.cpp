// Pseudo-translation: what each kind of text becomes, and a whole template made pseudo,
// accepted by msgfmt --check and by lexkit check, and run by a Free Pascal program whose
// Format() calls take the pseudo texts.

#include "ProgramRun.h"
#include "TestFiles.h"
#include "check/PseudoTranslation.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lexmint;

// Registering the enum lets QTest columns carry it through QFETCH.
Q_DECLARE_METATYPE(lexmint::PseudoTextKind)

namespace {

// The trailing slash lets file names be appended directly.
const QString Data = QStringLiteral(LEXMINT_TEST_DIR "/data/pseudo/");

ProgramRun lexkit(const QStringList &args) { return runProgram(QStringLiteral(LEXKIT_PATH), args); }

} // namespace

class TestPseudo : public QObject {
    Q_OBJECT

private slots:
    // Each row holds a source text, its kind, a growth percentage and the expected result: letters
    // become accented ones inside brackets, while directives, placeholders, markup and accelerator
    // letters stay as they are, and · pads the text for growth.
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<PseudoTextKind>("kind");
        QTest::addColumn<int>("expand");
        QTest::addColumn<QString>("expected");
        const auto plain = PseudoTextKind::Plain;
        QTest::newRow("letters") << "Save" << plain << 0 << u"[Šåṽé]"_qs;
        // The growth includes the brackets. "Open the file" has 13 characters, and 35% of 13 is
        // 4.55; the two brackets plus three dots add 5. Likewise "Save" at 100% gets two brackets
        // and two dots.
        QTest::newRow("growth of 35 %") << "Open the file" << plain << 35 << u"[Öþéñ ţĥé ƒîļé···]"_qs;
        QTest::newRow("growth of 100 %") << "Save" << plain << 100 << u"[Šåṽé··]"_qs;
        // Index, width, precision, star and %% forms all stay intact, and only the words between
        // them change.
        QTest::newRow("Pascal directives") << "%d of %1:s, %-10.2f %*d %%" << plain << 0
                                           << u"[%d öƒ %1:s, %-10.2f %*d %%]"_qs;
        QTest::newRow("upper-case directives") << "%S %D" << plain << 0 << u"[%S %D]"_qs;
        QTest::newRow("C directives") << "%lu %5.1f %2$s %zd" << plain << 0 << u"[%lu %5.1f %2$s %zd]"_qs;
        QTest::newRow("Qt placeholders") << "%1 and %L2" << plain << 0 << u"[%1 åñð %L2]"_qs;
        // The letter after a single & stays plain, so the accelerator key matches the source.
        QTest::newRow("accelerator keeps its letter") << "&Open" << plain << 0 << u"[&Oþéñ]"_qs;
        // && is a literal ampersand, and the letter after it is still changed.
        QTest::newRow("literal ampersand") << "Tom && Jerry" << plain << 0 << u"[Ţöɱ && Ĵéŕŕý]"_qs;
        // Leading and trailing line feeds and blanks stay outside the brackets.
        QTest::newRow("line feeds and blanks outside") << "\n  Done:\n" << plain << 0 << u"\n  [Ðöñé:]\n"_qs;
        QTest::newRow("inner line feed") << "a\nb" << plain << 0 << u"[å\nƀ]"_qs;
        QTest::newRow("markup") << "<b>Bold</b> &amp; {0}" << plain << 0 << u"[<b>Ɓöļð</b> &amp; {0}]"_qs;
        // A hint gets its own brackets on each side of the pipe.
        QTest::newRow("hint parts") << "Open|Opens a folder" << PseudoTextKind::Hint << 0
                                    << u"[Öþéñ]|[Öþéñš å ƒöļðéŕ]"_qs;
        QTest::newRow("hint without pipe") << "Opens" << PseudoTextKind::Hint << 0 << u"[Öþéñš]"_qs;
        // In a filter, descriptions and masks alternate, and only the descriptions change.
        QTest::newRow("filter masks stay") << "Catalogues|*.po|All|*" << PseudoTextKind::Filter << 0
                                           << u"[Çåţåļöĝûéš]|*.po|[Åļļ]|*"_qs;
        // Blank and empty texts come back unchanged, with no brackets or padding, whatever the
        // growth.
        QTest::newRow("blanks only") << "  " << plain << 35 << "  ";
        QTest::newRow("empty") << "" << plain << 35 << "";
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(PseudoTextKind, kind);
        QFETCH(int, expand);
        QFETCH(QString, expected);
        QCOMPARE(PseudoText(text, kind, expand), expected);
    }

    // Each later stage skips when its tool is missing, so the assertions before that stage still
    // run.
    void templateBecomesAUsableTranslation()
    {
        QTemporaryDir dir;
        const QString po = dir.filePath(QStringLiteral("qps.po"));
        ProgramRun r = lexkit({QStringLiteral("pseudo"), Data + QStringLiteral("pseudotest.pot"), QStringLiteral("-o"), po});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString text = QString::fromUtf8(readFile(po));
        // Padding appears here although no growth option was passed on the command line.
        QVERIFY(text.contains(u"msgstr[1] \"[%d ƒîļéš·]\""_qs));
        QVERIFY(text.contains(u"msgstr \"[Çåţåļöĝûéš··]|*.po|[Åļļ ƒîļéš··]|*\""_qs));
        // An entry marked fuzzy would be left out of the compiled catalogue by msgfmt.
        QVERIFY(!text.contains(QLatin1String("fuzzy")));

        // The suite's own checks find no error in it.
        r = lexkit({QStringLiteral("check"), QStringLiteral("--disable=completeness"), po});
        // Both streams are shown because check prints its findings on stdout.
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));

        const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
        if (msgfmt.isEmpty())
            QSKIP("GNU msgfmt is not installed");
        const QString mo = dir.filePath(QStringLiteral("qps.mo"));
        // --check makes msgfmt compare format directives between msgid and msgstr, so a directive
        // damaged by the pseudo texts fails here.
        r = runProgram(msgfmt, {QStringLiteral("--check"), QStringLiteral("-o"), mo, po});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));

        const QString fpc = QStandardPaths::findExecutable(QStringLiteral("fpc"));
        if (fpc.isEmpty())
            QSKIP("Free Pascal is not installed");
        // -FE and -FU put the executable and the compiled units into the temporary folder.
        r = runProgram(fpc, {QStringLiteral("-FE") + dir.path(), QStringLiteral("-FU") + dir.path(),
                             Data + QStringLiteral("pseudotest.pas")});
        // A missing gettext unit means a package is absent, not that the pseudo texts are wrong,
        // so the test skips instead of failing.
        if (r.exitCode != 0 && r.out.contains(QLatin1String("Can't find unit gettext")))
            QSKIP("the gettext unit of Free Pascal (fp-units-fcl) is not installed");
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        // The program is given the compiled catalogue's path as its only argument.
        r = runProgram(dir.filePath(QStringLiteral("pseudotest")), {mo});
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        // Without SkipEmptyParts, the final empty string stands for the trailing newline; the text
        // with a line feed spans two output lines inside one pair of brackets.
        QCOMPARE(r.out.split(QLatin1Char('\n')),
                 (QStringList{u"[3 ƒîļéš îñ src···]"_qs,
                              u"[Çöþý b.txt ţö a.txt?·····]"_qs,
                              u"[Ṽåļûé:    42!··]"_qs,
                              u"[Ţöţåļ 1.50 öƒ 2.25$····]"_qs,
                              u"[Ñåɱé: x         |···]"_qs,
                              u"[&Oþéñ þŕöĵéçţ···]"_qs,
                              u"[100% ðöñé, now···]"_qs,
                              u"[Ƒîŕšţ ļîñé"_qs,
                              u"šéçöñð two·····]"_qs,
                              u"[Ûþþéŕ up åñð 7····]"_qs, QString()}));
    }
};

QTEST_GUILESS_MAIN(TestPseudo)
#include "tst_pseudo.moc"
