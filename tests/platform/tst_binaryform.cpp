// The binary form converter: every value kind, both designers' layouts, the resource
// wrapper, the choice of code page for 8-bit strings, and malformed data.

#include "platform/BinaryForm.h"

#include <QtEndian>
#include <QTest>
#include <cstring>

using namespace lexmint;

namespace {

// Builds object streams byte by byte.
struct Bin {
    // The bytes built so far. Every method appends and returns *this, so calls chain in stream
    // order.
    QByteArray d;

    Bin &u8(int v) { d.append(char(v)); return *this; }
    // Appends v in little-endian order whatever the host's order is. For example, le<quint16>(10)
    // appends 0x0A then 0x00.
    template <typename T>
    Bin &le(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian(v, b);
        d.append(b, sizeof(T));
        return *this;
    }
    Bin &bytes(const QByteArray &b) { d.append(b); return *this; }
    // One length byte and then the bytes: "TForm1" becomes 0x06 followed by six letters.
    Bin &name(const QByteArray &s) { return u8(int(s.size())).bytes(s); }

    // The four-byte signature that every object stream begins with.
    Bin &sig() { return bytes("TPF0"); }
    // Object header: class and name (no prefix).
    Bin &obj(const QByteArray &cls, const QByteArray &n) { return name(cls).name(n); }
    // A zero byte ends a property list, a child list, a list value, a set or a collection.
    Bin &end() { return u8(0); }

    // Values (type byte and data).
    Bin &str(const QByteArray &s) { return u8(6).name(s); }
    // Type byte 12 with a 32-bit byte count. The other long strings below use the same length
    // layout.
    Bin &lstr(const QByteArray &s) { return u8(12).le<quint32>(quint32(s.size())).bytes(s); }
    Bin &wstr(const QString &s)
    {
        // The count is in UTF-16 units, so a character outside the basic plane counts as two, each
        // written as a 16-bit value.
        u8(18).le<quint32>(quint32(s.size()));
        for (const QChar c : s)
            le<quint16>(c.unicode());
        return *this;
    }
    Bin &utf8(const QByteArray &s) { return u8(20).le<quint32>(quint32(s.size())).bytes(s); }
    // Type byte 2 followed by one signed byte.
    Bin &i8(qint8 v) { return u8(2).le<qint8>(v); }
    Bin &ident(const QByteArray &s) { return u8(7).name(s); }
    // Only the property's name; the value written next completes the property.
    Bin &prop(const QByteArray &n) { return name(n); }

