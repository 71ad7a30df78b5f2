/*
 * Unit tests for header-text parsing and rebuilding, line cutting, date and UTC offset formatting,
 * TPoEntry copying and clearing, plural-translation emptiness and similarity keys. Each
 * data-driven slot has a _data method that fills named columns, one row per case. The slot then
 * fetches each row with QFETCH and compares it with what the function returns. Every slot builds
 * its own header or entry, so no state is shared between slots and they can run in any order.
 */
#include "catalog/PoEntry.h"
#include "catalog/PoEntryList.h"

#include <QTimeZone>
#include <QTest>

using namespace lexmint;

// Registers TPoHeaderIds with Qt's meta-type system so it can be a QTest data column and be read
// back by QFETCH.
Q_DECLARE_METATYPE(TPoHeaderIds)

namespace {
// Builds a QString of exactly n UTF-16 units, so embedded NUL characters survive; these separate
// the plural forms of a msgstr. Converting from a null-terminated pointer would stop at the first
// NUL.
QString withNul(const char16_t *s, qsizetype n) { return QString::fromUtf16(s, n); }
}

class TestPoEntry : public QObject {
    Q_OBJECT
private slots:
    // The rows show the rules of ParseHeaderText. Field names match in any case, and a leading
    // blank makes a line match no field. Values are trimmed of blanks, tabs and CR. A missing
    // final line feed is fine, and when a field repeats the later line wins.
    void parseHeaderText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TPoHeaderIds>("id");
        QTest::addColumn<QString>("value");
        QTest::newRow("field name in any case") << "language: de\n" << hiLanguage << "de";
        QTest::newRow("team is not language") << "Language-Team: German <de@li.org>\n" << hiLanguage << "";
        QTest::newRow("team") << "Language-Team: German <de@li.org>\n" << hiLanguageTeam << "German <de@li.org>";
        QTest::newRow("last line without line feed") << "MIME-Version: 1.0\nLanguage: fr" << hiLanguage << "fr";
        QTest::newRow("later line wins") << "Language: de\nLanguage: de_AT\n" << hiLanguage << "de_AT";
        QTest::newRow("leading blank matches nothing") << " Language: de\n" << hiLanguage << "";
        QTest::newRow("value trimmed") << "X-Generator:\t lexdesk 1.0 \r\n" << hiXGenerator << "lexdesk 1.0";
        QTest::newRow("no blank after the colon") << "Plural-Forms:nplurals=2;\n" << hiPluralForms << "nplurals=2;";
        QTest::newRow("source charset") << "X-Poedit-SourceCharset: UTF-8\n" << hiXSourceCharset << "UTF-8";
    }
    // hiProjectId is seeded before the parse so the row also proves that ParseHeaderText clears
    // fields the text never mentions. The reset check is skipped when hiProjectId is itself the
    // field under test.
    void parseHeaderText()
    {
        QFETCH(QString, text);
        QFETCH(TPoHeaderIds, id);
        QFETCH(QString, value);
        TPoHeader header;
        SetHeaderItem(header, hiProjectId, QStringLiteral("stale"));
        ParseHeaderText(header, text);
        QCOMPARE(GetHeaderItem(header, id), value);
        if (id != hiProjectId)
            QCOMPARE(GetHeaderItem(header, hiProjectId), QString());   // every field is reset first
    }

    void buildHeaderText()
    {
        TPoHeader header;
        SetHeaderItem(header, hiContentType, QStringLiteral("text/plain; charset=UTF-8"));
        SetHeaderItem(header, hiProjectId, QStringLiteral("Demo 1.0"));
        // Only set fields are written, each as name, blank, value and line feed, in table order:
        // Project-Id-Version comes first although it was set after Content-Type.
        QCOMPARE(BuildHeaderText(header),
                 QStringLiteral("Project-Id-Version: Demo 1.0\nContent-Type: text/plain; charset=UTF-8\n"));

        // Known fields come in table order, the others after them in their order, each
        // line as it was; blank lines go.
        ParseHeaderText(header, QStringLiteral("X-Poedit-SourceCharset: utf-8\nReport-Msgid-Bugs-To: x@y\n \n"
                                               "MIME-Version: 1.0\n Language: indented\nLanguage: de\nX-Tool: a\n"
                                               "X-Tool: b\nContent-Transfer-Encoding: 8bit"));
        // Traced: Language, MIME-Version, Content-Transfer-Encoding and X-Poedit-SourceCharset are
        // known fields and come first, in table order. Report-Msgid-Bugs-To, the indented Language
        // line (kept with its blank) and both X-Tool lines follow in input order. The blank-only
        // line is dropped.
        QCOMPARE(BuildHeaderText(header), QStringLiteral("Language: de\nMIME-Version: 1.0\n"
                                                         "Content-Transfer-Encoding: 8bit\n"
                                                         "X-Poedit-SourceCharset: utf-8\n"
                                                         "Report-Msgid-Bugs-To: x@y\n Language: indented\n"
                                                         "X-Tool: a\nX-Tool: b\n"));
        ParseHeaderText(header, QStringLiteral("Language: fr\n"));
        QCOMPARE(BuildHeaderText(header), QStringLiteral("Language: fr\n"));   // a new parse starts afresh
        // Every table name carries its trailing colon; the next check pins the text behind
        // hiContentEncoding.
        for (int id = 0; id < PoHeaderIdCount; ++id)
            QVERIFY(HeaderFieldName(TPoHeaderIds(id)).endsWith(QLatin1Char(':')));
        QCOMPARE(HeaderFieldName(hiContentEncoding), QStringLiteral("Content-Transfer-Encoding:"));
    }

    // CutFirstLine returns the text up to the first line feed and removes that line and its line
    // feed from the argument. Without a line feed it takes everything and leaves the argument
    // empty.
    void cutFirstLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("rest");
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("no line feed") << "abc" << "abc" << "";
        QTest::newRow("two lines") << "a\nb\n" << "a" << "b\n";
        QTest::newRow("empty first line") << "\nb" << "" << "b";
    }
    // The argument is changed in place, so the fetched text is compared with the expected rest
    // after the call.
    void cutFirstLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QFETCH(QString, rest);
        QCOMPARE(CutFirstLine(text), line);
        QCOMPARE(text, rest);
    }

    // Offsets are seconds east of UTC, written as sign, two-digit hours and two-digit minutes. So
    // -19800 s (5.5 h behind) gives -0530, and 20700 s (5 h 45 min) gives +0545. Zero gets a plus
    // sign.
    void dates_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTC") << 0 << "+0000";
        QTest::newRow("one hour ahead") << 3600 << "+0100";
        QTest::newRow("five and a half behind") << -19800 << "-0530";
        QTest::newRow("five and three quarters ahead") << 20700 << "+0545";
        QTest::newRow("twelve ahead") << 43200 << "+1200";
    }
    void dates()
    {
        QFETCH(int, offset);
        QFETCH(QString, text);
        QCOMPARE(UtcOffsetText(offset), text);
        // The time is built in a fixed-offset zone equal to the row's offset. PoDateTime must
        // therefore keep the wall-clock 14:07, drop the seconds and append the same offset text.
        const QDateTime local(QDate(2024, 3, 5), QTime(14, 7, 59), QTimeZone(offset));
        QCOMPARE(PoDateTime(local), QStringLiteral("2024-03-05 14:07") + text);
    }

    void currentDateHasHeaderForm()
    {
        // Without an argument only the shape can be checked, since the current time and zone vary:
        // date, blank, hours:minutes, then a signed four-digit offset.
        static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d[+-]\\d{4}$"));
        QVERIFY2(form.match(PoDateTime()).hasMatch(), qPrintable(PoDateTime()));
    }

    // Assign copies every field, and the copy's lists are independent of the source's. Clearing
    // the copy's comments and adding a flag to the copy leave the source's lists as they were.
    void assignCopiesLists()
    {
        TPoEntry source;
        source.UserCommentList = QStringList{QStringLiteral("# note")};
        source.MsgId = QStringLiteral("File");
        source.MsgStr = QStringLiteral("Datei");
        source.IdEntry = 4;
        source.IdLine = 9;
        source.Fuzzy = true;
        source.Merged = true;
        source.MsgCtxt = QStringLiteral("menu");
        source.Flags.add(u"c-format");
        TPoEntry copy;
        copy.Assign(source);
        copy.UserCommentList.clear();
        copy.Flags.add(u"no-wrap");
        QCOMPARE(source.UserCommentList, QStringList{QStringLiteral("# note")});
        QCOMPARE(source.Flags.toList(), QStringList{QStringLiteral("c-format")});
        QCOMPARE(copy.Flags.toList(), (QStringList{QStringLiteral("c-format"), QStringLiteral("no-wrap")}));
        QCOMPARE(copy.MsgStr, source.MsgStr);
        QCOMPARE(copy.MsgCtxt, source.MsgCtxt);
        QVERIFY(copy.Fuzzy && copy.Merged && copy.IdEntry == 4 && copy.IdLine == 9);
        // Clear gives IdEntry -1 and IdLine 0, both flags false, no context and no flags.
        copy.Clear();
        QVERIFY(copy.MsgId.isEmpty() && !copy.Fuzzy && !copy.Merged && copy.IdEntry == -1 && copy.IdLine == 0);
        QVERIFY(!copy.HasMsgCtxt() && copy.Flags.isEmpty());
    }

    // A msgstr with NUL separators holds plural forms. IsTranslationEmpty is true only when no
    // form has text. HasEmptyTranslationForm is true when at least one form is empty, so "a\0"
    // (second form empty) is not empty yet has an empty form.
    void translationEmptiness_data()
    {
        QTest::addColumn<QString>("msgstr");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("someFormEmpty");
        QTest::newRow("empty") << "" << true << true;
        QTest::newRow("translated") << "Datei" << false << false;
        QTest::newRow("untranslated plural") << withNul(u"\0", 1) << true << true;
        QTest::newRow("three empty forms") << withNul(u"\0\0", 2) << true << true;
        QTest::newRow("all forms") << withNul(u"a\0b", 3) << false << false;
        QTest::newRow("second form missing") << withNul(u"a\0", 2) << false << true;
        QTest::newRow("first form missing") << withNul(u"\0b", 2) << false << true;
        QTest::newRow("middle form missing") << withNul(u"a\0\0c", 4) << false << true;
    }
    void translationEmptiness()
    {
        QFETCH(QString, msgstr);
        QFETCH(bool, empty);
        QFETCH(bool, someFormEmpty);
        QCOMPARE(IsTranslationEmpty(msgstr), empty);
        QCOMPARE(HasEmptyTranslationForm(msgstr), someFormEmpty);
    }

    // The key keeps the first character, upper-cased in the lower-case ASCII row and unchanged for
    // é and &, and follows it with digits. Robert and Rupert both give R163. The key is padded
    // with zeros to the measure and stops at it: Programmer at 12 gives P plus five digits plus
    // six zeros. Empty text gives an empty key.
    void similarityKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("key");
        QTest::newRow("Robert") << "Robert" << 4 << "R163";
        QTest::newRow("Rupert") << "Rupert" << 4 << "R163";
        QTest::newRow("Ashcraft: h does not separate") << "Ashcraft" << 4 << "A261";
        QTest::newRow("Pfister: first code counts") << "Pfister" << 4 << "P236";
        QTest::newRow("Tymczak") << "Tymczak" << 4 << "T522";
        QTest::newRow("measure 5 pads") << "Robert" << 5 << "R1630";
        QTest::newRow("ampersand stays first") << "&File" << 5 << "&1400";
        QTest::newRow("lower-case first letter") << "robert" << 4 << "R163";
        QTest::newRow("non-ASCII first letter stays") << "\u00e9t\u00e9" << 4 << "\u00e9300";
        QTest::newRow("empty") << "" << 5 << "";
        QTest::newRow("blank separates equal codes") << "Sacks sox" << 4 << "S222";
        QTest::newRow("long text stops at the measure") << "Programmer" << 12 << "P62656000000";
    }
    void similarityKey()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, key);
        QCOMPARE(SimilarityKey(text, length), key);
    }
};

// Runs the slots without a GUI application object; the included moc file supplies the meta-object
// code for the Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(TestPoEntry)
#include "tst_poentry.moc"
