// The exclusion rules: how each test matches, which rules are refused and why, and the
// reading of the exclusion file (sections, line numbers, encodings).

#include "extract/XExcludes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lexmint;

namespace {

// Creates an empty file, making any missing parent directories first. The rules check only that a
// path exists, so no contents are needed. A failed QVERIFY returns from this helper only; the
// failure is still recorded.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// One report from ReadExcludeRules: the message, the offending line as read, and its line number
// counted from 1.
struct Warning {
    QString message;
    QString line;
    int lineNumber;
};

// Collects every warning in the order it was reported. The rules that are accepted end up in ex as
// a side effect.
QList<Warning> read(TXExcludes &ex, const QByteArray &contents)
{
    QList<Warning> warnings;
    ReadExcludeRules(ex, contents, [&](const QString &m, const QString &l, int n) { warnings.append({m, l, n}); });
    return warnings;
}

} // namespace

// Each slot builds its own TXExcludes. Only the fixture tree made in initTestCase is shared
// between slots.
class TestXExcludes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void formClasses_data();
    void formClasses();
    void formInstances_data();
    void formInstances();
    void classProperties();
    void directoriesAndFiles();
    void refusedRules_data();
    void refusedRules();
    void fileSectionsAndLineNumbers();
    void fileEncoding_data();
    void fileEncoding();
    void clearForgetsEverything();

private:
    // Holds the fixture files and is removed together with the test object.
    QTemporaryDir m_dir;
    // The fixture path with a trailing '/', so relative names can be appended directly. The
    // expected refusal messages contain it in that form.
    QString m_base;
};

// main.pas and main.dfm serve the "main.*" stem. lib and library show that directories match by
// prefix. Other.PAS checks letter case.
void TestXExcludes::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_base = m_dir.path() + u'/';
    for (const char *name : {"main.pas", "main.dfm", "forms/form.dfm", "lib/a.pas", "library/b.pas", "Other.PAS"})
        touch(m_base + QLatin1String(name));
}

// Exclusion is a case-insensitive prefix match with or without a star. FormClassHasWildcard is
// true only when the rule ends in '*' and the class equals the stem exactly, including case. So
// "TFrame*" against "tframe" excludes the class but reports no wildcard.
void TestXExcludes::formClasses_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("excluded");
    QTest::addColumn<bool>("wildcard");

    QTest::newRow("same class") << "TFrame" << "TFrame" << true << false;
    QTest::newRow("class beginning with the rule") << "TFrame" << "TFrameBase" << true << false;
    // The class name is trimmed before comparing, so " TFRAME " matches the rule "tframe".
    QTest::newRow("letter case does not count") << "tframe" << " TFRAME " << true << false;
    QTest::newRow("other class") << "TFrame" << "TForm" << false << false;
    QTest::newRow("shorter class") << "TFrame" << "TFram" << false << false;
    QTest::newRow("star: same class, nested objects too") << "TFrame*" << "TFrame" << true << true;
    QTest::newRow("star: longer class, not its nested objects") << "TFrame*" << "TFrameBase" << true << false;
    QTest::newRow("star: the nesting test counts letter case") << "TFrame*" << "tframe" << true << false;
    // An empty class is never excluded, even though every rule starts with the empty string.
    QTest::newRow("empty class") << "TFrame" << "" << false << false;
}

void TestXExcludes::formClasses()
{
    QFETCH(QString, rule);
    QFETCH(QString, cls);
    QFETCH(bool, excluded);
    QFETCH(bool, wildcard);
    TXExcludes ex;
    // Class rules touch no files, so no base directory is needed.
    QVERIFY(ex.AddFormClass(rule));
    QCOMPARE(ex.ExcludeFormClass(cls), excluded);
    QCOMPARE(ex.FormClassHasWildcard(cls), wildcard);
}