    // A root form TForm1 "Form1" around the given properties, no children.
    static QByteArray form(const Bin &props)
    {
        Bin b;
        // The first end closes the root's property list, the second its empty child list.
        b.sig().obj("TForm1", "Form1").bytes(props.d).end().end();
        return b.d;
    }
};

// An 80-bit value as a 64-bit mantissa followed by a 16-bit sign-and-exponent word, both
// little-endian.
QByteArray extended(quint64 mantissa, quint16 signExponent)
{
    Bin b;
    b.le<quint64>(mantissa).le<quint16>(signExponent);
    return b.d;
}

QByteArray doubleBytes(double v)
{
    quint64 bits;
    // Copies the bit pattern of v so it can be written little-endian like an integer. floatBytes
    // does the same with 32 bits.
    std::memcpy(&bits, &v, sizeof bits);
    Bin b;
    b.le<quint64>(bits);
    return b.d;
}

QByteArray floatBytes(float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    Bin b;
    b.le<quint32>(bits);
    return b.d;
}

// The form resource around an object stream, as the designer stores it. The name is a
// text (ended by a zero byte here) or 0xFF and a number.
QByteArray resource(const QByteArray &stream, const QByteArray &resName = QByteArray("TFORM1\0", 7))
{
    Bin b;
    // 0xFF, a 16-bit type of 10, the name, a 16-bit word, the 32-bit stream size, then the stream.
    // With the default seven-byte name, the stream starts at byte 16, an offset the malformed rows
    // rely on.
    b.u8(0xFF).le<quint16>(10).bytes(resName).le<quint16>(0x1030).le<quint32>(quint32(stream.size())).bytes(stream);
    return b.d;
}

// The text of the root form around the given property lines.
QString text(const char *body)
{
    return QStringLiteral("object Form1: TForm1\n") + QString::fromUtf8(body) + QStringLiteral("end\n");
}

BinaryFormOptions style(FormTextStyle s, bool utf8WhenValid = false)
{
    BinaryFormOptions o;
    o.style = s;
    o.codePage = 1252;
    o.utf8WhenValid = utf8WhenValid;
    return o;
}

// One form holding every value kind, for the truncation test.
QByteArray everyKind()
{
    // Every value kind from the convert rows, plus an inherited child. Cutting the data at any
    // byte therefore stops inside some value or header.
    Bin p;
    p.prop("A").i8(-5);
    p.prop("B").u8(3).le<qint16>(-300);
    p.prop("C").u8(4).le<qint32>(70000);
    p.prop("D").u8(19).le<qint64>(-5000000000LL);
    p.prop("E").u8(5).bytes(extended(0xC000000000000000ULL, 0x3FFF));
    p.prop("F").u8(15).bytes(floatBytes(2.5f));
    p.prop("G").u8(16).le<qint64>(32500);
    p.prop("H").u8(17).bytes(doubleBytes(4));
    p.prop("I").str("It's").prop("J").lstr("long").prop("K").wstr(QStringLiteral("w")).prop("L").utf8("u");
    p.prop("M").ident("alClient").prop("N").u8(8).prop("O").u8(9).prop("P").u8(13);
    p.prop("Q").u8(11).name("akTop").name("akLeft").end();
    p.prop("R").u8(1).str("a").i8(1).end();
    p.prop("S").u8(10).le<quint32>(3).bytes("\x01\x02\xFF");
    p.prop("T").u8(14).u8(1).prop("Caption").str("x").end().i8(3).u8(1).end().end();
    Bin b;
    b.sig().obj("TForm1", "Form1").bytes(p.d).end();
    // 0xF3 and then an integer value before the class and name give "inherited Button1: TButton
    // [2]", as the objects rows show.
    b.u8(0xF3).i8(2).obj("TButton", "Button1").end().end();   // inherited, child position 2
    b.end();
    return b.d;
}

} // namespace

class TestBinaryForm : public QObject {
    Q_OBJECT
private slots:
    void convert_data();
    void convert();
    void codePageOfStrings_data();
    void codePageOfStrings();
    void malformed_data();
    void malformed();
    void everyTruncationIsAnError();
    void recognisesBinaryForms();
};

