// The pieces of the extraction engine that a fixture project shows only indirectly:
// string expressions, file masks, domain names, the mask and file-list texts of the
// settings, and which strings RecordMsgid keeps.

#include "extract/FileMask.h"
#include "extract/XGetText.h"
#include "workbench/TemplateAction.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lexmint;

class TestXGetText : public QObject {
    Q_OBJECT

private slots:
    void readStringExpression_data();
    void readStringExpression();
    void characterCodeWithoutDigits();
    void matchesMask_data();
    void matchesMask();
    void domainNames_data();
    void domainNames();
    void splitTexts();
    void recordedStrings_data();
    void recordedStrings();
    void overwriteWithoutHandler();
    void writtenFilesKeepWhatTheyAre();
    void ignoreCatalogueWithOnlyItsHeader();
};

void TestXGetText::readStringExpression_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("rest");

    QTest::newRow("literal") << "'abc');" << 0 << "abc" << ");";
    QTest::newRow("doubled quote") << "'It''s'" << 0 << "It's" << "";
    QTest::newRow("empty literal") << "'')" << 0 << "" << ")";
    QTest::newRow("unterminated") << "'open to the end" << 0 << "open to the end" << "";
    QTest::newRow("codes") << "'a'#13#10'b'" << 0 << "a\r\nb" << "";
    QTest::newRow("codes with plus") << "'a' + #13 + #10 + 'b';" << 0 << "a\r\nb" << ";";
    QTest::newRow("hex code") << "#$41#$6a" << 0 << "Aj" << "";
    QTest::newRow("low 16 bits") << "#65601" << 0 << "A" << "";
    QTest::newRow("line breaks") << "'a'+CRLF+'b'+sLineBreak+'c'+EOL" << 0 << "a\nb\nc\n" << "";
    QTest::newRow("end of file") << "'a' + EOF" << 0 << QString("a") + QChar(26) << "";
    QTest::newRow("hint directive") << "'old' deprecated;" << 2 << "old" << ";";
    QTest::newRow("constant") << "SKnown + '!'" << 0 << "known value!" << "";
    QTest::newRow("constant any case") << "sknown" << 0 << "known value" << "";
    QTest::newRow("unknown skipped in code") << "Foo + 'x')" << 0 << "x" << ")";
    QTest::newRow("unknown skipped in resourcestring") << "Foo + 'x';" << 2 << "x" << ";";
    QTest::newRow("unknown ends a const") << "'a' + Foo + 'x';" << 1 << "a" << "Foo + 'x';";
    QTest::newRow("plus alone stays") << "'a' +" << 0 << "a" << "+";
    QTest::newRow("other character ends") << "'a', 'b'" << 0 << "a" << ", 'b'";
    QTest::newRow("two literals in a row") << "'a' 'b'" << 0 << "ab" << "";
}

void TestXGetText::readStringExpression()
{
    QFETCH(QString, line);
    QFETCH(int, mode);
    QFETCH(QString, value);
    QFETCH(QString, rest);
    TConstTable constants;
    constants.insert(QStringLiteral("SKNOWN"), TConst{QStringLiteral("SKnown"), QStringLiteral("known value")});
    TCodeLine l;
    l.set(line);
    QCOMPARE(ReadStringExpression(l, constants, mode), value);
    QCOMPARE(l.toString(), rest);
}

void TestXGetText::characterCodeWithoutDigits()
{
    for (const QString &line : {QStringLiteral("#"), QStringLiteral("#$"), QStringLiteral("'a' + #x")}) {
        TCodeLine l;
        l.set(line);
        QVERIFY_THROWS_EXCEPTION(EConvertError, ReadStringExpression(l, TConstTable(), 0));
    }
}

void TestXGetText::matchesMask_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("matches");

    QTest::newRow("extension") << "unit1.pas" << "*.pas" << true;
    QTest::newRow("letter case") << "UNIT1.PAS" << "*.pas" << true;
    QTest::newRow("other extension") << "unit1.pp" << "*.pas" << false;
    QTest::newRow("longer extension") << "unit1.pas~" << "*.pas" << false;
    QTest::newRow("question mark") << "main1.dpr" << "main?.dpr" << true;
    QTest::newRow("question mark needs a character") << "main.dpr" << "main?.dpr" << false;
    QTest::newRow("prefix") << "LexMintSupport.pas" << "lexmint*.pas" << true;
    QTest::newRow("star star") << "a.b.c" << "*.*" << true;
    QTest::newRow("star star without a dot") << "Makefile" << "*.*" << true;
    QTest::newRow("backtracking") << "abcabd.pas" << "*abd.pas" << true;
    QTest::newRow("several stars") << "x_main_test.pas" << "*main*test*" << true;
    QTest::newRow("exact") << "a.pas" << "b.pas" << false;
}

void TestXGetText::matchesMask()
{
    QFETCH(QString, name);
    QFETCH(QString, mask);
    QFETCH(bool, matches);
    QCOMPARE(MatchesMask(name, mask), matches);
}

void TestXGetText::domainNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");

    QTest::newRow("plain") << "units" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("dots and quote") << "my.units-It's" << true;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("parent inside") << "a..b" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("drive") << "c:units" << false;
    QTest::newRow("control character") << "a\tb" << false;
    QTest::newRow("NUL") << QString("a") + QChar(0) << false;
}

