// The pieces of the extraction engine that a fixture project shows only indirectly:
// string expressions, file masks, domain names, the mask and file-list texts of the
// settings, and which strings RecordMsgid keeps.

#include "extract/FileMask.h"
#include "extract/XGetText.h"
#include "workbench/TemplateAction.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lexmint;

// Exercises free functions directly and runs the engine in throwaway directories; each slot builds
// its own engine.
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
    void compilerRecord_data();
    void compilerRecord();
};

void TestXGetText::readStringExpression_data()
{
    // "rest" is what remains of the line after the expression was read.
    QTest::addColumn<QString>("line");
    // The row names use 1 for a const section and 2 for a resourcestring section. These two modes
    // differ from 0 in how unknown identifiers and hint directives are handled.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("rest");
    QTest::addColumn<QStringList>("unknown");   // identifiers reported as not evaluable

    const QStringList none;
    QTest::newRow("literal") << "'abc');" << 0 << "abc" << ");" << none;
    QTest::newRow("doubled quote") << "'It''s'" << 0 << "It's" << "" << none;
    QTest::newRow("empty literal") << "'')" << 0 << "" << ")" << none;
    QTest::newRow("unterminated") << "'open to the end" << 0 << "open to the end" << "" << none;
    // Character codes join the literals directly, and a '+' between parts is optional.
    QTest::newRow("codes") << "'a'#13#10'b'" << 0 << "a\r\nb" << "" << none;
    QTest::newRow("codes with plus") << "'a' + #13 + #10 + 'b';" << 0 << "a\r\nb" << ";" << none;
    QTest::newRow("hex code") << "#$41#$6a" << 0 << "Aj" << "" << none;
    // 65601 is 65536 + 65, and only the low 16 bits are kept, which gives 65, the code of "A".
    QTest::newRow("low 16 bits") << "#65601" << 0 << "A" << "" << none;
    // CRLF, sLineBreak, EOL and LineEnding, in any letter case, all become a single "\n", not
    // "\r\n".
    QTest::newRow("line breaks") << "'a'+CRLF+'b'+sLineBreak+'c'+EOL" << 0 << "a\nb\nc\n" << "" << none;
    QTest::newRow("LineEnding") << "'a' + LineEnding + 'b' + lineending" << 0 << "a\nb\n" << "" << none;
    // EOF stands for the character with code 26.
    QTest::newRow("end of file") << "'a' + EOF" << 0 << QString("a") + QChar(26) << "" << none;
    QTest::newRow("hint directive") << "'old' deprecated;" << 2 << "old" << ";" << none;
    QTest::newRow("constant") << "SKnown + '!'" << 0 << "known value!" << "" << none;
    QTest::newRow("constant any case") << "sknown" << 0 << "known value" << "" << none;
    // SPartial's third field names an identifier its own definition could not evaluate. Each use
    // still yields the partial value "lib" and reports that name.
    QTest::newRow("constant whose definition lacked a value") << "SPartial + '.so'" << 0 << "lib.so" << ""
                                                              << QStringList{"LibSuffix"};
    // In code the unknown identifiers are skipped and reported. Bar_2 is consumed but its argument
    // list is not, so the rest starts at "(y))".
    QTest::newRow("unknown skipped in code") << "Foo + 'x' + Bar_2(y))" << 0 << "x" << "(y))"
                                             << QStringList{"Foo", "Bar_2"};
    QTest::newRow("unknown skipped in resourcestring") << "Foo + 'x';" << 2 << "x" << ";" << QStringList{"Foo"};
    // In a const an unknown identifier stops the reading; it is still reported and stays in the
    // rest.
    QTest::newRow("unknown ends a const") << "'a' + Foo + 'x';" << 1 << "a" << "Foo + 'x';" << QStringList{"Foo"};
    // A '+' with nothing after it is left in the rest.
    QTest::newRow("plus alone stays") << "'a' +" << 0 << "a" << "+" << none;
    QTest::newRow("other character ends") << "'a', 'b'" << 0 << "a" << ", 'b'" << none;
    QTest::newRow("two literals in a row") << "'a' 'b'" << 0 << "ab" << "" << none;
}

