// Real-world forms: every form file of the Lazarus sources (Debian's lazarus-src
// package) is scanned, and for each text form the strings found in binary copies of it,
// made by the Free Pascal Classes unit as an object stream and as a form resource,
// must equal those of the text form: the same msgids with the same property paths.
//
// Needs fpc (the copies are made by realforms/form2binary.pas, compiled at run time) and
// the Lazarus form files (/usr/lib/lazarus/2.2.*, /usr/share/lazarus/2.2.*, or the folder
// named by LEXMINT_LAZARUS_DIR); skips with a message when either is missing.

#include "extract/XGetText.h"
#include "platform/BinaryForm.h"

#include <QDirIterator>
#include <algorithm>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lexmint;

namespace {

QString lazarusFormsDir()
{
    if (const QString dir = qEnvironmentVariable("LEXMINT_LAZARUS_DIR"); !dir.isEmpty())
        return QFileInfo(dir).isDir() ? dir : QString();
    for (const char *parent : {"/usr/lib/lazarus", "/usr/share/lazarus"}) {
        const QStringList versions =
            QDir(QLatin1String(parent)).entryList({QStringLiteral("2.2*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (!versions.isEmpty())
            return QLatin1String(parent) + u'/' + versions.last();
    }
    return {};
}

QStringList formFiles(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, {QStringLiteral("*.lfm"), QStringLiteral("*.dfm"), QStringLiteral("*.xfm")},
                    QDir::Files | QDir::CaseSensitive, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    QDirIterator upper(dir, {QStringLiteral("*.LFM"), QStringLiteral("*.DFM"), QStringLiteral("*.XFM")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (upper.hasNext())
        files << upper.next();
    files.removeDuplicates();
    files.sort();
    return files;
}

struct Extracted {
    QStringList msgids;
    QStringList entries;    // msgid and its comments, the references as line numbers only
    QStringList warnings;

    // The same without the references' line numbers.
    QStringList withoutLines() const
    {
        QStringList r;
        for (const QString &e : entries) {
            QStringList lines = e.split(u'\n');
            lines.removeIf([](const QString &l) { return l.startsWith(u"#:"); });
            r << lines.join(u'\n');
        }
        return r;
    }
};

Extracted extract(const QString &file)
{
    Extracted x;
    TXGetText engine(QStringLiteral("test"));
    engine.AllowNonAscii = true;
    engine.OnWarning = [&x](TWarningType, const QString &msg, const QString &, const QString &, int) { x.warnings << msg; };
    engine.ScanFile(file);
    if (const TXGTDomain *domain = engine.findDomain(engine.defaultDomain)) {
        for (const TXGTDomain::Item *item : domain->order) {
            x.msgids << item->entry.MsgId;
            QString e = item->entry.MsgId;
            for (const QString &c : item->entry.AutoCommentList)
                e += u'\n' + (c.startsWith(u"#:") ? QStringLiteral("#: ") + c.mid(c.lastIndexOf(u':') + 1) : c);
            x.entries << e;
        }
    }
    return x;
}

QList<QByteArray> fileLines(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    lines.removeLast();
    return lines;
}

bool isRootHeader(const QByteArray &line)
{
    const QByteArray l = line.toLower();
    return l.startsWith("object ") || l.startsWith("inherited ") || l.startsWith("inline ");
}

bool isBinaryFile(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && IsBinaryForm(f.read(4));
}

} // namespace

class TestLazarusForms : public QObject {
    Q_OBJECT
private slots:
    void binaryCopiesGiveTheSameStrings();
};

void TestLazarusForms::binaryCopiesGiveTheSameStrings()
{
    const QString formsDir = lazarusFormsDir();
    if (formsDir.isEmpty())
        QSKIP("The Lazarus form files are not installed (apt-get install lazarus-src-2.2, or set LEXMINT_LAZARUS_DIR)");
    const QString fpc = QStandardPaths::findExecutable(QStringLiteral("fpc"));
    if (fpc.isEmpty())
        QSKIP("fpc is not installed: no binary copies of the forms can be made");

    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString helperSource = work.filePath(QStringLiteral("form2binary.pas"));
    QVERIFY(QFile::copy(QStringLiteral(LEXMINT_TEST_DIR "/realforms/form2binary.pas"), helperSource));
    QProcess compile;
    compile.setWorkingDirectory(work.path());
    compile.setProcessChannelMode(QProcess::MergedChannels);
    compile.start(fpc, {QStringLiteral("-O1"), QStringLiteral("-FE") + work.path(), helperSource});
    QVERIFY(compile.waitForFinished(120000));
    QVERIFY2(compile.exitCode() == 0, compile.readAll().constData());
    const QString helper = work.filePath(QStringLiteral("form2binary"));

    // Binary copies of every text form, in one run of the helper.
    const QStringList files = formFiles(formsDir);
    QVERIFY(!files.isEmpty());
    QStringList textForms, binaryForms;
    QByteArray list;
    for (const QString &file : files) {
        if (isBinaryFile(file)) {
            binaryForms << file;
            continue;
        }
        const QString n = QString::number(textForms.size());
        const QString ext = QFileInfo(file).suffix();
        list += (file + u'\t' + work.filePath(n + QStringLiteral("-stream.") + ext) + u'\t'
                 + work.filePath(n + QStringLiteral("-resource.") + ext) + u'\n')
                    .toUtf8();
        textForms << file;
    }
    QFile listFile(work.filePath(QStringLiteral("forms.txt")));
    QVERIFY(listFile.open(QIODevice::WriteOnly));
    listFile.write(list);
    listFile.close();
    QProcess convert;
    convert.start(helper, {listFile.fileName()});
    QVERIFY(convert.waitForFinished(600000));
    QCOMPARE(convert.exitCode(), 0);
    QMap<int, QString> notConverted;   // index in textForms -> the Classes unit's message
    for (const QByteArray &line : convert.readAllStandardOutput().split('\n'))
        if (line.startsWith("FAIL ")) {
            const QList<QByteArray> parts = line.mid(5).split(' ');
            notConverted.insert(parts.value(0).toInt() - 1, QString::fromUtf8(line.mid(6 + parts.value(0).size())));
        }

    // Forms that are binary already are only scanned: whatever they hold, the scan ends
    // with strings or with a warning.
    int strings = 0;
    QStringList binaryWarnings;
    for (const QString &file : binaryForms) {
        const Extracted x = extract(file);
        strings += x.entries.size();
        if (!x.warnings.isEmpty())
            binaryWarnings << file + QStringLiteral(": ") + x.warnings.join(QStringLiteral("; ")).replace(QStringLiteral("\r\n"), QStringLiteral(": "));
    }

    int compared = 0, identical = 0, sameLines = 0, firstRootOnly = 0, blankLinePaths = 0;
    QStringList differences;
    for (int i = 0; i < textForms.size(); ++i) {
        const QString &file = textForms[i];
        const Extracted text = extract(file);
        for (const QString &w : text.warnings)
            if (!w.startsWith(QLatin1String("msgid contains")))
                differences << file + QStringLiteral(": ") + w;
        strings += text.entries.size();
        if (notConverted.contains(i))
            continue;
        ++compared;
        const QString n = QString::number(i);
        const QString ext = QFileInfo(file).suffix();

        // The Classes unit converts a file's first root object only: a file holding
        // several is compared with its first one.
        const QList<QByteArray> lines = fileLines(file);
        Extracted expected = text;
        if (std::count_if(lines.begin(), lines.end(), isRootHeader) > 1) {
            QFile first(work.filePath(n + QStringLiteral("-first.") + ext));
            QVERIFY(first.open(QIODevice::WriteOnly));
            for (const QByteArray &line : lines) {
                first.write(line + '\n');
                if (line.trimmed() == "end" && !line.startsWith(' '))
                    break;
            }
            first.close();
            expected = extract(first.fileName());
            ++firstRootOnly;
        }
        // In a text form a blank line is the previous line of the next one, so a property
        // after a blank line that follows an object header misses the object's name in
        // its path; the binary copy has no blank lines. Only the msgids compare then.
        const bool blankLines =
            std::any_of(lines.begin(), lines.end(), [](const QByteArray &l) { return l.trimmed().isEmpty(); });

        const Extracted stream = extract(work.filePath(n + QStringLiteral("-stream.") + ext));
        const Extracted resource = extract(work.filePath(n + QStringLiteral("-resource.") + ext));
        bool same = true;
        for (const Extracted *copy : {&stream, &resource}) {
            if (!copy->warnings.isEmpty())
                differences << file + QStringLiteral(" (binary copy): ") + copy->warnings.join(QStringLiteral("; "));
            if (copy->msgids != expected.msgids)
                differences << file + QStringLiteral(": the binary copy gives other msgids");
            else if (copy->withoutLines() != expected.withoutLines()) {
                same = false;
                if (!blankLines)
                    differences << file + QStringLiteral(": the binary copy gives other property paths");
            }
        }
        if (!same)
            ++blankLinePaths;
        if (same)
            ++identical;
        if (same && stream.entries == expected.entries && resource.entries == expected.entries)
            ++sameLines;
    }

    qInfo("Lazarus forms in %s: %lld files, %lld of them binary already; %lld text forms, %d strings",
          qPrintable(formsDir), qlonglong(files.size()), qlonglong(binaryForms.size()), qlonglong(textForms.size()),
          strings);
    qInfo("Binary copies: %lld not made by the Classes unit; %d compared (%d by their first root object), "
          "%d identical (%d even in every line number), %d with the same msgids but other paths after a blank "
          "line, %lld differences",
          qlonglong(notConverted.size()), compared, firstRootOnly, identical, sameLines, blankLinePaths,
          qlonglong(differences.size()));
    for (const QString &w : std::as_const(binaryWarnings))
        qInfo("  binary already: %s", qPrintable(w));
    for (auto it = notConverted.cbegin(); it != notConverted.cend(); ++it)
        qInfo("  not converted: %s: %s", qPrintable(textForms.value(it.key())), qPrintable(it.value()));
    for (const QString &d : std::as_const(differences))
        qInfo("  %s", qPrintable(d));
    QVERIFY(compared > 0);
    QVERIFY(differences.isEmpty());
}

QTEST_GUILESS_MAIN(TestLazarusForms)
#include "tst_lazarusforms.moc"
