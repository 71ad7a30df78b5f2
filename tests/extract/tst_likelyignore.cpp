// The likely-ignore detector: each rule with the comment it leaves, the two ways of
// applying a property rule to several comment lines, the marker list, and the form
// file read again for the Name of a Params item.

#include "catalog/PoEntry.h"
#include "extract/LikelyIgnore.h"

#include <QTest>

using namespace lexmint;

namespace {

// Rows of paramItemName read the form files params.dfm and params-binary.dfm from this folder,
// reached either through the base list or through an absolute reference.
const QString FixtureDir = QStringLiteral(LEXMINT_TEST_DIR "/likelyignore");

// Only the msgid and the automatic comments are set; rules() adds a user comment itself, to show
// that the detector appends its reason instead of replacing what is there.
TPoEntry entry(const QString &msgid, const QStringList &autoComments = {})
{
    TPoEntry e;
    e.MsgId = msgid;
    e.AutoCommentList = autoComments;
    return e;
}

// One form string: its property path and reference.
QStringList formString(const QString &path, const QString &reference = QStringLiteral("form.dfm:3"))
{
    // The two lines a form string carries: the property path, then its reference. Two results
    // joined give a string met in two places, as in the "font name, twice" row.
    return {QStringLiteral("#. ") + path, QStringLiteral("#: ") + reference};
}

} // namespace

// Three table-driven tests: the whole detector, the property-at-end check, and the Params item
// lookup that reads the form file again.
class TestLikelyIgnore : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void endsWithProperty_data();
    void endsWithProperty();
    void paramItemName_data();
    void paramItemName();
};

