// Builds the manual, manual.pdf, from the help pages at build time, with Qt's own text
// layout and PDF writer, so that the manual always says what the help says.
//
//     makemanual HELPFOLDER OUTPUT.pdf VERSION
//
// The contents page comes first, then the pages in the order the contents page links
// them, then any page it does not link (by name), each on a new page. Links between
// pages become links inside the document; the pages' navigation lines (class "nav") are
// left out. The PDF is written beside OUTPUT and renamed into place when complete.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

namespace {

const QString ContentsPage = QStringLiteral("index.html");

void fail(const QString &message)
{
    std::fprintf(stderr, "makemanual: %s\n", qPrintable(message));
    std::exit(1);
}

QString readPage(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(file, f.errorString()));
    return QString::fromUtf8(f.readAll());
}

QString bodyOf(const QString &html, const QString &file)
{
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::DotMatchesEverythingOption
                                             | QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = body.match(html);
    if (!m.hasMatch())
        fail(QStringLiteral("%1 has no body").arg(file));
    return m.captured(1);
}

QString titleOf(const QString &html)
{
    static const QRegularExpression title(QStringLiteral("<title>(.*)</title>"),
                                          QRegularExpression::DotMatchesEverythingOption
                                              | QRegularExpression::CaseInsensitiveOption);
    return title.match(html).captured(1).trimmed();
}

// The local pages a page links to, in the order of their first link.
QStringList linkedPages(const QString &html)
{
    static const QRegularExpression href(QStringLiteral("href=\"([^\"#:]+\\.html)(#[^\"]*)?\""));
    QStringList pages;
    for (auto it = href.globalMatch(html); it.hasNext();) {
        const QString page = it.next().captured(1);
        if (!pages.contains(page))
            pages.append(page);
    }
    return pages;
}

QString pageAnchor(const QString &page)
{
    return QStringLiteral("page-") + QFileInfo(page).completeBaseName();
}

// Links to another page point to that page's place in the manual; links to an anchor
// stay links to it (anchor names are unique across the pages).
QString rewriteLinks(QString body)
{
    static const QRegularExpression toAnchor(QStringLiteral("href=\"[^\"#:]+\\.html#([^\"]+)\""));
    static const QRegularExpression toPage(QStringLiteral("href=\"([^\"#:]+\\.html)\""));
    body.replace(toAnchor, QStringLiteral("href=\"#\\1\""));
    QString out;
    qsizetype last = 0;
    for (auto it = toPage.globalMatch(body); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += body.mid(last, m.capturedStart() - last);
        out += QStringLiteral("href=\"#%1\"").arg(pageAnchor(m.captured(1)));
        last = m.capturedEnd();
    }
    return out + body.mid(last);
}

// Pictures by their full path: the text document does not look them up relative to
// its base address when it prints. A missing picture fails the build rather than leave a
// gap (or an empty page) in the manual.
QString withPicturePaths(const QString &body, const QDir &folder, const QString &file)
{
    static const QRegularExpression src(QStringLiteral("src=\"([^\"]+)\""));
    QString out;
    qsizetype last = 0;
    for (auto it = src.globalMatch(body); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString picture = folder.absoluteFilePath(m.captured(1));
        if (!QFileInfo(picture).isFile())
            fail(QStringLiteral("%1 shows %2, which does not exist").arg(file, m.captured(1)));
        out += body.mid(last, m.capturedStart() - last);
        out += QStringLiteral("src=\"%1\"").arg(QUrl::fromLocalFile(picture).toString().toHtmlEscaped());
        last = m.capturedEnd();
    }
    return out + body.mid(last);
}

QString withoutNavigation(QString body)
{
    static const QRegularExpression nav(QStringLiteral("<p class=\"nav\">.*?</p>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    return body.remove(nav);
}

} // namespace

int main(int argc, char *argv[])
{
    // Text layout needs fonts, which need a platform; none is shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        fail(QStringLiteral("usage: makemanual HELPFOLDER OUTPUT.pdf VERSION"));
    const QDir folder(args[1]);
    const QString output = args[2];
    const QString version = args[3];

    const QString contents = readPage(folder.filePath(ContentsPage));
    QStringList pages{ContentsPage};
    for (const QString &page : linkedPages(contents))
        if (!pages.contains(page) && folder.exists(page))
            pages.append(page);
    const QStringList all = folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QString &page : all)
        if (!pages.contains(page))
            pages.append(page);

    // The name the programs' manual buttons give it.
    const QString title = QStringLiteral("Lexkit manual");
    const QString subtitle = titleOf(contents);
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>"
                                  "<h1 style=\"font-size: xx-large; margin-top: 200px\">%1</h1>"
                                  "<p style=\"font-size: large\">%2</p><p>%3</p>")
                       .arg(title.toHtmlEscaped(), subtitle.toHtmlEscaped(), version.toHtmlEscaped());
    for (const QString &page : pages) {
        const QString file = folder.filePath(page);
        html += QStringLiteral("<p style=\"page-break-before: always\"><a name=\"%1\"></a></p>").arg(pageAnchor(page));
        html += withPicturePaths(rewriteLinks(withoutNavigation(bodyOf(readPage(file), file))), folder, file);
    }
    html += QStringLiteral("</body></html>");

    QTextDocument document;
    document.setHtml(html);

    QSaveFile pdf(output);
    if (!pdf.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write %1: %2").arg(output, pdf.errorString()));
    {
        QPdfWriter writer(&pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Lexmint makemanual"));
        document.print(&writer);
    }
    if (!pdf.commit())
        fail(QStringLiteral("cannot write %1: %2").arg(output, pdf.errorString()));
    return 0;
}