void TestXGetText::domainNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(IsValidDomainName(name), valid);
}

void TestXGetText::splitTexts()
{
    QCOMPARE(SplitMaskText(QStringLiteral("  *.pas\t*.dfm  \r\n*.inc ")),
             QStringList({"*.pas", "*.dfm", "*.inc"}));
    QCOMPARE(SplitMaskText(QString()), QStringList());
    QCOMPARE(SplitCommaText(QStringLiteral("a.pas, b.pas c.pas,,\"with blank, comma.pas\",\"say \"\"hi\"\".pas\"")),
             QStringList({"a.pas", "b.pas", "c.pas", "with blank, comma.pas", "say \"hi\".pas"}));
}

void TestXGetText::recordedStrings_data()
{
    QTest::addColumn<QString>("msgid");
    QTest::addColumn<bool>("recorded");

    QTest::newRow("text") << "text" << true;
    QTest::newRow("integer") << "42" << false;
    QTest::newRow("negative integer") << "-7" << false;
    QTest::newRow("integer with blanks around") << " 42 " << false;
    QTest::newRow("leading zero") << "042" << true;
    QTest::newRow("plus sign") << "+7" << true;
    QTest::newRow("negative zero") << "-0" << true;
    QTest::newRow("beyond 32 bits") << "2147483648" << true;
    QTest::newRow("blank inside") << "4 2" << true;
    QTest::newRow("blanks only") << "   " << false;
    QTest::newRow("carriage returns only") << "\r\r" << false;
    QTest::newRow("non-ASCII refused") << "caf\u00e9" << false;
}

void TestXGetText::recordedStrings()
{
    QFETCH(QString, msgid);
    QFETCH(bool, recorded);
    TXGetText engine(QStringLiteral("test"));
    int warnings = 0;
    engine.OnWarning = [&](TWarningType kind, const QString &, const QString &, const QString &, int) {
        QCOMPARE(kind, wtNonAscii);
        ++warnings;
    };
    engine.RecordMsgid(QStringLiteral("default"), msgid, QStringLiteral("a b.pas:1"), QStringLiteral("one\r\ntwo"));
    const TXGTDomain *domain = engine.findDomain(QStringLiteral("default"));
    QCOMPARE(domain != nullptr, recorded);
    QCOMPARE(warnings, msgid.contains(QChar(0xe9)) ? 1 : 0);
    if (recorded) {
        const TPoEntry *entry = domain->find(msgid);
        QVERIFY(entry);
        QCOMPARE(entry->AutoCommentList, QStringList({"#. one", "#. two", "#: a_b.pas:1"}));
    }
}

void TestXGetText::overwriteWithoutHandler()
{
    QTemporaryDir dir;
    QFile old(dir.filePath(QStringLiteral("default.po")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old template\n");
    old.close();
    TXGetText engine(QStringLiteral("test"));
    engine.DestinationPath = dir.path();
    engine.AddBaseDirectory(dir.path());
    QVERIFY(engine.Execute());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QVERIFY(old.readAll().startsWith("# SOME DESCRIPTIVE TITLE."));
}

// A template that is a link stays one (its file gets the template), and the template
// and the ignore catalogue keep their permission bits.
void TestXGetText::writtenFilesKeepWhatTheyAre()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("store")));
    const QString real = dir.filePath(QStringLiteral("store/default.po"));
    const QString ignore = dir.filePath(QStringLiteral("ignore.po"));
    for (const QString &path : {real, ignore}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\nmsgid \"TForm1\"\nmsgstr \"\"\n");
    }
    QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(QFile::setPermissions(ignore, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QFile::link(QStringLiteral("store/default.po"), dir.filePath(QStringLiteral("default.po"))));

    TXGetText engine(QStringLiteral("test"));
    engine.DestinationPath = dir.path();
    engine.AddBaseDirectory(dir.path());
    engine.UpdateIgnore = true;
    QVERIFY(engine.Execute());

    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("default.po"))).isSymLink());
    QFile written(real);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("# SOME DESCRIPTIVE TITLE."));
    const auto bits = [](const QString &path) {
        return QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                           | QFile::WriteOther | QFile::ExeOther);
    };
    QCOMPARE(bits(real), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(bits(ignore), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(QDir(dir.filePath(QStringLiteral("store"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{"default.po"});
}

// A run that finds nothing to ignore leaves an ignore catalogue of only its header; the
// next run keeps that header instead of adding a second one.
void TestXGetText::ignoreCatalogueWithOnlyItsHeader()
{
    QTemporaryDir dir;
    for (int run = 0; run < 2; ++run) {
        TXGetText engine(QStringLiteral("test"));
        engine.DestinationPath = dir.path();
        engine.AddBaseDirectory(dir.path());
        engine.UpdateIgnore = true;
        QVERIFY(engine.Execute());
    }
    QFile ignore(dir.filePath(QStringLiteral("ignore.po")));
    QVERIFY(ignore.open(QIODevice::ReadOnly));
    QCOMPARE(ignore.readAll().count("msgid \"\""), 1);
}

QTEST_GUILESS_MAIN(TestXGetText)
#include "tst_xgettext.moc"