void TestBinaryForm::convert_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("expected");
    // Passed as int because the test data column is declared int.
    const int D = int(FormTextStyle::Delphi), L = int(FormTextStyle::Lazarus);

    {
        Bin p;
        p.prop("Caption").str("Hi");
        const QString t = text("  Caption = 'Hi'\n");
        QTest::newRow("string") << Bin::form(p) << D << t;
        // The same text is expected whether the stream stands alone or is wrapped in a resource.
        QTest::newRow("resource, named") << resource(Bin::form(p)) << D << t;
        Bin numbered;
        // 0xFF and a 16-bit number take the place of a text name.
        numbered.u8(0xFF).le<quint16>(1);
        QTest::newRow("resource, numbered name") << resource(Bin::form(p), numbered.d) << L << t;
    }
    {
        Bin p;
        p.prop("A").i8(-5).prop("B").u8(3).le<qint16>(-300).prop("C").u8(4).le<qint32>(70000);
        p.prop("D").u8(19).le<qint64>(-5000000000LL);
        QTest::newRow("integers") << Bin::form(p) << D
                                  << text("  A = -5\n  B = -300\n  C = 70000\n  D = -5000000000\n");
    }
    {
        Bin p;
        p.prop("A").u8(5).bytes(extended(0xC000000000000000ULL, 0x3FFF));   // 1.5
        p.prop("B").u8(5).bytes(extended(0xCCCCCCCCCCCCCCCDULL, 0xBFFB));   // -0.1
        p.prop("C").u8(15).bytes(floatBytes(2.5f));
        // Type 16 stores a 64-bit integer scaled by 10000: 32500 prints as 3.25c and -10000 as
        // -1c. The suffixes s, c and d mark the three stored sizes.
        p.prop("D").u8(16).le<qint64>(32500);
        p.prop("E").u8(16).le<qint64>(-10000);
        p.prop("F").u8(17).bytes(doubleBytes(45000.25));
        p.prop("G").u8(5).bytes(extended(0x8000000000000000ULL, 0x7FFF));   // infinity
        const QString common = QStringLiteral(
            "  A = 1.5\n  B = -0.1\n  C = 2.5s\n  D = 3.25c\n  E = -1c\n  F = 45000.25d\n  G = +Inf\n");
        QTest::newRow("floats") << Bin::form(p) << D << text(common.toUtf8().constData());
        Bin d;
        // In a Delphi stream, type 21 is a double. In the Lazarus row, 21 is instead a wide string
        // of two UTF-16 units, and 22 a 64-bit unsigned value printed as all bits set.
        d.prop("H").u8(21).bytes(doubleBytes(1e308));
        QTest::newRow("double in a Delphi stream") << Bin::form(d) << D << text("  H = 1E308\n");
        Bin u;
        u.prop("H").u8(21).le<quint32>(2).le<quint16>(0x44F).le<quint16>(u'!').prop("Q").u8(22).le<quint64>(~0ULL);
        QTest::newRow("unicode string and qword in a Lazarus stream")
            << Bin::form(u) << L << text("  H = '\xD1\x8F!'\n  Q = 18446744073709551615\n");
    }
    {
        Bin p;
        // Quotes are doubled. CR, LF, tab and 127 leave the quoted run as #codes, and an empty
        // string prints as ''.
        p.prop("A").str("It's\r\nok").prop("B").str("").prop("C").lstr("long").prop("D").str("\x7F" "a\t");
        QTest::newRow("quotes and control characters")
            << Bin::form(p) << D << text("  A = 'It''s'#13#10'ok'\n  B = ''\n  C = 'long'\n  D = #127'a'#9\n");
    }
    {
        Bin p;
        p.prop("A").wstr(QStringLiteral("\u041F\u0440\u0438")).prop("B").utf8("\xC3\xA9\xE2\x82\xAC");
        // In Delphi style, characters outside code page 1252 become #codes, and the emoji becomes
        // two codes, one per UTF-16 unit. Lazarus writes them as UTF-8. A lone surrogate such as
        // 0xD800 stays a code in both styles.
        p.prop("C").wstr(QString(QChar(0xD800)) + u'x').prop("D").wstr(QStringLiteral("\U0001F600"));
        QTest::newRow("wide strings, outside the code page as codes")
            << Bin::form(p) << D << text("  A = #1055#1088#1080\n  B = '\xC3\xA9\xE2\x82\xAC'\n  C = #55296'x'\n  D = #55357#56832\n");
        QTest::newRow("wide strings, Lazarus writes them as they are")
            << Bin::form(p) << L
            << text("  A = '\xD0\x9F\xD1\x80\xD0\xB8'\n  B = '\xC3\xA9\xE2\x82\xAC'\n  C = #55296'x'\n  D = '\xF0\x9F\x98\x80'\n");
    }
    {
        Bin p;
        // Type bytes 8, 9, 13 and 0 print as False, True, nil and Null. A set (11) lists names
        // until an empty one, so an immediate end gives [].
        p.prop("A").ident("alClient").prop("B").u8(8).prop("C").u8(9).prop("D").u8(13).prop("E").u8(0);
        p.prop("F").u8(11).name("akTop").name("akLeft").end().prop("G").u8(11).end();
        QTest::newRow("identifiers and sets")
            << Bin::form(p) << D
            << text("  A = alClient\n  B = False\n  C = True\n  D = nil\n  E = Null\n  F = [akTop, akLeft]\n  G = []\n");
    }
    {
        Bin p;
        p.prop("Items.Strings").u8(1).str("a").str("b").end().prop("E").u8(1).end();
        // A nested list. Delphi closes each list on its last item's line, while Lazarus puts the
        // closing parenthesis on its own line.
        p.prop("N").u8(1).i8(1).u8(1).str("x").end().end();
        QTest::newRow("lists, Delphi")
            << Bin::form(p) << D
            << text("  Items.Strings = (\n    'a'\n    'b')\n  E = ()\n  N = (\n    1\n    (\n      'x'))\n");
        QTest::newRow("lists, Lazarus")
            << Bin::form(p) << L
            << text("  Items.Strings = (\n    'a'\n    'b'\n  )\n  E = ()\n  N = (\n    1\n    (\n      'x'\n    )\n  )\n");
    }
    {
        Bin p;
        p.prop("Columns").u8(14);
        // Each item is a list of properties. An integer written before it, such as i8(3), becomes
        // "item [3]".
        p.u8(1).prop("Caption").str("Size").prop("Width").i8(50).end();
        p.i8(3).u8(1).prop("Sub").u8(14).u8(1).prop("Caption").str("In").end().end().end();
        p.end();
        p.prop("Empty").u8(14).end();
        QTest::newRow("collections")
            << Bin::form(p) << D
            << text("  Columns = <\n"
                         "    item\n      Caption = 'Size'\n      Width = 50\n    end\n"
                         "    item [3]\n      Sub = <\n        item\n          Caption = 'In'\n        end>\n    end>\n"
                         "  Empty = <>\n");
    }
    {
        Bin p;
        QByteArray blob;
        // 34 bytes of i*7. The first 32 fill one line of 64 hex digits; the last two, 224 and 231,
        // follow as E0E7 on the next line.
        for (int i = 0; i < 34; ++i)
            blob.append(char(i * 7));
        p.prop("Data").u8(10).le<quint32>(quint32(blob.size())).bytes(blob).prop("None").u8(10).le<quint32>(0);
        const char *hex = "    00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9\n    E0E7";
        QTest::newRow("binary, Delphi") << Bin::form(p) << D
                                        << text((QByteArray("  Data = {\n") + hex + "}\n  None = {}\n").constData());
        QTest::newRow("binary, Lazarus")
            << Bin::form(p) << L << text((QByteArray("  Data = {\n") + hex + "\n  }\n  None = {}\n").constData());
    }
    {
        Bin b;
        b.sig().obj("TForm1", "Form1").end();
        // 0xF3 marks an inherited child with a position, and 0xF4 an inline one. An object with an
        // empty name prints as "object TLabel". Lazarus drops the space before [2].
        b.u8(0xF3).i8(2).obj("TButton", "Button1").prop("Caption").str("OK").end().end();
        b.u8(0xF4).obj("TFrame1", "Frame1").end().obj("TLabel", "").end().end().end();
        b.obj("TPanel", "Panel1").end().obj("TEdit", "Edit1").end().end().end();
        b.end();
        QTest::newRow("objects, Delphi") << b.d << D
                                         << QStringLiteral("object Form1: TForm1\n"
                                                           "  inherited Button1: TButton [2]\n    Caption = 'OK'\n  end\n"
                                                           "  inline Frame1: TFrame1\n    object TLabel\n    end\n  end\n"
                                                           "  object Panel1: TPanel\n    object Edit1: TEdit\n    end\n  end\n"
                                                           "end\n");
        QTest::newRow("objects, Lazarus") << b.d << L
                                          << QStringLiteral("object Form1: TForm1\n"
                                                            "  inherited Button1: TButton[2]\n    Caption = 'OK'\n  end\n"
                                                            "  inline Frame1: TFrame1\n    object TLabel\n    end\n  end\n"
                                                            "  object Panel1: TPanel\n    object Edit1: TEdit\n    end\n  end\n"
                                                            "end\n");
    }
    {
        // 64 a's, a quote and 10 b's. Delphi splits the literal after the 64 a's into two parts
        // joined by +, the doubled quote opening the second part. Lazarus keeps one line.
        const QByteArray long1 = QByteArray(64, 'a') + "'" + QByteArray(10, 'b');
        Bin p;
        p.prop("Caption").str(long1).prop("Lines.Strings").u8(1).str(long1).end();
        QTest::newRow("long strings, Delphi")
            << Bin::form(p) << D
            << text("  Caption = \n    'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' +\n    '''bbbbbbbbbb'\n"
                         "  Lines.Strings = (\n    \n      'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' +\n"
                         "      '''bbbbbbbbbb')\n");
        QTest::newRow("long strings, Lazarus")
            << Bin::form(p) << L
            << text("  Caption = 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa''bbbbbbbbbb'\n"
                         "  Lines.Strings = (\n    'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa''bbbbbbbbbb'\n  )\n");
    }
}