void TestXGetText::readStringExpression()
{
    QFETCH(QString, line);
    QFETCH(int, mode);
    QFETCH(QString, value);
    QFETCH(QString, rest);
    QFETCH(QStringList, unknown);
    TConstTable constants;
    // Constants are looked up by an upper-cased key, so any spelling finds them.
    constants.insert(QStringLiteral("SKNOWN"), TConst{QStringLiteral("SKnown"), QStringLiteral("known value"), {}});
    constants.insert(QStringLiteral("SPARTIAL"),
                     TConst{QStringLiteral("SPartial"), QStringLiteral("lib"), QStringLiteral("LibSuffix")});
    TCodeLine l;
    l.set(line);
    QStringList reported;
    // ReadStringExpression consumes l in place, so l.toString() afterwards is the rest.
    QCOMPARE(ReadStringExpression(l, constants, mode, [&](QStringView name) { reported.append(name.toString()); }), value);
    QCOMPARE(l.toString(), rest);
    QCOMPARE(reported, unknown);
}

void TestXGetText::characterCodeWithoutDigits()
{
    // '#' without digits, "#$" without hex digits and "#" followed by a letter all throw
    // EConvertError.
    for (const QString &line : {QStringLiteral("#"), QStringLiteral("#$"), QStringLiteral("'a' + #x")}) {
        TCodeLine l;
        l.set(line);
        QVERIFY_THROWS_EXCEPTION(EConvertError, ReadStringExpression(l, TConstTable(), 0));
    }
}

// The mask must cover the whole name, ignoring case. '*' matches any run, including an empty one
// and dots, and '?' matches exactly one character.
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
    // "*.*" matches a name without any dot, so the dot in this mask is not required.
    QTest::newRow("star star without a dot") << "Makefile" << "*.*" << true;
    // The first "ab" in "abcabd" fails at "c", so the match must back up and retry at the second.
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

// The empty name is valid. Invalid are "..", anywhere in the name, either slash, a colon, and
// control characters including NUL. Single dots and quotes are fine.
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
    // Mask text splits on any whitespace, including line breaks. An empty text gives an empty
    // list.
    QCOMPARE(SplitMaskText(QStringLiteral("  *.pas\t*.dfm  \r\n*.inc ")),
             QStringList({"*.pas", "*.dfm", "*.inc"}));
    QCOMPARE(SplitMaskText(QString()), QStringList());
    // Comma text splits on commas and blanks and drops empty items. A double-quoted item keeps its
    // commas and blanks, and a doubled quote inside it stands for one quote.
    QCOMPARE(SplitCommaText(QStringLiteral("a.pas, b.pas c.pas,,\"with blank, comma.pas\",\"say \"\"hi\"\".pas\"")),
             QStringList({"a.pas", "b.pas", "c.pas", "with blank, comma.pas", "say \"hi\".pas"}));
}

void TestXGetText::recordedStrings_data()
{
    QTest::addColumn<QString>("msgid");
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<int>("warning");   // the kind reported, -1 for none

    // Text that is a plain decimal integer, with an optional minus and surrounding blanks, is
    // dropped without a warning. Strings made only of blanks or carriage returns are dropped too.
    QTest::newRow("text") << "text" << true << -1;
    QTest::newRow("integer") << "42" << false << -1;
    QTest::newRow("negative integer") << "-7" << false << -1;
    QTest::newRow("integer with blanks around") << " 42 " << false << -1;
    // These rows are kept: a leading zero, a plus sign, "-0", and 2147483648, which is one above
    // the largest 32-bit integer.
    QTest::newRow("leading zero") << "042" << true << -1;
    QTest::newRow("plus sign") << "+7" << true << -1;
    QTest::newRow("negative zero") << "-0" << true << -1;
    QTest::newRow("beyond 32 bits") << "2147483648" << true << -1;
    QTest::newRow("blank inside") << "4 2" << true << -1;
    QTest::newRow("blanks only") << "   " << false << -1;
    QTest::newRow("carriage returns only") << "\r\r" << false << -1;
    // The context separator, character 4, and non-ASCII text are refused, each with its own
    // warning kind.
    QTest::newRow("context separator refused") << QStringLiteral("a\u0004b") << false << int(wtGenericWarning);
    QTest::newRow("non-ASCII refused") << "caf\u00e9" << false << int(wtNonAscii);
}