// A rule is "file:instance", relative to the base directory, and backslashes count as separators.
// The instance must equal the whole name, ignoring case. Blanks after the colon are kept, so "
// Panel1" does not match "Panel1".
void TestXExcludes::formInstances_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("instance");
    QTest::addColumn<bool>("excluded");

    QTest::newRow("file and instance") << "forms/form.dfm:Panel1" << "forms/form.dfm" << "Panel1" << true;
    QTest::newRow("backslashes in the rule") << "forms\\form.dfm:Panel1" << "forms/form.dfm" << "Panel1" << true;
    QTest::newRow("letter case does not count") << "forms/form.dfm:panel1" << "forms/FORM.DFM" << "PANEL1" << true;
    QTest::newRow("other instance") << "forms/form.dfm:Panel1" << "forms/form.dfm" << "Panel2" << false;
    QTest::newRow("instance that ends the rule's name") << "forms/form.dfm:MyPanel1" << "forms/form.dfm" << "Panel1" << false;
    QTest::newRow("other file") << "forms/form.dfm:Panel1" << "main.dfm" << "Panel1" << false;
    QTest::newRow("blank after the colon") << "forms/form.dfm: Panel1" << "forms/form.dfm" << "Panel1" << false;
    // As these two rows expect, a one-letter instance is not excluded while a two-letter one is.
    QTest::newRow("one-letter instance") << "forms/form.dfm:X" << "forms/form.dfm" << "X" << false;
    QTest::newRow("two-letter instance") << "forms/form.dfm:XY" << "forms/form.dfm" << "XY" << true;
    QTest::newRow("empty instance") << "forms/form.dfm:Panel1" << "forms/form.dfm" << "" << false;
}

void TestXExcludes::formInstances()
{
    QFETCH(QString, rule);
    QFETCH(QString, file);
    QFETCH(QString, instance);
    QFETCH(bool, excluded);
    TXExcludes ex;
    // The base directory must be set before adding the rule, because the rule's form file is
    // resolved and must exist; see "instance of a missing form".
    ex.SetBaseDirectory(m_base);
    QVERIFY2(ex.AddFormInstance(rule), qPrintable(ex.LastErrorMsg()));
    QCOMPARE(ex.ExcludeFormInstance(m_base + file, instance), excluded);
}

// A rule is split at its first dot. " TLabel . Font.Name " gives the class "TLabel" and the
// property "Font.Name", each trimmed. Class and property then match whole, ignoring case.
void TestXExcludes::classProperties()
{
    TXExcludes ex;
    QVERIFY(ex.AddFormClassProperty(QStringLiteral("TButton.Hint")));
    QVERIFY(ex.AddFormClassProperty(QStringLiteral(" TLabel . Font.Name ")));
    QVERIFY(ex.AddFormClassProperty(QStringLiteral("tlabel.Caption")));
    QVERIFY(ex.ExcludeFormClassProperty(QStringLiteral("TButton"), QStringLiteral("Hint")));
    QVERIFY(ex.ExcludeFormClassProperty(QStringLiteral("tbutton"), QStringLiteral("HINT")));
    QVERIFY(ex.ExcludeFormClassProperty(QStringLiteral("TLabel"), QStringLiteral("Font.Name")));
    QVERIFY(ex.ExcludeFormClassProperty(QStringLiteral("TLabel"), QStringLiteral("Caption")));
    // Exactly the class: a derived class under another name keeps its strings.
    QVERIFY(!ex.ExcludeFormClassProperty(QStringLiteral("TBitBtn"), QStringLiteral("Hint")));
    // Caption was added for TLabel only, not for TButton.
    QVERIFY(!ex.ExcludeFormClassProperty(QStringLiteral("TButton"), QStringLiteral("Caption")));
    // "Font" is only a prefix of the rule's "Font.Name", so it is not excluded.
    QVERIFY(!ex.ExcludeFormClassProperty(QStringLiteral("TLabel"), QStringLiteral("Font")));
}