void TestBinaryForm::convert()
{
    QFETCH(QByteArray, data);
    QFETCH(int, style);
    QFETCH(QString, expected);
    QCOMPARE(BinaryFormToText(data, ::style(FormTextStyle(style))), expected);
}

void TestBinaryForm::codePageOfStrings_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("utf8WhenValid");
    QTest::addColumn<QString>("expected");

    Bin utf8;
    utf8.prop("A").str("Espa\xC3\xB1ol").prop("B").lstr("\xE2\x82\xAC");
    Bin mixed = utf8;
    mixed.prop("C").str("caf\xE9");
    QTest::newRow("all valid UTF-8, Lazarus") << Bin::form(utf8) << true
                                              << text("  A = 'Espa\xC3\xB1ol'\n  B = '\xE2\x82\xAC'\n");
    // The lone 0xE9 in C is not UTF-8, so every string goes through code page 1252. The two bytes
    // of ñ then become two characters each, and the euro sign's three bytes become three.
    QTest::newRow("one not UTF-8: all in the code page")
        << Bin::form(mixed) << true
        << text("  A = 'Espa\xC3\x83\xC2\xB1ol'\n  B = '\xC3\xA2\xE2\x80\x9A\xC2\xAC'\n  C = 'caf\xC3\xA9'\n");
    QTest::newRow("Delphi: the code page") << Bin::form(utf8) << false
                                           << text("  A = 'Espa\xC3\x83\xC2\xB1ol'\n  B = '\xC3\xA2\xE2\x80\x9A\xC2\xAC'\n");
}