void TestXGetText::recordedStrings()
{
    QFETCH(QString, msgid);
    QFETCH(bool, recorded);
    QFETCH(int, warning);
    // A domain exists only once a string has been recorded in it, so a null findDomain means
    // nothing was recorded.
    TXGetText engine(QStringLiteral("test"));
    QList<int> warnings;
    QString message;
    engine.OnWarning = [&](TWarningType kind, const QString &text, const QString &, const QString &, int) {
        warnings.append(kind);
        message = text;
    };
    // The comment's CRLF gives one "#. " line per part. The blank in the location becomes an
    // underscore in the "#: " line.
    engine.RecordMsgid(QStringLiteral("default"), msgid, QStringLiteral("a b.pas:1"), QStringLiteral("one\r\ntwo"));
    const TXGTDomain *domain = engine.findDomain(QStringLiteral("default"));
    QCOMPARE(domain != nullptr, recorded);
    QCOMPARE(warnings, warning < 0 ? QList<int>() : QList<int>{warning});
    if (warning == wtGenericWarning)   // the string and where it is
        QVERIFY2(message.endsWith(QStringLiteral("\"a#4b\" (a b.pas:1)")), qPrintable(message));
    if (recorded) {
        const TPoEntry *entry = domain->find(msgid);
        QVERIFY(entry);
        QCOMPARE(entry->AutoCommentList, QStringList({"#. one", "#. two", "#: a_b.pas:1"}));
    }
}

// With no overwrite handler set, Execute replaces the existing default.po with a fresh template
// that starts with the standard header.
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
#ifdef Q_OS_WIN
    QSKIP("Windows makes symbolic links only with privileges; QFile::link makes shortcuts, which are files");
#endif
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("store")));
    const QString real = dir.filePath(QStringLiteral("store/default.po"));
    const QString ignore = dir.filePath(QStringLiteral("ignore.po"));
    // Both files get a header and one entry, so each is a valid catalogue.
    for (const QString &path : {real, ignore}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\nmsgid \"TForm1\"\nmsgstr \"\"\n");
    }
    QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(QFile::setPermissions(ignore, QFile::ReadOwner | QFile::WriteOwner));
    // The link target is relative, so it resolves from the directory that holds the link.
    QVERIFY(QFile::link(QStringLiteral("store/default.po"), dir.filePath(QStringLiteral("default.po"))));

    TXGetText engine(QStringLiteral("test"));
    engine.DestinationPath = dir.path();
    engine.AddBaseDirectory(dir.path());
    // UpdateIgnore makes the run write ignore.po as well, so its permission bits are checked too.
    engine.UpdateIgnore = true;
    QVERIFY(engine.Execute());

    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("default.po"))).isSymLink());
    QFile written(real);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("# SOME DESCRIPTIVE TITLE."));
    // Keeps only the nine owner, group and other bits, leaving out flags such as the user bits.
    const auto bits = [](const QString &path) {
        return QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                           | QFile::WriteOther | QFile::ExeOther);
    };
    QCOMPARE(bits(real), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(bits(ignore), QFile::ReadOwner | QFile::WriteOwner);
    // Nothing besides the target, such as a temporary or backup file, is left next to it.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("store"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{"default.po"});
}

// A run that finds nothing to ignore leaves an ignore catalogue of only its header; the
// next run keeps that header instead of adding a second one.
void TestXGetText::ignoreCatalogueWithOnlyItsHeader()
{
    QTemporaryDir dir;
    // The second run finds the header-only ignore.po written by the first one.
    for (int run = 0; run < 2; ++run) {
        TXGetText engine(QStringLiteral("test"));
        engine.DestinationPath = dir.path();
        engine.AddBaseDirectory(dir.path());
        engine.UpdateIgnore = true;
        QVERIFY(engine.Execute());
    }
    QFile ignore(dir.filePath(QStringLiteral("ignore.po")));
    QVERIFY(ignore.open(QIODevice::ReadOnly));
    // Only the header has an empty msgid, so exactly one means no header was added twice.
    QCOMPARE(ignore.readAll().count("msgid \"\""), 1);
}