// A row whose reason is empty expects LooksLikeText to return true and leave the comments
// untouched; otherwise it expects false and that exact reason.
void TestLikelyIgnore::rules_data()
{
    QTest::addColumn<QString>("msgid");
    QTest::addColumn<QStringList>("comments");
    QTest::addColumn<QStringList>("markers");   // empty: no marker file
    QTest::addColumn<QString>("reason");        // empty: looks like text

    const QStringList none;
    // The comment of a string found in Pascal source; the rows with it show that a form-only rule
    // needs every place to agree, and that for trailing rules the order of the places decides.
    const QString program = QStringLiteral("#. Programmer's name for it: SName");
    QTest::newRow("text") << "Open the file" << none << none << "";
    QTest::newRow("empty msgid") << "" << none << none << "";
    QTest::newRow("letters and digits") << "Button1" << none << none << "Doesn't look like text";
    QTest::newRow("x64") << "x64" << none << none << "Doesn't look like text";
    QTest::newRow("ABC123") << "ABC123" << none << none << "Doesn't look like text";
    QTest::newRow("non-ASCII counts as letters") << QStringLiteral("Gr\u00F6\u00DFe1") << none << none
                                                 << "Doesn't look like text";
    QTest::newRow("a blank makes it text") << "Button 1" << none << none << "";
    QTest::newRow("a separator makes it text") << "v1.2" << none << none << "";
    QTest::newRow("no letters") << "12:30" << none << none << "Doesn't have any letters";
    QTest::newRow("punctuation only") << "----" << none << none << "Doesn't have any letters";

    // Malformed lines such as "NoEquals" and "=Empty" sit among the markers and must not break the
    // detector. "Panel1 Caption" is expected to give the reason from "Pan=TPan", although "Panel=
    // TPanel " would match as well.
    const QStringList markers{QStringLiteral("  Label=TLabel"), QStringLiteral("NoEquals"), QStringLiteral("=Empty"),
                              QStringLiteral("Pan=TPan"), QStringLiteral("Panel= TPanel ")};
    QTest::newRow("unrenamed component") << "Panel1 Caption" << none << markers << "Seems like unrenamed TPan";
    // Lower-case "panel" matches no marker, and "  Label" keeps its leading blanks, so neither row
    // is flagged.
    QTest::newRow("markers compare letter case") << "panel caption" << none << markers << "";
    QTest::newRow("a marker name keeps its blanks") << "Label caption" << none << markers << "";
    QTest::newRow("without a marker file") << "Panel1 Caption" << none << none << "";

    QTest::newRow("font name") << "Tahoma" << formString("Form1.Label1.Font.Name") << none
                               << "Seems like a Font.Name extract";
    QTest::newRow("font name, twice")
        << "Tahoma" << formString("Form1.Label1.Font.Name") + formString("Form1.Font.Name", "b.dfm:4") << none
        << "Seems like a Font.Name extract";
    // Adding a Pascal string to the Font.Name path turns the result back to text.
    QTest::newRow("font name and a Pascal string: all must pass")
        << "Tahoma" << formString("Form1.Label1.Font.Name") + QStringList{program, "#: main.pas:4"} << none << "";

    QTest::newRow("format") << "dd mmm yyyy" << formString("Form1.Field1.DisplayFormat") << none
                            << "Seems like a format string";
    // The same two places in the other order (next row) are not flagged: here the table-name path
    // must be the last one.
    QTest::newRow("trailing: comment, then table name")
        << "CUSTOMER" << QStringList{program, "#: a.pas:1"} + formString("Form1.Table1.TableName") << none
        << "Seems like a Database table name";
    QTest::newRow("trailing: table name, then comment")
        << "CUSTOMER" << formString("Form1.Table1.TableName") + QStringList{program, "#: a.pas:1"} << none << "";
    QTest::newRow("field name") << "CUSTNAME" << formString("Form1.Grid1.Columns.FieldName") << none
                                << "Seems like a Database field name or index field name";
    QTest::newRow("database name") << "DBDEMOS" << formString("Form1.Table1.DatabaseName") << none
                                   << "Seems like a Database field name or index field name";
    QTest::newRow("generator links") << "GEN_ID" << formString("Form1.DS.GeneratorLinks.Strings") << none
                                     << "Seems like a Database field name or index field name";
    QTest::newRow("SQL") << "select name" << formString("Form1.Query1.SQL.Strings") << none << "Seems like a SQL sentence";
    QTest::newRow("file name") << "readme.txt" << formString("Form1.Open1.FileName") << none
                               << "Seems like a path, foldername or filename";
    QTest::newRow("registry path") << "Software\\Lexmint" << formString("Form1.Reg.RegistryPath") << none
                                   << "Seems like a path, foldername or filename";
    QTest::newRow("param values") << "user_name=sysdba" << formString("Form1.DB.Params.Strings") << none
                                  << "Seems like a Default or Param string Value";
    QTest::newRow("column attributes") << "a=b" << formString("Form1.T.ColumnAttributes.Strings") << none
                                       << "Seems like a Column Attribute";
    QTest::newRow("class name") << "TcxLabelProperties" << formString("Form1.Col.PropertiesClassName") << none
                                << "Seems like an Internal ClassName";
    QTest::newRow("value") << "secret" << formString("Form1.Edit1.Password") << none << "Seems like a propertie Value";
    // Four dots in the path followed by Name give the component-name reason.
    QTest::newRow("four stops and NAME") << "Main" << formString("Form1....Name") << none
                                         << "Seems like a component name";
    QTest::newRow("stored procedure") << "GET_ALL" << formString("Form1.Proc1.StoredProcName") << none
                                      << "Seems like a component name";
    // In "Form1.Format.Format" the property first appears in the middle of the path;
    // EndsWithProperty's "first occurrence elsewhere" row shows this counts as no match.
    QTest::newRow("property met earlier in the line") << "dd mmm" << formString("Form1.Format.Format") << none << "";
    // A Name property counts only inside a Params item, which paramItemName checks against a real
    // file.
    QTest::newRow("Name outside a Params item") << "Customer list" << formString("Form1.Label1.Name") << none << "";

    // The rows up to the end bound the mask rule on both sides: "*.txt" and ".ini" are flagged,
    // while "*.c", ".html", "*abc" and ".mp3" are not.
    QTest::newRow("file mask") << "*.txt" << none << none << "Looks like a file extension or file mask";
    QTest::newRow("file extension") << ".ini" << none << none << "Looks like a file extension or file mask";
    QTest::newRow("short mask") << "*.c" << none << none << "";
    QTest::newRow("long extension") << ".html" << none << none << "";
    QTest::newRow("mask without dot") << "*abc" << none << none << "";
    QTest::newRow("extension with a digit") << ".mp3" << none << none << "";
}