void TestBinaryForm::codePageOfStrings()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, utf8WhenValid);
    QFETCH(QString, expected);
    // The Lazarus style is paired with reading UTF-8. The Delphi row never reads strings as UTF-8,
    // even when they are valid.
    const FormTextStyle s = utf8WhenValid ? FormTextStyle::Lazarus : FormTextStyle::Delphi;
    QCOMPARE(BinaryFormToText(data, style(s, utf8WhenValid)), expected);
}

void TestBinaryForm::malformed_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("lazarusToo");   // the data is just as wrong in a Lazarus stream

    QTest::newRow("signature cut short") << QByteArray("TPF") << "at byte 0: the data ends too early" << true;
    QTest::newRow("wrong signature") << QByteArray("TPF1\x06TForm1\x00\x00\x00", 14) << "at byte 0: the signature TPF0 is missing" << true;
    {
        Bin p;
        p.prop("A").u8(99);
        // The four signature bytes, the two seven- and six-byte headers and the two bytes of "A"
        // put the value's type byte at byte 19.
        QTest::newRow("unknown value type") << Bin::form(p) << "at byte 19: unknown value type 99" << true;
        Bin q;
        q.prop("A").u8(22).le<quint64>(1);
        QTest::newRow("qword in a Delphi stream") << Bin::form(q) << "unknown value type 22" << false;
    }
    {
        Bin p;
        // The length occupies bytes 20 to 23, so the text would start at byte 24, where far too
        // few bytes follow.
        p.prop("A").u8(12).le<quint32>(0xFFFFFFFF).bytes("abc");
        QTest::newRow("string longer than the data") << Bin::form(p) << "at byte 24: the data ends too early" << true;
        Bin w;
        w.prop("A").u8(18).le<quint32>(0x80000000).bytes("abcd");
        QTest::newRow("wide string longer than the data") << Bin::form(w) << "the data ends too early" << true;
        Bin b;
        b.prop("A").u8(10).le<quint32>(5).bytes("ab");
        QTest::newRow("binary longer than the data") << Bin::form(b) << "the data ends too early" << true;
        Bin u;
        // C3 begins a two-byte sequence, but "(" is no continuation byte.
        u.prop("A").utf8("\xC3(");
        QTest::newRow("UTF-8 string that is not UTF-8") << Bin::form(u) << "a UTF-8 string value is not valid UTF-8" << true;
    }
    {
        Bin p;
        p.prop("A\nobject X: TX").str("x");
        QTest::newRow("name with a line feed") << Bin::form(p) << "a name holds a control character" << true;
        Bin c;
        c.sig().obj("", "Form1").end().end();
        QTest::newRow("empty class name") << c.d << "an empty name" << true;
        Bin i;
        // A collection whose item starts with 2 instead of the list byte 1.
        i.prop("T").u8(14).u8(2).end();
        QTest::newRow("collection item without list") << Bin::form(i) << "a collection item does not begin with a list" << true;
        Bin x;
        // 0xF2 must be followed by an integer position, but a string follows.
        x.sig().u8(0xF2).str("1").obj("TForm1", "Form1").end().end();
        QTest::newRow("child position that is no integer") << x.d << "an integer was expected" << true;
    }
    {
        Bin p;
        p.prop("A");
        // 300 bytes that each open a list, far more than any form needs.
        for (int i = 0; i < 300; ++i)
            p.u8(1);
        QTest::newRow("lists nested too deeply") << Bin::form(p) << "nested too deeply" << true;
    }
    {
        Bin p;
        p.prop("Caption").str("Hi");
        const QByteArray r = resource(Bin::form(p));
        QByteArray type = r;
        // Byte 1 is the low byte of the resource type, which becomes 5.
        type[1] = 5;
        QTest::newRow("resource of another type") << type << "at byte 1: a resource of type 5 is no form" << true;
        // The stream is 31 bytes, from 4 + 7 + 6 + 8 for "Caption" + 4 for 'Hi' + 2 ends, so
        // dropping the last byte leaves 30.
        QTest::newRow("resource larger than the file") << r.left(r.size() - 1) << "the resource claims 31 bytes, but 30 follow" << true;
        QTest::newRow("resource name without end") << QByteArray("\xFF\x0A\x00TFORM", 8) << "the resource name has no end" << true;
        QByteArray inner = r;
        // Byte 16 is the first byte of the stream, so its signature is broken.
        inner[16] = 'X';
        QTest::newRow("resource without object stream") << inner << "at byte 16: the signature TPF0 is missing" << true;
    }
}