void TestXExcludes::directoriesAndFiles()
{
    TXExcludes ex;
    ex.SetBaseDirectory(m_base);
    // A trailing backslash is accepted. The rule is resolved against the base directory and a path
    // is covered when it begins with the rule's path. The separator evidently is not kept, since
    // "library/" matches too.
    QVERIFY(ex.AddDirectory(QStringLiteral("lib\\")));
    QVERIFY(ex.ExcludeDirectory(m_base + QStringLiteral("lib/")));
    QVERIFY(ex.ExcludeDirectory(m_base + QStringLiteral("lib/deeper")));
    // Leading characters only: the sibling library is covered too.
    QVERIFY(ex.ExcludeDirectory(m_base + QStringLiteral("library/")));
    // Letter case counts for directories, unlike for form files.
    QVERIFY(!ex.ExcludeDirectory(m_base + QStringLiteral("LIB/")));
    QVERIFY(!ex.ExcludeDirectory(m_base + QStringLiteral("forms/")));

    // A name ending in ".*" takes the files of that name that exist, and says nothing.
    QVERIFY(ex.AddFormFile(QStringLiteral("main.*")));
    QVERIFY(ex.AddFormFile(QStringLiteral("Other.PAS")));
    // Three files: main.pas and main.dfm from the stem, plus Other.PAS. main.inc was never
    // created, so the stem cannot add it.
    QCOMPARE(ex.files().size(), 3);
    QVERIFY(ex.ExcludeFormFile(m_base + QStringLiteral("main.pas")));
    // Form files are compared ignoring letter case.
    QVERIFY(ex.ExcludeFormFile(m_base + QStringLiteral("MAIN.DFM")));
    QVERIFY(ex.ExcludeFormFile(m_base + QStringLiteral("other.pas")));
    QVERIFY(!ex.ExcludeFormFile(m_base + QStringLiteral("main.inc")));

    // Without a base directory nothing resolves, and nothing is taken.
    TXExcludes none;
    QVERIFY(none.AddDirectory(QStringLiteral("lib")));
    QVERIFY(none.AddFormFile(QStringLiteral("nothing.pas")));
    // The Add calls still return true, so an unresolved rule is dropped quietly rather than
    // refused.
    QVERIFY(none.directories().isEmpty() && none.files().isEmpty());
}

void TestXExcludes::refusedRules_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("message");   // <BASE> stands for the base directory

    // The expected messages show the rule resolved against the base directory.
    QTest::newRow("missing directory") << "dir" << "missing" << "Directory <BASE>missing doesn't exist";
    // The path is normalised before the existence check, so "sub/../gone.pas" is reported as
    // "gone.pas".
    QTest::newRow("missing file") << "file" << "sub/../gone.pas" << "File <BASE>gone.pas doesn't exist";
    QTest::newRow("no file for a stem") << "file" << "nothing.*" << "No file found for \"nothing.*\"";
    // A dot marks a property. So a dotted class rule is refused, and a property rule without a dot
    // is refused as a class.
    QTest::newRow("property in the class section")
        << "class" << "TShape.Brush" << "Wrong section: TShape.Brush is a property name and not a class";
    QTest::newRow("class in the property section")
        << "property" << "TEdit" << "Wrong section: TEdit seems to be a class and not a property name";
    QTest::newRow("instance without colon") << "instance" << "form.dfm" << "Wrong syntax: No \":\" found in form.dfm";
    QTest::newRow("instance with colon at the end")
        << "instance" << "forms/form.dfm:" << "Wrong syntax: \":\" is at the end of the line of forms/form.dfm:";
    QTest::newRow("instance of a missing form")
        << "instance" << "none.dfm:Panel1" << "File \"<BASE>none.dfm\" doesn't exist";
}

void TestXExcludes::refusedRules()
{
    QFETCH(QString, section);
    QFETCH(QString, rule);
    QFETCH(QString, message);
    TXExcludes ex;
    ex.SetBaseDirectory(m_base);
    // Any section name not listed goes to AddFormInstance.
    bool taken = true;
    if (section == u"dir")
        taken = ex.AddDirectory(rule);
    else if (section == u"file")
        taken = ex.AddFormFile(rule);
    else if (section == u"class")
        taken = ex.AddFormClass(rule);
    else if (section == u"property")
        taken = ex.AddFormClassProperty(rule);
    else
        taken = ex.AddFormInstance(rule);
    QVERIFY(!taken);
    QCOMPARE(ex.LastErrorMsg(), QString(message).replace(QStringLiteral("<BASE>"), m_base));
    // A refused rule leaves every list empty, even when part of it had resolved.
    QVERIFY(ex.formClasses().isEmpty() && ex.formInstances().isEmpty() && ex.files().isEmpty()
            && ex.directories().isEmpty());
}