void TestLikelyIgnore::rules()
{
    QFETCH(QString, msgid);
    QFETCH(QStringList, comments);
    QFETCH(QStringList, markers);
    QFETCH(QString, reason);
    TPoEntry e = entry(msgid, comments);
    e.UserCommentList = QStringList{QStringLiteral("# kept")};
    // An empty column stands for no marker file at all, passed as nullopt rather than as an empty
    // list.
    const std::optional<QStringList> markerList = markers.isEmpty() ? std::nullopt : std::optional(markers);
    const bool text = LooksLikeText(e, markerList);
    QCOMPARE(text, reason.isEmpty());
    QStringList expected{QStringLiteral("# kept")};
    // The reason follows "#" and two blanks, after the user comment that was already there.
    if (!text)
        expected << QStringLiteral("#  ") + reason;
    QCOMPARE(e.UserCommentList, expected);
    // The automatic comments must come back unchanged, whatever the verdict.
    QCOMPARE(e.AutoCommentList, comments);
}

// The inputs are upper case. A property matches only after a dot and only at the end of the line.
void TestLikelyIgnore::endsWithProperty_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("ends");

    QTest::newRow("at the end") << "CAPTION" << "#. FORM1.CAPTION" << true;
    QTest::newRow("dotted property") << "SQL.STRINGS" << "#. FORM1.QUERY1.SQL.STRINGS" << true;
    QTest::newRow("without the dot") << "NAME" << "#. FORM1.STOREDPROCNAME" << false;
    // FORMAT first occurs in the middle of the line, and that occurrence decides, even though the
    // line also ends with it.
    QTest::newRow("first occurrence elsewhere") << "FORMAT" << "#. FORM1.FORMAT.FORMAT" << false;
    QTest::newRow("not at the end") << "NAME" << "#. FORM1.NAME.X" << false;
}

void TestLikelyIgnore::endsWithProperty()
{
    QFETCH(QString, property);
    QFETCH(QString, line);
    QFETCH(bool, ends);
    QCOMPARE(EndsWithProperty(property, line), ends);
}

// The "/nonexistent" base comes first, so these rows also show that a base not holding the file is
// passed over.
void TestLikelyIgnore::paramItemName_data()
{
    QTest::addColumn<QStringList>("comments");
    QTest::addColumn<QStringList>("bases");
    QTest::addColumn<bool>("param");

    const QStringList bases{QStringLiteral("/nonexistent"), FixtureDir};
    QTest::newRow("Name of a Params item") << formString("DataModule1.Query1.Name", "params.dfm:8") << bases << true;
    QTest::newRow("the same in a binary form")
        << formString("DataModule1.Query1.Name", "params-binary.dfm:8") << bases << true;
    // An absolute reference needs no base directory.
    QTest::newRow("absolute reference")
        << formString("DataModule1.Query1.Name", FixtureDir + "/params.dfm:8") << QStringList() << true;
    QTest::newRow("Name elsewhere") << formString("DataModule1.Label1.Name", "params.dfm:13") << bases << false;
    QTest::newRow("file not below a base directory")
        << formString("DataModule1.Query1.Name", "params.dfm:8") << QStringList{"/nonexistent"} << false;
    // The failing rows break the reference in turn: its line number is not a number, lies past the
    // end of the file, or is missing, or the reference does not directly follow the path.
    QTest::newRow("line number that is no number")
        << formString("DataModule1.Query1.Name", "params.dfm:x8") << bases << false;
    QTest::newRow("line beyond the file") << formString("DataModule1.Query1.Name", "params.dfm:80") << bases << false;
    QTest::newRow("reference without line") << formString("DataModule1.Query1.Name", "params.dfm") << bases << false;
    QTest::newRow("no reference after the comment")
        << QStringList{"#. DataModule1.Query1.Name", "#. another comment", "#: params.dfm:8"} << bases << false;
}

void TestLikelyIgnore::paramItemName()
{
    QFETCH(QStringList, comments);
    QFETCH(QStringList, bases);
    QFETCH(bool, param);
    // Index 0 points at the first automatic comment, where every row puts the property path.
    QCOMPARE(IsParamItemName(entry(QStringLiteral("CUSTNO"), comments), 0, bases), param);
    // Through the detector: the field-name rule.
    TPoEntry e = entry(QStringLiteral("CUSTNO"), comments);
    // Through the detector the same lookup decides the verdict: a Params item Name counts as not
    // text, and any other Name stays text.
    QCOMPARE(LooksLikeText(e, std::nullopt, bases), !param);
}

QTEST_GUILESS_MAIN(TestLikelyIgnore)
#include "tst_likelyignore.moc"
