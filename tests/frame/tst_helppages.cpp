// The help pages as shipped beside the programs: every language has every page, the
// topics the programs open exist as page and anchor, and every link and picture between
// the pages resolves.

#include "frame/HelpTopics.h"

#include "GuiTestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>

using namespace lexmint;

namespace {

// Each subfolder of this root is one language of the help pages.
const QString HelpRoot = QStringLiteral(LEXMINT_BIN_DIR "/help");

QStringList languages()
{
    // Sorted by name, without "." and "..", so the rows and their order are the same on every run.
    return QDir(HelpRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList pages(const QString &language)
{
    // Only *.html files, sorted by name, so comparing two languages' lists checks both the set of
    // pages and their order.
    return QDir(HelpRoot + QLatin1Char('/') + language).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

QString readPage(const QString &file)
{
    QFile f(file);
    // An unreadable file yields an empty string. Its anchor list is then empty, and linksResolve
    // fails on it.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The anchors of a page as the help window finds them.
QStringList anchors(const QString &file)
{
    QTextDocument doc;
    // Parses the page with QTextDocument, the same HTML parser the help window's browser uses.
    doc.setHtml(readPage(file));
    QStringList names;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // Anchors are gathered from block formats and fragment formats alike; duplicates are kept,
        // which is harmless because callers only use contains().
        names += block.charFormat().anchorNames();
        for (auto it = block.begin(); !it.atEnd(); ++it)
            names += it.fragment().charFormat().anchorNames();
    }
    return names;
}

} // namespace

class TestHelpPages : public QObject {
    Q_OBJECT
private slots:
    void everyLanguageHasEveryPage_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString &language : languages())
            QTest::newRow(qPrintable(language)) << language;
    }
    void everyLanguageHasEveryPage()
    {
        QFETCH(QString, language);
        // Without an "en" folder every comparison would be made against an empty list and prove
        // nothing.
        QVERIFY(languages().contains(QStringLiteral("en")));
        QCOMPARE(pages(language), pages(QStringLiteral("en")));
    }

    void topicsExist_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("topic");
        for (const QString &language : languages())
            for (const QString &topic : {LexdeskHelpTopic, LexpairHelpTopic, LexfuseHelpTopic})
                QTest::addRow("%s %s", qPrintable(language), qPrintable(topic)) << language << topic;
    }
    void topicsExist()
    {
        QFETCH(QString, language);
        QFETCH(QString, topic);
        const QString page = topic.section(QLatin1Char('#'), 0, 0);
        // For "basics.html#merge" this gives page "basics.html" and anchor "merge".
        const QString anchor = topic.section(QLatin1Char('#'), 1);
        const QString file = HelpRoot + QLatin1Char('/') + language + QLatin1Char('/') + page;
        QVERIFY2(QFile::exists(file), qPrintable(file));
        QVERIFY2(anchors(file).contains(anchor), qPrintable(file + QLatin1Char('#') + anchor));
    }

    void linksResolve_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString &language : languages())
            for (const QString &page : pages(language))
                QTest::addRow("%s/%s", qPrintable(language), qPrintable(page))
                    << HelpRoot + QLatin1Char('/') + language + QLatin1Char('/') + page;
    }
    void linksResolve()
    {
        QFETCH(QString, file);
        const QString html = readPage(file);
        QVERIFY(!html.isEmpty());
        const QDir folder = QFileInfo(file).dir();
        // Matches only double-quoted href and src values; group 2 is the quoted target.
        static const QRegularExpression reference(QStringLiteral("(href|src)=\"([^\"]*)\""));
        for (auto it = reference.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(2);
            // Any colon marks a scheme such as http: or mailto:. These targets are not files
            // beside the pages and are skipped.
            if (target.contains(QLatin1Char(':')))   // a web address, opened by the desktop
                continue;
            const QString path = target.section(QLatin1Char('#'), 0, 0);
            const QString anchor = target.section(QLatin1Char('#'), 1);
            // A target such as "#merge" has an empty path, so its anchor is looked up in the page
            // itself. Otherwise the path is relative to the page's folder.
            const QString targetFile = path.isEmpty() ? file : folder.filePath(path);
            QVERIFY2(QFile::exists(targetFile), qPrintable(target));
            if (!anchor.isEmpty())
                QVERIFY2(anchors(targetFile).contains(anchor), qPrintable(target));
        }
    }
};

LEXMINT_GUI_TEST_MAIN(TestHelpPages)
#include "tst_helppages.moc"