// The compiler's .rsj record of a unit gives its resource strings exactly, when it is
// newer than the unit; an older one is named in a warning and the source is read.
void TestXGetText::compilerRecord_data()
{
    QTest::addColumn<bool>("recordIsNewer");
    QTest::newRow("newer record") << true;
    QTest::newRow("older record") << false;
}

void TestXGetText::compilerRecord()
{
    QFETCH(bool, recordIsNewer);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lib")));
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QString unit = dir.filePath(QStringLiteral("Strings.pas"));
    // The record sits in the compiler output directory under the lower-cased unit name. Its
    // entries are named "unit.identifier" in lower case.
    const QString record = dir.filePath(QStringLiteral("lib/strings.rsj"));
    write(unit, "unit Strings;\ninterface\nresourcestring\n  rsLines = 'one' + sLineBreak + 'two';\n"
                "  rsFromOther = 'Welcome to ' + CAppName;\n{$IFDEF WINDOWS}\n  rsBranch = 'Windows';\n"
                "{$ELSE}\n  rsBranch = 'Unix';\n{$ENDIF}\nimplementation\nend.\n");
    // rsincluded does not appear in the source at all; a newer record still adds it.
    write(record, R"({"version":1,"strings":[
{"hash":1,"name":"strings.rslines","value":"one\r\ntwo"},
{"hash":2,"name":"strings.rsfromother","value":"Welcome to Lexmint"},
{"hash":3,"name":"strings.rsbranch","value":"Unix"},
{"hash":4,"name":"strings.rsincluded","value":"From an include file"}]})");
    const QDateTime now = QDateTime::currentDateTime();
    QFile unitFile(unit), recordFile(record);
    // setFileTime works only on an open file, hence ReadWrite.
    QVERIFY(unitFile.open(QIODevice::ReadWrite) && recordFile.open(QIODevice::ReadWrite));
    QVERIFY(unitFile.setFileTime(now.addSecs(-60), QFileDevice::FileModificationTime));
    // The unit is 60 seconds old. The record is either current or 120 seconds old, so it is either
    // newer or older than the unit.
    QVERIFY(recordFile.setFileTime(now.addSecs(recordIsNewer ? 0 : -120), QFileDevice::FileModificationTime));
    unitFile.close();
    recordFile.close();

    TXGetText engine(QStringLiteral("test"));
    engine.DestinationPath = dir.path();
    engine.AddBaseDirectory(dir.path());
    engine.filemasks.add(QStringLiteral("*.pas"));
    // Keeps the record's "\r\n". The source path turns sLineBreak into "\n" regardless.
    engine.KeepCarriageReturns = true;
    engine.CompilerOutputPath = dir.filePath(QStringLiteral("lib"));
    QStringList warnings;
    engine.OnWarning = [&](TWarningType, const QString &msg, const QString &, const QString &, int) { warnings << msg; };
    QVERIFY(engine.Execute());
    const TXGTDomain *domain = engine.findDomain(QStringLiteral("default"));
    QVERIFY(domain);
    QStringList msgids;
    // order lists the entries in insertion order, so the comparisons also check the order they
    // were recorded in.
    for (const TXGTDomain::Item *item : domain->order)
        msgids << item->entry.MsgId;
    if (recordIsNewer) {
        // The record's values are taken as they stand, CAppName resolved included, in the record's
        // order.
        QCOMPARE(msgids, (QStringList{"one\r\ntwo", "Welcome to Lexmint", "Unix", "From an include file"}));
        QCOMPARE(warnings, QStringList());
        // Both branches of the source refer to the compiled value.
        QCOMPARE(domain->find(QStringLiteral("Unix"))->AutoCommentList.filter(QStringLiteral("#: ")).size(), 2);
    } else {
        // Read from source: CAppName is unknown, so only "Welcome to " is left, and both
        // conditional branches contribute a string.
        QCOMPARE(msgids, (QStringList{"one\ntwo", "Welcome to ", "Windows", "Unix"}));
        QVERIFY2(!warnings.filter(QStringLiteral("is older than the unit")).isEmpty(), qPrintable(warnings.join(u'\n')));
    }
}

QTEST_GUILESS_MAIN(TestXGetText)
#include "tst_xgettext.moc"
