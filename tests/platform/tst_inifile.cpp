/*
 * Tests IniFile, which reads an INI file into sections and keys when it is constructed. It answers
 * lookups whatever the case of the names, keeps edits in memory and writes the whole file back on
 * save(). Each test copies a fixture, or writes raw bytes, into a temporary folder. It then reads
 * or edits that file through IniFile and compares the saved bytes with expected bytes or with a
 * second fixture. The tests pin down what a save must keep: unchanged lines, comments, unknown
 * keys, the detected encoding and the line-end style. They also check that the first of duplicate
 * sections and keys is the one that counts, and that failing reads and saves raise EInOutError and
 * leave the file as it was.
 */
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"

#include "PermissionChecks.h"
#include "TestFiles.h"

#include <QStringEncoder>
#include <QTest>

using namespace lexmint;

namespace {

// LEXMINT_TEST_DIR is a string literal pasted in front of the literal folder name, so the fixture
// path comes from the build.
QString fixture(const char *name)
{
    return QStringLiteral(LEXMINT_TEST_DIR "/ini/") + QLatin1String(name);
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void unchangedFileIsWrittenBackByteForByte()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lexkit.ini"));
        QVERIFY(QFile::copy(fixture("realistic.ini"), path));
        // A load and save with no edits must give back the fixture byte for byte, so any change to
        // spacing, case or line ends would show here.
        IniFile(path).save();
        QCOMPARE(readFile(path), readFile(fixture("realistic.ini")));
    }

    void readsRealisticFile()
    {
        const IniFile ini(fixture("realistic.ini"));
        QVERIFY(ini.existed());
        // The fixture has no byte-order mark, so it is expected to be read in the ANSI code page.
        QCOMPARE(ini.encoding(), IniFile::Encoding::Ansi);
        // Sections are listed in file order and keep the spelling they have in the file.
        QCOMPARE(ini.sections(), (QStringList{"lexmintkit", "Lexdesk", "Somebody Elses Tool"}));
        // The section is looked up in upper case but found; the keys come back spelled as in the
        // file.
        QCOMPARE(ini.keys(QStringLiteral("LEXMINTKIT")),
                 (QStringList{"recurse", "exclude", "usemask", "mask", "UnknownFutureKey"}));
        QCOMPARE(ini.readString(QStringLiteral("lexmintkit"), QStringLiteral("Exclude")),
                 QStringLiteral("obsolete,third party\\old"));
        // The default true is passed so that only a false value read from the file can make this
        // check pass.
        QVERIFY(!ini.readBool(QStringLiteral("lexmintkit"), QStringLiteral("usemask"), true));
        QCOMPARE(ini.readInteger(QStringLiteral("lexdesk"), QStringLiteral("simmeasure"), 0), 5);
        // A semicolon inside a value stays part of the value; it does not start a comment.
        QCOMPARE(ini.readString(QStringLiteral("lexmintkit"), QStringLiteral("UnknownFutureKey")),
                 QStringLiteral("keep me ; not a comment"));
        QCOMPARE(ini.readString(QStringLiteral("Somebody Elses Tool"), QStringLiteral("Value")),
                 QStringLiteral("\u00e4\u00f6\u00fc"));
        // A line with no equals sign defines no key.
        QVERIFY(!ini.hasKey(QStringLiteral("Lexdesk"), QStringLiteral("line without equals sign")));
        QCOMPARE(ini.readString(QStringLiteral("Lexdesk"), QStringLiteral("missing"), QStringLiteral("def")),
                 QStringLiteral("def"));
    }

    void editsKeepLayoutOrderAndUnknownLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lexkit.ini"));
        QVERIFY(QFile::copy(fixture("realistic.ini"), path));
        // Makes the copy writable by its owner, whatever bits the fixture had, so that save() can
        // replace it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        IniFile ini(path);
        ini.writeBool(QStringLiteral("lexmintkit"), QStringLiteral("Recurse"), false);
        // A key that is not yet in the section is added there, and the upper-case section name
        // reaches the same section.
        ini.writeBool(QStringLiteral("LEXMINTKIT"), QStringLiteral("useignore"), true);
        ini.writeInteger(QStringLiteral("Lexdesk"), QStringLiteral("simmeasure"), 7);
        ini.writeString(QStringLiteral("Lexdesk"), QStringLiteral("TransDir"), QStringLiteral("languages\\%s\\LC_MESSAGES"));
        // The key is named in upper case, so deleting is expected to ignore case as well.
        ini.deleteKey(QStringLiteral("Lexdesk"), QStringLiteral("LANGUAGES"));
        // A section that does not exist is created at the end. The value's non-ASCII character
        // exists in the ANSI code page, so the file stays ANSI.
        ini.writeString(QStringLiteral("New Section"), QStringLiteral("Editor"), QStringLiteral("/usr/bin/caf\u00e9"));
        ini.save();
        // Both files are shown as Latin-1, where every byte is one character, so a mismatch is
        // readable and no difference is lost.
        QCOMPARE(QString::fromLatin1(readFile(path)), QString::fromLatin1(readFile(fixture("realistic-edited.ini"))));
    }

    void integers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << "42" << 42;
        QTest::newRow("negative") << "-7" << -7;
        QTest::newRow("plus") << "+3" << 3;
        // Blanks around the value, tabs included, are trimmed before it is parsed.
        QTest::newRow("blanks inside the value") << "\t 12 " << 12;
        // A leading dollar sign means hexadecimal: $1F is 1*16+15 = 31.
        QTest::newRow("dollar hex") << "$1F" << 31;
        QTest::newRow("0x hex") << "0x10" << 16;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
        // One past the largest int is out of range. It gives the default -1, not a wrapped value.
        QTest::newRow("too large") << "2147483648" << -1;
        QTest::newRow("word") << "yes" << -1;
        QTest::newRow("trailing text") << "5x" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("sign only") << "-" << -1;
    }
    void integers()
    {
        QFETCH(QString, value);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.ini"));
        // Section and key are written in lower case and looked up in upper case below.
        writeFile(path, "[s]\r\nk = " + value.toLatin1() + "\r\n");
        const IniFile ini(path);
        QCOMPARE(ini.readInteger(QStringLiteral("S"), QStringLiteral("K"), -1), expected);
        // The expected bool follows from the integer row. Rows that give -1 are the ones that
        // cannot be parsed, so readBool returns its default, false. Any other nonzero number, such
        // as -7, counts as true.
        QCOMPARE(ini.readBool(QStringLiteral("s"), QStringLiteral("k"), false), expected != 0 && expected != -1);
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bom");
        QTest::addColumn<QString>("codec");   // empty: the ANSI code page, 1252 in the tests
        QTest::addColumn<int>("encoding");
        QTest::newRow("ansi") << QByteArray() << QString() << int(IniFile::Encoding::Ansi);
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF") << "UTF-8" << int(IniFile::Encoding::Utf8Bom);
        QTest::newRow("utf-16le") << QByteArray("\xFF\xFE") << "UTF-16LE" << int(IniFile::Encoding::Utf16LE);
        QTest::newRow("utf-16be") << QByteArray("\xFE\xFF") << "UTF-16BE" << int(IniFile::Encoding::Utf16BE);
        // Valid UTF-8 with no mark is expected to be recognised, and saved back still without a
        // mark.
        QTest::newRow("utf-8 without bom") << QByteArray() << "UTF-8" << int(IniFile::Encoding::Utf8);
    }
    void encodings()
    {
        QFETCH(QByteArray, bom);
        QFETCH(QString, codec);
        QFETCH(int, encoding);
        // Builds the bytes of the file in the row's encoding, mark first. The same bytes serve as
        // input and as the expected output after the save.
        auto encode = [&](const QString &text) {
            if (codec.isEmpty())
                return text.toLatin1();   // the characters used here are the same in 1252
            return bom + QStringEncoder(codec.toLatin1().constData()).encode(text);
        };
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.ini"));
        writeFile(path, encode(QStringLiteral("[Lexfuse]\r\nTemplate=gr\u00fc\u00dfe.po\r\n")));

        IniFile ini(path);
        QCOMPARE(int(ini.encoding()), encoding);
        QCOMPARE(ini.readString(QStringLiteral("lexfuse"), QStringLiteral("template")), QStringLiteral("gr\u00fc\u00dfe.po"));
        ini.writeString(QStringLiteral("Lexfuse"), QStringLiteral("Note"), QStringLiteral("caf\u00e9"));
        ini.save();
        // The new key follows the last key of its section with the same CRLF ends, and the whole
        // file keeps the encoding it was read in.
        QCOMPARE(readFile(path), encode(QStringLiteral("[Lexfuse]\r\nTemplate=gr\u00fc\u00dfe.po\r\nNote=caf\u00e9\r\n")));
    }

    // A character that the ANSI code page cannot hold makes save() convert the whole file to UTF-8
    // with a mark, not only the new line.
    void characterOutsideAnsiSwitchesToUtf8WithBom()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.ini"));
        writeFile(path, "[s]\r\nold=\xe4\r\n");
        IniFile ini(path);
        QCOMPARE(ini.encoding(), IniFile::Encoding::Ansi);
        ini.writeString(QStringLiteral("s"), QStringLiteral("new"), QStringLiteral("\u4e2d\u6587 \u0416"));
        ini.save();
        QCOMPARE(ini.encoding(), IniFile::Encoding::Utf8Bom);
        // The old value, read in ANSI, is written back in UTF-8. Its bytes change but the
        // character stays the same.
        QCOMPARE(readFile(path), QByteArray("\xEF\xBB\xBF[s]\r\nold=\xC3\xA4\r\nnew=") + QStringLiteral("\u4e2d\u6587 \u0416").toUtf8() + "\r\n");
        // A fresh read checks that the mark makes both the old and the new value decode as
        // written.
        const IniFile again(path);
        QCOMPARE(again.readString(QStringLiteral("s"), QStringLiteral("new")), QStringLiteral("\u4e2d\u6587 \u0416"));
        QCOMPARE(again.readString(QStringLiteral("s"), QStringLiteral("old")), QStringLiteral("\u00e4"));
    }

    void newFileIsAnsiWithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("de.ini"));
        IniFile ini(path);
        QVERIFY(!ini.existed());
        ini.writeInteger(QStringLiteral("Lexfuse"), QStringLiteral("SimMeasure"), 5);
        ini.writeBool(QStringLiteral("Lexfuse"), QStringLiteral("MergeSimilar"), true);
        ini.writeString(QStringLiteral("Other"), QStringLiteral("Path"), QStringLiteral("\u00e4"));
        ini.save();
        // A new file gets CRLF ends and ANSI bytes. Sections and keys come in the order they were
        // first written, true is written as 1, and a blank line separates sections.
        QCOMPARE(readFile(path), QByteArray("[Lexfuse]\r\nSimMeasure=5\r\nMergeSimilar=1\r\n\r\n[Other]\r\nPath=\xe4\r\n"));
    }

    void lineFeedFileKeepsLineFeeds()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.ini"));
        writeFile(path, "[a]\nk=1\n");
        IniFile ini(path);
        ini.writeString(QStringLiteral("a"), QStringLiteral("j"), QStringLiteral("2"));
        ini.save();
        // The file's LF-only style is kept for the added line.
        QCOMPARE(readFile(path), QByteArray("[a]\nk=1\nj=2\n"));
    }

    void firstOfDuplicatesCountsAndErasing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.ini"));
        // The key above any header belongs to no section. [A] and [a] are duplicate sections, and
        // k and K are duplicate keys.
        writeFile(path, "top=ignored\r\n[A]\r\nk=1\r\nK=2\r\n[b]\r\nx=1\r\n[a]\r\nk=3\r\n");
        IniFile ini(path);
        // Only the first spelling of the duplicated section is listed; the later [a] is not.
        QCOMPARE(ini.sections(), (QStringList{"A", "b"}));
        QVERIFY(!ini.hasKey(QString(), QStringLiteral("top")));
        // Of the duplicate keys k and K, only the first is listed and read.
        QCOMPARE(ini.keys(QStringLiteral("a")), QStringList{"k"});
        QCOMPARE(ini.readInteger(QStringLiteral("a"), QStringLiteral("k"), 0), 1);
        // Once the first k is deleted, no later duplicate shows through in its place.
        ini.deleteKey(QStringLiteral("a"), QStringLiteral("k"));
        QVERIFY(!ini.hasKey(QStringLiteral("a"), QStringLiteral("k")));
        ini.eraseSection(QStringLiteral("A"));
        ini.save();
        // Erasing removes the first [A] and the later [a] with all their lines. The line above the
        // first header is kept.
        QCOMPARE(readFile(path), QByteArray("top=ignored\r\n[b]\r\nx=1\r\n"));
    }

    // Lookups find every key where the edits before them left it: new keys after the
    // last setting (before the comments that lead to the next section), deleted keys
    // gone with the settings after them still found, an erased section written anew.
    void lookupsFollowEdits()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.ini"));
        writeFile(path, "[A]\r\nk1=1\r\nk2=2\r\nk3=3\r\n; about B\r\n\r\n[B]\r\n; only a comment\r\n\r\n[C]\r\nz=9\r\n");
        IniFile ini(path);
        const QString a = QStringLiteral("a"), b = QStringLiteral("B"), c = QStringLiteral("c");
        // K4 is new, so it must land after k3, the last setting of A, and before the comment that
        // leads into B.
        ini.writeString(a, QStringLiteral("K4"), QStringLiteral("4"));
        // Deleting K2 must not disturb where k3 and the just added K4 are found.
        ini.deleteKey(a, QStringLiteral("K2"));
        ini.writeString(a, QStringLiteral("k5"), QStringLiteral("5"));
        // Overwriting k1 changes the value on its own line; the saved bytes show the key keeps its
        // first spelling.
        ini.writeString(a, QStringLiteral("k1"), QStringLiteral("one"));
        // B holds only a comment, so new keys go after that comment and before the blank line.
        ini.writeString(b, QStringLiteral("y"), QStringLiteral("why"));
        ini.writeString(b, QStringLiteral("w"), QStringLiteral("double"));
        // C is erased and written anew. The new header takes this call's spelling c, and Z
        // replaces z.
        ini.eraseSection(c);
        ini.writeString(c, QStringLiteral("Z"), QStringLiteral("new"));
        // The same checks run on the edited object in memory and on a fresh read of the saved
        // file, so lookups and saved layout must agree.
        const auto check = [&](const IniFile &read) {
            QCOMPARE(read.keys(a), (QStringList{"k1", "k3", "K4", "k5"}));
            QCOMPARE(read.readString(a, QStringLiteral("K1")), QStringLiteral("one"));
            QVERIFY(!read.hasKey(a, QStringLiteral("k2")));
            QCOMPARE(read.readString(a, QStringLiteral("k3")), QStringLiteral("3"));
            QCOMPARE(read.readString(a, QStringLiteral("k4")), QStringLiteral("4"));
            QCOMPARE(read.readString(a, QStringLiteral("K5")), QStringLiteral("5"));
            QCOMPARE(read.keys(b), (QStringList{"y", "w"}));
            QCOMPARE(read.readString(b, QStringLiteral("w")), QStringLiteral("double"));
            QCOMPARE(read.sections(), (QStringList{"A", "B", "c"}));
            QCOMPARE(read.readString(c, QStringLiteral("z")), QStringLiteral("new"));
        };
        check(ini);
        // A failed check inside the lambda only leaves the lambda, so the test has to stop here
        // itself.
        if (QTest::currentTestFailed())
            return;
        ini.save();
        check(IniFile(path));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(readFile(path), QByteArray("[A]\r\nk1=one\r\nk3=3\r\nK4=4\r\nk5=5\r\n; about B\r\n\r\n"
                                            "[B]\r\n; only a comment\r\ny=why\r\nw=double\r\n\r\n[c]\r\nZ=new\r\n"));
    }

    void bytesThatAreNoText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::newRow("ANSI text") << QByteArray("[a]\r\nk=Gr\xFC\xDF\x65\r\n") << 0;
        QTest::newRow("valid UTF-8 without mark") << QByteArray("[a]\nk=Gr\xC3\xBC\xC3\x9F\x65\n") << 0;
        // The row's name states the rule: a byte that Windows-1252 leaves undefined is read as a
        // control character, so the file still counts as text.
        QTest::newRow("byte Windows-1252 leaves undefined reads as its control character")
            << QByteArray("[a]\r\nk=1\r\nj=\x81\r\n") << 0;
        // The explicit length keeps the NUL and what follows it. The expected 2 is the line,
        // counted from 1, that holds the NUL.
        QTest::newRow("NUL byte") << QByteArray("[a]\r\nk=1\0x\r\n", 12) << 2;
        QTest::newRow("broken UTF-8 after a mark") << QByteArray("\xEF\xBB\xBF[a]\nk=\xC3\n") << 2;
        QTest::newRow("UTF-8 replacement character after a mark is text")
            << QByteArray("\xEF\xBB\xBF[a]\nk=\xEF\xBF\xBD\n") << 0;
        // The explicit lengths keep the NUL bytes. After the mark come 13 bytes, an odd count, so
        // the second line ends with half a UTF-16 code unit.
        QTest::newRow("UTF-16 cut in the middle of a character")
            << (QByteArray("\xFF\xFE", 2) + QByteArray("[\0a\0]\0\n\0k\0=\0x", 13)) << 2;
    }
    void bytesThatAreNoText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.ini"));
        writeFile(path, bytes);
        // firstUndecodedLine gives the number of the first line that is not text, counted from 1,
        // and 0 when every line decodes.
        QCOMPARE(IniFile(path).firstUndecodedLine(), line);
    }

    void failedSaveLeavesFileAsItWas()
    {
        REQUIRE_ENFORCED_PERMISSIONS(guard);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/lexkit.ini");
        QVERIFY(QFile::copy(fixture("realistic.ini"), path));
        IniFile ini(path);
        ini.writeString(QStringLiteral("lexmintkit"), QStringLiteral("mask"), QStringLiteral("*.pas"));
        // With only read and search bits on the folder, save() cannot create or rename entries in
        // it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        try {
            ini.save();
            QFAIL("save() into a read-only folder did not fail");
        } catch (const EInOutError &e) {
            // The error message must name the file that could not be saved.
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
        // Write permission is given back first so the folder can be listed and QTemporaryDir can
        // delete its contents at the end.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(readFile(path), readFile(fixture("realistic.ini")));
        // No temporary or backup file may be left beside the file, hidden ones included.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"lexkit.ini"});
    }

    // A settings file kept private, or linked from elsewhere (a folder of dotfiles),
    // stays so when saved.
    void savedFileKeepsBitsAndLink()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows makes symbolic links only with privileges; QFile::link makes shortcuts, which are files");
#endif
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dotfiles")));
        const QString real = dir.filePath(QStringLiteral("dotfiles/lexdesk.ini"));
        writeFile(real, "[a]\r\nk=1\r\n");
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
        const QString path = dir.filePath(QStringLiteral("lexdesk.ini"));
        // The link's target is relative, so it resolves from the folder that holds the link.
        QVERIFY(QFile::link(QStringLiteral("dotfiles/lexdesk.ini"), path));
        IniFile ini(path);
        ini.writeString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("2"));
        ini.save();
        // The link must still be a link. The write goes to the real file, which keeps its 0600
        // bits.
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(readFile(real), QByteArray("[a]\r\nk=2\r\n"));
        FileStatus status;
        QCOMPARE(statFile(real, status), 0);
        QCOMPARE(status.permissions, 0600);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("dotfiles"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"lexdesk.ini"});
    }

    void unreadableFileIsAnError()
    {
        REQUIRE_ENFORCED_PERMISSIONS(guard);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.ini"));
        writeFile(path, "[a]\r\n");
        QFile::setPermissions(path, QFile::Permissions());
        // The constructor reads the file, so an existing file that cannot be read throws at once.
        QVERIFY_THROWS_EXCEPTION(EInOutError, IniFile{path});
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
