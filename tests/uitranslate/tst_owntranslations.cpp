// The translations of the suite's own user interface keep what the code relies on when
// it fills in and joins a translated text: the printf directives in their order, the
// blanks at both ends, the line breaks, and the bar that separates a message box's
// caption from its text.

#include "catalog/PoEntryList.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

using namespace lexmint;

namespace {

// Collects the printf directives in the order they appear, flags, width, precision and length
// modifier included, so a reordered or changed directive makes the lists differ.
QStringList directives(const QString &text)
{
    static const QRegularExpression directive(
        QStringLiteral("%[-+ #0]*(\\*|\\d+)?(\\.(\\*|\\d+))?(hh|h|ll|l|L|j|z|t)?[diouxXeEfFgGaAcsp%]"));
    QStringList found;
    for (const QRegularExpressionMatch &m : directive.globalMatch(text))
        found.append(m.captured());
    return found;
}

// Spaces and tabs at the start, returned as the exact string so the kind and number of blanks both
// count.
QString leadingBlanks(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && (text[n] == u' ' || text[n] == u'\t'))
        ++n;
    return text.left(n);
}

// Counts blanks backwards from the end and returns that many trailing characters.
QString trailingBlanks(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && (text[text.size() - 1 - n] == u' ' || text[text.size() - 1 - n] == u'\t'))
        ++n;
    return text.right(n);
}

// CRLF is tried first, so it counts as one break and not as a CR plus an LF.
QStringList lineBreaks(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\n|\\r"));
    QStringList found;
    for (const QRegularExpressionMatch &m : lineBreak.globalMatch(text))
        found.append(m.captured());
    return found;
}

// Makes CR and LF visible in fault messages so that each fault stays on one line.
QString shown(const QString &text)
{
    QString s = text;
    return s.replace(QLatin1String("\r"), QLatin1String("\\r")).replace(QLatin1String("\n"), QLatin1String("\\n"));
}

} // namespace

class TestOwnTranslations : public QObject {
    Q_OBJECT
private slots:
    // Each translation file below LEXMINT_PO_DIR becomes one row named by its relative path;
    // sorting keeps the row order stable.
    void structureKept_data()
    {
        QTest::addColumn<QString>("file");
        QDirIterator it(QStringLiteral(LEXMINT_PO_DIR), {QStringLiteral("*.po")}, QDir::Files,
                        QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext()) {
            const QString path = it.next();
            // The templates lie in po/ itself, the translations one folder below.
            if (QFileInfo(path).absolutePath() != QDir(QStringLiteral(LEXMINT_PO_DIR)).absolutePath())
                files.append(path);
        }
        files.sort();
        QVERIFY(!files.isEmpty());
        for (const QString &f : std::as_const(files))
            QTest::newRow(qPrintable(QDir(QStringLiteral(LEXMINT_PO_DIR)).relativeFilePath(f))) << f;
    }

    void structureKept()
    {
        QFETCH(QString, file);
        TPoEntryList catalogue;
        QCOMPARE(catalogue.LoadFromFile(file), 0);
        QStringList faults;
        for (const TPoEntry *entry = catalogue.FindFirst(); entry; entry = catalogue.FindNext(entry)) {
            const TPoEntry &e = *entry;
            // Entries without a translation, and the header with its empty msgid, have nothing to
            // compare.
            if (e.MsgId.isEmpty() || e.MsgStr.isEmpty())
                continue;
            // Records one fault per failed check, so a single entry can report several faults.
            const auto check = [&](const char *what, const auto &english, const auto &translated) {
                if (english != translated)
                    faults.append(QStringLiteral("%1: \"%2\" -> \"%3\"")
                                      .arg(QLatin1String(what), shown(e.MsgId), shown(e.MsgStr)));
            };
            check("printf directives", directives(e.MsgId), directives(e.MsgStr));
            check("leading blanks", leadingBlanks(e.MsgId), leadingBlanks(e.MsgStr));
            check("trailing blanks", trailingBlanks(e.MsgId), trailingBlanks(e.MsgStr));
            check("line breaks", lineBreaks(e.MsgId), lineBreaks(e.MsgStr));
            // Compares the number of bars, not their positions.
            check("caption bars", e.MsgId.count(u'|'), e.MsgStr.count(u'|'));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestOwnTranslations)
#include "tst_owntranslations.moc"
