/*
 * Tests the user-interface translator. It turns language codes into lookup candidates and loads MO
 * catalogues from locale/<language>/LC_MESSAGES beside a program. It searches the default,
 * resource and dialogs domains in a set order, reads catalogues that the assemble engine embeds in
 * an executable, and rejects damaged embedded tables. initTestCase builds one program folder with
 * German catalogues compiled by the real msgfmt, a de_DE folder holding only the dialogs, and a
 * French default catalogue that cannot be read. Most tests build a UiTranslator on a program path
 * inside that folder and pass 0 where no embedded table exists.
 */
#include "assemble/AssembleEngine.h"
#include "uitranslate/EmbeddedFiles.h"
#include "uitranslate/PatchCode.h"
#include "uitranslate/UiText.h"
#include "uitranslate/UiTranslator.h"

#include <QTest>
#include <QProcess>
#include <QBuffer>

using namespace lexmint;

namespace {

using Pairs = QList<std::pair<const char *, const char *>>;

// Writes an MO file made by the real msgfmt from msgid/msgstr pairs.
bool writeMo(const QString &path, const Pairs &entries)
{
    QDir().mkpath(QFileInfo(path).path());
    const QString po = path + QStringLiteral(".po");
    QFile f(po);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n");
    // Each pair becomes one msgid/msgstr entry after the UTF-8 header. Texts are inserted
    // unescaped.
    for (const auto &[id, str] : entries)
        f.write(QByteArray("\nmsgid \"") + id + "\"\nmsgstr \"" + str + "\"\n");
    f.close();
    QProcess p;
    p.start(QStringLiteral("msgfmt"), {QStringLiteral("-o"), path, po});
    // Success means finished within 60 seconds with exit code 0.
    const bool ok = p.waitForFinished(60000) && p.exitCode() == 0;
    QFile::remove(po);
    return ok;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failing QVERIFY here returns only from this helper. The failure is still recorded for the
    // calling test.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Reads the 8 bytes right after the first patch-code marker as a little-endian number. The byte
// right after the marker is the lowest, so bytes 00 02 00 00 00 00 00 00 give 512. The marker must
// be present.
quint64 offsetAfterMarker(const QByteArray &exe)
{
    const qsizetype at = exe.indexOf(lexmintPatchCode());
    quint64 v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | uchar(exe[at + PatchCodeLength + i]);
    return v;
}

} // namespace

class TestUiTranslator : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_prog;   // a program folder with a locale layout

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // Translators below are given m_prog + "prog", so this locale tree lies beside that
        // program.
        m_prog = m_tmp.filePath(QStringLiteral("prog/"));
        const QString de = m_prog + QStringLiteral("locale/de/LC_MESSAGES/");
        // "Both" also appears in units, and "Yes" appears in units and delphi10. This lets the
        // tests see which domain's catalogue wins.
        QVERIFY(writeMo(de + QStringLiteral("default.mo"), {{"Open", "Öffnen"}, {"Both", "Beide (default)"}}));
        QVERIFY(writeMo(de + QStringLiteral("units.mo"), {{"Both", "Beide (units)"}, {"Yes", "Ja"}}));
        QVERIFY(writeMo(de + QStringLiteral("delphi10.mo"), {{"Yes", "Ja (delphi10)"}, {"No", "Nein"}}));
        QVERIFY(writeMo(de + QStringLiteral("dialogs.mo"), {{"Cancel", "Abbrechen"}}));
        // de_DE has only the dialogs: the other domains come from de.
        QVERIFY(writeMo(m_prog + QStringLiteral("locale/de_DE/LC_MESSAGES/dialogs.mo"), {{"Cancel", "Abbrechen (DE)"}}));
        // A damaged catalogue is passed over.
        writeFile(m_prog + QStringLiteral("locale/fr/LC_MESSAGES/default.mo"), "\xde\x12\x04\x95 and nothing else");
    }

    void languageCandidates_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("candidates");
        // Candidates run from most specific to the bare language.
        const QStringList deDE{QStringLiteral("de_DE"), QStringLiteral("de")};
        QTest::newRow("de-DE") << QStringLiteral("de-DE") << deDE;
        QTest::newRow("de_DE") << QStringLiteral("de_DE") << deDE;
        // Case is normalised: language lower case, region upper case.
        QTest::newRow("DE-de") << QStringLiteral("DE-de") << deDE;
        // A charset or an @ modifier is dropped before the candidates are made.
        QTest::newRow("with charset") << QStringLiteral("de_DE.UTF-8") << deDE;
        QTest::newRow("with modifier") << QStringLiteral("de_DE@euro") << deDE;
        // Surrounding blanks are trimmed.
        QTest::newRow("de") << QStringLiteral(" de ") << QStringList{QStringLiteral("de")};
        // Trailing parts are dropped one at a time: zh_Hant_TW, then zh_Hant, then zh.
        QTest::newRow("script and region") << QStringLiteral("zh-Hant-TW")
                                           << QStringList{QStringLiteral("zh_Hant_TW"), QStringLiteral("zh_Hant"), QStringLiteral("zh")};
        QTest::newRow("empty") << QString() << QStringList();
        // Codes that could lead out of the locale folder give no candidates at all.
        QTest::newRow("a path") << QStringLiteral("../../etc") << QStringList();
        QTest::newRow("a path inside") << QStringLiteral("de/../../x") << QStringList();
        // An empty part after a separator rejects the whole code instead of shortening it to de.
        QTest::newRow("a separator only") << QStringLiteral("de_") << QStringList();
    }

    void languageCandidates()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, candidates);
        QCOMPARE(UiTranslator::languageCandidates(code), candidates);
    }

    void domainsAndFallbacks()
    {
        UiTranslator t(m_prog + QStringLiteral("prog"), 0);
        t.registerResourceDomain(QStringLiteral("delphi10"));
        t.registerResourceDomain(QStringLiteral("units"));
        // A second registration of the same domain keeps a single entry.
        t.registerResourceDomain(QStringLiteral("units"));
        QCOMPARE(t.resourceDomains(), (QStringList{QStringLiteral("delphi10"), QStringLiteral("units")}));
        QVERIFY(t.useLanguage(QStringLiteral("de-DE")));
        // de_DE becomes current because its folder holds a catalogue (dialogs.mo), although the
        // other domains come from de.
        QCOMPARE(t.currentLanguage(), QStringLiteral("de_DE"));

        QCOMPARE(t.translate(QStringLiteral("Open")), QString::fromUtf8("Öffnen"));
        // The default domain first, then the resource domains in registration order.
        QCOMPARE(t.translate(QStringLiteral("Both")), QStringLiteral("Beide (default)"));
        // "Yes" is in both resource domains; delphi10 was registered first, so its text wins.
        QCOMPARE(t.translate(QStringLiteral("Yes")), QStringLiteral("Ja (delphi10)"));
        QCOMPARE(t.translate(QStringLiteral("No")), QStringLiteral("Nein"));
        QVERIFY(t.translate(QStringLiteral("Unknown")).isNull());
        // The shared dialogs look in their own domain only, the most specific language.
        QCOMPARE(t.translate(QStringLiteral("dialogs"), QStringLiteral("Cancel")), QStringLiteral("Abbrechen (DE)"));
        // A lookup without a domain never searches the dialogs domain.
        QVERIFY(t.translate(QStringLiteral("Cancel")).isNull());
        // A dialogs lookup does not fall back to the default domain.
        QVERIFY(t.translate(QStringLiteral("dialogs"), QStringLiteral("Open")).isNull());
    }

    void registeredAfterTheLanguageIsLoadedAtOnce()
    {
        UiTranslator t(m_prog + QStringLiteral("prog"), 0);
        QVERIFY(t.useLanguage(QStringLiteral("de")));
        // delphi10 is not registered yet, so its catalogue is not loaded.
        QVERIFY(t.translate(QStringLiteral("No")).isNull());
        t.registerResourceDomain(QStringLiteral("delphi10"));
        QCOMPARE(t.translate(QStringLiteral("No")), QStringLiteral("Nein"));
    }

    void unknownOrUnusableLanguagesStayEnglish_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("no catalogues") << QStringLiteral("it");
        QTest::newRow("damaged catalogue") << QStringLiteral("fr");
        // A path is rejected as a language code, even one that ends in an existing language
        // folder.
        QTest::newRow("no language code") << QStringLiteral("../prog/locale/de");
        QTest::newRow("empty") << QString();
    }

    void unknownOrUnusableLanguagesStayEnglish()
    {
        QFETCH(QString, code);
        UiTranslator t(m_prog + QStringLiteral("prog"), 0);
        QVERIFY(t.useLanguage(QStringLiteral("de")));
        // Switching away from German drops its catalogues.
        QVERIFY(!t.useLanguage(code));
        QCOMPARE(t.currentLanguage(), QString());
        // After the failed switch, lookups give a null string, not the English text.
        QVERIFY(t.translate(QStringLiteral("Open")).isNull());
        QVERIFY(t.translate(QStringLiteral("dialogs"), QStringLiteral("Cancel")).isNull());
    }

    // Catalogues embedded by the assemble engine are read from the executable; a real
    // file in the program folder wins over an embedded one.
    void embeddedCatalogues()
    {
        const QString base = m_tmp.filePath(QStringLiteral("embed/"));
        // These texts differ from the program folder's ones, so each lookup shows which source it
        // came from.
        QVERIFY(writeMo(base + QStringLiteral("locale/de/LC_MESSAGES/default.mo"), {{"Open", "Öffnen (eingebettet)"}, {"Save", "Speichern"}}));
        QVERIFY(writeMo(base + QStringLiteral("locale/de/LC_MESSAGES/dialogs.mo"), {{"Cancel", "Abbrechen (eingebettet)"}}));
        const QString exe = base + QStringLiteral("prog");
        // The fake executable holds 1000 bytes, the marker, 8 zero bytes where the engine stores
        // the table offset, then 500 more bytes.
        writeFile(exe, QByteArray(1000, 'x') + lexmintPatchCode() + QByteArray(8, '\0') + QByteArray(500, 'y'));
        TAssembleEngine engine(base);
        engine.SetLexmintPatchCode();
        // The engine embeds every *.mo file found below base into the executable.
        engine.filemask = QStringLiteral("*.mo");
        engine.exefilename = exe;
        engine.Execute();
        const quint64 table = offsetAfterMarker(readFile(exe));
        // A non-zero offset shows that the engine wrote its table and patched the slot after the
        // marker.
        QVERIFY(table > 0);

        // Moved to a folder without catalogues.
        const QString alone = m_tmp.filePath(QStringLiteral("alone/prog"));
        QVERIFY(QDir().mkpath(QFileInfo(alone).path()));
        QVERIFY(QFile::copy(exe, alone));
        UiTranslator t(alone, table);
        QVERIFY(t.useLanguage(QStringLiteral("de_AT")));
        // de_AT has no embedded catalogue, so de, the next candidate, becomes current.
        QCOMPARE(t.currentLanguage(), QStringLiteral("de"));
        QCOMPARE(t.translate(QStringLiteral("Open")), QString::fromUtf8("Öffnen (eingebettet)"));
        QCOMPARE(t.translate(QStringLiteral("dialogs"), QStringLiteral("Cancel")), QStringLiteral("Abbrechen (eingebettet)"));

        // Beside the German catalogues of the program folder: the files win.
        const QString beside = m_prog + QStringLiteral("embedded-prog");
        QVERIFY(QFile::copy(exe, beside));
        UiTranslator u(beside, table);
        QVERIFY(u.useLanguage(QStringLiteral("de")));
        QCOMPARE(u.translate(QStringLiteral("Open")), QString::fromUtf8("Öffnen"));
        // "Save" exists only in the embedded default.mo. It is missing here, so a file on disk
        // replaces the embedded catalogue of its domain instead of adding to it.
        QVERIFY(u.translate(QStringLiteral("Save")).isNull());
    }

    void damagedTablesAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("exe");
        QTest::addColumn<quint64>("offset");
        const QByteArray body(512, 'x');
        // Encodes a value as 8 little-endian bytes; -1 becomes eight 0xff bytes.
        auto le = [](qint64 v) {
            QByteArray b;
            for (int i = 0; i < 8; ++i)
                b.append(char((quint64(v) >> (8 * i)) & 0xff));
            return b;
        };
        // The first three rows hand the reader offsets beyond, inside the last bytes of, or far
        // past the 512-byte body.
        QTest::newRow("offset beyond the end") << body << quint64(100000);
        QTest::newRow("offset in the last bytes") << body << quint64(510);
        QTest::newRow("huge offset") << body << ~quint64(0);
        // Each remaining table starts at 512 with three 8-byte fields and padding, making 768
        // bytes. The rows vary the first field (256 points back, 512 at itself, 768 at the end of
        // the data) and the third (100000 is past the data, -1 is negative).
        QTest::newRow("entry pointing back") << (body + le(256) + le(0) + le(1) + QByteArray(232, ' ')) << quint64(512);
        QTest::newRow("entry pointing to itself") << (body + le(512) + le(0) + le(1) + QByteArray(232, ' ')) << quint64(512);
        QTest::newRow("contents beyond the end")
            << (body + le(768) + le(0) + le(100000) + QByteArray(232, ' ') + le(0)) << quint64(512);
        QTest::newRow("negative size")
            << (body + le(768) + le(0) + le(-1) + QByteArray(232, ' ') + le(0)) << quint64(512);
        QTest::newRow("chain without end")
            << (body + le(768) + le(0) + le(1) + QByteArray(232, ' ')) << quint64(512);
    }

    void damagedTablesAreIgnored()
    {
        QFETCH(QByteArray, exe);
        QFETCH(quint64, offset);
        QBuffer buffer(&exe);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // The table reader must throw EEmbeddedTableError for every row.
        QVERIFY_THROWS_EXCEPTION(EEmbeddedTableError, EmbeddedFileTable::read(buffer, offset));

        const QString path = m_tmp.filePath(QStringLiteral("damaged/prog"));
        writeFile(path, exe);
        // A translator built on the same bytes does not throw. The language is simply unusable and
        // lookups give null.
        UiTranslator t(path, offset);
        QVERIFY(!t.useLanguage(QStringLiteral("de")));
        QVERIFY(t.translate(QStringLiteral("Open")).isNull());
    }

    void textsWithoutTranslationStayAsWritten()
    {
        // This test program carries no catalogues: the lookups give the text itself.
        QVERIFY(!useLanguage(QStringLiteral("de")));
        // The free function returns the text itself when nothing translates it, unlike
        // UiTranslator::translate, which returns null.
        QCOMPARE(_("Open"), QStringLiteral("Open"));
        // Non-ASCII source text given as UTF-8 bytes comes back decoded unchanged.
        QCOMPARE(lexmint::dgettext(DialogsDomain, "Größe"), QString::fromUtf8("Größe"));
        QCOMPARE(currentLanguage(), QString());
    }
};

QTEST_GUILESS_MAIN(TestUiTranslator)
#include "tst_uitranslator.moc"