void TestBinaryForm::malformed()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    QFETCH(bool, lazarusToo);
    // Each row is run in Delphi style and, unless lazarusToo is false, again in Lazarus style with
    // UTF-8 reading on.
    for (const FormTextStyle s : {FormTextStyle::Delphi, FormTextStyle::Lazarus}) {
        if (s == FormTextStyle::Lazarus && !lazarusToo)
            continue;
        try {
            BinaryFormToText(data, style(s, s == FormTextStyle::Lazarus));
            QFAIL("no error");
        } catch (const EReadError &e) {
            QVERIFY2(e.message().startsWith(QLatin1String("Invalid binary form at byte ")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }
}

void TestBinaryForm::everyTruncationIsAnError()
{
    const QByteArray full = everyKind();
    // Every prefix, from zero bytes to one short of the whole, must raise EReadError, both alone
    // and inside a resource, using the default options.
    for (const QByteArray &data : {full, resource(full)}) {
        QVERIFY(!BinaryFormToText(data).isEmpty());
        for (qsizetype n = 0; n < data.size(); ++n) {
            const QByteArray cut = data.left(n);
            try {
                BinaryFormToText(cut);
                QFAIL(qPrintable(QStringLiteral("no error for the first %1 bytes").arg(n)));
            } catch (const EReadError &) {
            }
        }
    }
}

void TestBinaryForm::recognisesBinaryForms()
{
    // A stream signature or the resource start of 0xFF and type 10 counts as binary. Text and a
    // three-byte fragment do not.
    QVERIFY(IsBinaryForm("TPF0"));
    QVERIFY(IsBinaryForm("\xFF\x0A"));
    QVERIFY(!IsBinaryForm("object Form1: TForm1\n"));
    QVERIFY(!IsBinaryForm("TPF"));
    QVERIFY(!IsBinaryForm(""));
}

QTEST_GUILESS_MAIN(TestBinaryForm)
#include "tst_binaryform.moc"