void TestXExcludes::fileSectionsAndLineNumbers()
{
    TXExcludes ex;
    ex.SetBaseDirectory(m_base);
    // Lines end at CRLF, LF or a lone CR, and each ending counts one line. The comment and the
    // rule before the first section cause no warning. Section names ignore case, and rules are
    // trimmed.
    const QList<Warning> warnings = read(ex, "# comment\r\n"
                                             "TBefore\r\n"                       // 2: before any section: ignored
                                             "[Exclude-Form-Class]\r\n"
                                             "  TFrame*  \rTLoneCr\n"           // 4 and 5: a lone CR ends a line too
                                             "[TBroken\n"                        // 6: warned, then taken as a class
                                             "[nonsense]\n"                      // 7
                                             "TIgnored\n"
                                             "[]\n"                              // 9
                                             "[exclude-form-class-property]\n"
                                             "TEdit\n");                         // 11
    // The expected order is not the reading order: "[TBroken" was read last yet comes first, so
    // the list evidently comes back sorted without regard to case.
    QCOMPARE(ex.formClasses(),
             (QStringList{QStringLiteral("[TBroken"), QStringLiteral("TFrame*"), QStringLiteral("TLoneCr")}));
    // A line starting with '[' but lacking ']' is warned about and then kept as a rule of the
    // current section. Unknown sections, including "[]", are warned about and their lines dropped,
    // so TIgnored is absent. A refusal from an Add call comes back with "Line N: " in front.
    QCOMPARE(warnings.size(), 4);
    QCOMPARE(warnings[0].message, QStringLiteral("Line 6: Looks like a section but has no closing square brackets"));
    QCOMPARE(warnings[0].line, QStringLiteral("[TBroken"));
    QCOMPARE(warnings[0].lineNumber, 6);
    QCOMPARE(warnings[1].message, QStringLiteral("Line 7: Unknown section"));
    QCOMPARE(warnings[2].message, QStringLiteral("Line 9: Unknown section"));
    QCOMPARE(warnings[3].message, QStringLiteral("Line 11: Wrong section: TEdit seems to be a class and not a property name"));
    QCOMPARE(warnings[3].lineNumber, 11);
}

void TestXExcludes::fileEncoding_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("cls");

    // Without a byte-order mark the bytes are read in a single-byte code page; with the UTF-8 mark
    // they are read as UTF-8. Both rows must yield the same class name.
    QTest::newRow("ANSI code page") << QByteArray("[exclude-form-class]\nTCaf\xE9\n") << QStringLiteral("TCaf\u00E9");
    QTest::newRow("UTF-8 with byte-order mark")
        << QByteArray("\xEF\xBB\xBF[exclude-form-class]\nTCaf\xC3\xA9\n") << QStringLiteral("TCaf\u00E9");
}

void TestXExcludes::fileEncoding()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, cls);
    TXExcludes ex;
    // No warnings also shows the mark is stripped; otherwise the section header would not be
    // recognised.
    QVERIFY(read(ex, contents).isEmpty());
    QCOMPARE(ex.formClasses(), QStringList{cls});
}

void TestXExcludes::clearForgetsEverything()
{
    TXExcludes ex;
    ex.SetBaseDirectory(m_base);
    // Every section kind is filled. The second "[exclude-dir]" reopens that section, and its
    // missing directory is refused, which leaves an error message behind.
    read(ex, "[exclude-dir]\nlib\n[exclude-file]\nmain.pas\n[exclude-form-class]\nTFrame\n"
             "[exclude-form-class-property]\nTButton.Hint\n[exclude-form-instance]\nforms/form.dfm:Panel1\n"
             "[exclude-dir]\nnothing-there\n");
    // Proves the rules were taken before Clear.
    QVERIFY(ex.ExcludeFormClassProperty(QStringLiteral("TButton"), QStringLiteral("Hint")));
    QVERIFY(!ex.LastErrorMsg().isEmpty());
    ex.Clear();
    // Clear also resets the base directory and the last error, not only the rule lists.
    QVERIFY(ex.BaseDirectory().isEmpty() && ex.LastErrorMsg().isEmpty());
    QVERIFY(!ex.ExcludeDirectory(m_base + QStringLiteral("lib")));
    QVERIFY(!ex.ExcludeFormFile(m_base + QStringLiteral("main.pas")));
    QVERIFY(!ex.ExcludeFormClass(QStringLiteral("TFrame")));
    QVERIFY(!ex.ExcludeFormClassProperty(QStringLiteral("TButton"), QStringLiteral("Hint")));
    QVERIFY(!ex.ExcludeFormInstance(m_base + QStringLiteral("forms/form.dfm"), QStringLiteral("Panel1")));
}

QTEST_GUILESS_MAIN(TestXExcludes)
#include "tst_xexcludes.moc"
