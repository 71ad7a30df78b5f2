/*
 * Runs the checks of a translation, entry by entry and over the whole catalogue, and gathers their
 * findings. CheckCatalogue sorts the entries by msgid line and checks the header's Plural-Forms
 * against ICU's plural rules. It passes each live entry through Checker::checkEntry, which counts
 * plural forms and checks Pascal formats before running checkForm on each form. It then looks for
 * shared accelerator letters within a form, adds msgfmt's format reports through MsgfmtFindings
 * and ends with the completeness thresholds. MsgfmtFormatCheck runs GNU msgfmt as a separate
 * process: start must come before finish, which collects the (line, message) pairs that
 * MsgfmtFindings takes.
 */
#include "check/TranslationChecks.h"

#include "catalog/PascalFormat.h"
#include "catalog/PoEntryList.h"
#include "extract/ConsoleTool.h"
#include "platform/Format.h"
#include "stats/PoStatistics.h"
#include "stats/ReleaseGate.h"
#include "uitranslate/UiText.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>

namespace lexmint {

namespace {

// Marks an entry for the built-in Pascal format check, and keeps msgfmt's reports off that entry.
const QString PascalFlag = QStringLiteral("object-pascal-format");

QStringList formsOf(const QString &msgstr) { return msgstr.split(PluralSeparator); }

// Accelerator marks: "&" before a letter or digit; "&&" is a literal ampersand, and an
// "&" before a blank or a sign ("Tom & Jerry", "&%s") is text as it is meant.
QList<QChar> acceleratorsOf(QStringView text)
{
    QList<QChar> letters;
    // The loop stops one character short of the end, so a lone trailing "&" is no mark. "&&" skips
    // both characters, so "&&&F" yields F, and letters are upper-cased, so "&file" gives 'F'.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (text[i + 1].isLetterOrNumber())
            letters.append(text[i + 1].toUpper());
    }
    return letters;
}

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// The ending the punctuation check keeps: ":", "..." or "?", with the forms other
// scripts write for them.
enum class Ending { None, Colon, Ellipsis, Question };

Ending endingOf(QStringView text)
{
    // Trailing blanks, tabs and line feeds are dropped first, so "Name: " and "Name:\n" both end
    // in a colon.
    while (!text.isEmpty() && (isBlank(text.back()) || text.back() == QLatin1Char('\n')))
        text.chop(1);
    // The ellipsis is tested before the last character because '.' is not among the cases below;
    // the other script forms listed in the switch count as the ASCII sign.
    if (text.endsWith(u"...") || text.endsWith(u'\u2026'))
        return Ending::Ellipsis;
    if (text.isEmpty())
        return Ending::None;
    switch (text.back().unicode()) {
    case u':': case u'\uFF1A':
        return Ending::Colon;
    case u'?': case u'\uFF1F': case u'\u037E': case u'\u061F':
        return Ending::Question;
    default:
        return Ending::None;
    }
}

QString endingText(Ending e)
{
    switch (e) {
    case Ending::Colon: return QStringLiteral(":");
    case Ending::Ellipsis: return QStringLiteral("...");
    case Ending::Question: return QStringLiteral("?");
    case Ending::None: break;
    }
    return QString();
}

// The form paths of an entry ("MainForm.Panel1.Button1.Caption") from its "#." lines.
QStringList formPathsOf(const TPoEntry &e)
{
    // Matches a "#." line that holds nothing but a dotted identifier path of at least two parts; a
    // comment with words or blanks in it is not a path.
    static const QRegularExpression path(QStringLiteral("^#\\.\\s*([A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)+)\\s*$"));
    QStringList paths;
    for (const QString &c : e.AutoCommentList) {
        if (!c.startsWith(QLatin1String("#.")))
            continue;
        const QRegularExpressionMatch m = path.match(c);
        if (m.hasMatch())
            paths.append(m.captured(1));
    }
    return paths;
}

// Pascal sources, forms and resource string tables, as the references of an entry name
// them ("main.pas:12", "mainform.lfm:3", "unitname.resourcename"), or a form path.
bool isPascalEntry(const TPoEntry &e)
{
    // A reference counts when it names a Pascal source, form or resource string file, with or
    // without ":line". An identifier pair also counts when its second part is at least five
    // characters long, so a short pair such as "a.b" does not.
    static const QRegularExpression pascalFile(QStringLiteral("\\.(pas|pp|p|inc|lpr|dpr|dpk|lpk|lfm|dfm|xfm|fmx|rsj|rst)(:\\d+)?$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression resourceName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]{4,}$"));
    if (!formPathsOf(e).isEmpty())
        return true;
    for (const QString &c : e.AutoCommentList) {
        if (!c.startsWith(QLatin1String("#:")))
            continue;
        // The references on one "#:" line are separated by blanks, and each one is tested on its
        // own.
        for (const QString &ref : QStringView(c).mid(2).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (pascalFile.match(ref).hasMatch() || resourceName.match(ref).hasMatch())
                return true;
    }
    return false;
}

bool endsWithProperty(const QString &path, QLatin1String property)
{
    // Only the text after the last dot is compared, in any case, so "Form1.Button1.hint" ends with
    // Hint; a path without a dot never matches.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && QStringView(path).mid(dot + 1).compare(property, Qt::CaseInsensitive) == 0;
}

QString quoted(QString text)
{
    // Line feeds are shown as "\n" and a text longer than 60 characters is cut to 57 plus "...",
    // so a message stays on one line.
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    if (text.size() > 60)
        text = text.left(57) + QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Holds references to the file name, the options and the output list, so all three must outlive
// it. report is the one place that drops findings of disabled checks, and on lets callers skip the
// work of a disabled check altogether.
class Checker {
public:
    Checker(const QString &file, const CheckOptions &options, QList<CheckFinding> &out)
        : m_file(file), m_options(options), m_out(out) {}

    void checkEntry(const TPoEntry &e, int nplurals);
    void checkAcceleratorLetters(const std::vector<const TPoEntry *> &entries);

    void report(int line, CheckSeverity severity, const QString &id, const QString &message)
    {
        if (!m_options.disabled.contains(id))
            m_out.append({m_file, line, severity, id, message});
    }
    bool on(const QString &id) const { return !m_options.disabled.contains(id); }

private:
    void checkForm(const TPoEntry &e, const QString &original, const QString &translation, CheckSeverity error,
                   const QString &formName);
    const QString &m_file;
    const CheckOptions &m_options;
    QList<CheckFinding> &m_out;
};

void Checker::checkForm(const TPoEntry &e, const QString &original, const QString &translation, CheckSeverity error,
                        const QString &formName)
{
    const int line = e.IdLine;
    // Every finding of a form points at the entry's msgid line; for plural entries the message is
    // prefixed with "plural form N".
    const auto where = [&](const QString &message) {
        return formName.isEmpty() ? message : formName + QStringLiteral(": ") + message;
    };
    // Line-count, blanks and punctuation findings are always warnings; the other checks here use
    // the severity passed in, which is a warning for fuzzy entries.
    const CheckSeverity warning = CheckSeverity::Warning;

    if (on(QStringLiteral("accelerator"))) {
        const qsizetype want = acceleratorsOf(original).size();
        const qsizetype got = acceleratorsOf(translation).size();
        // Only an original with exactly one mark or none is compared, so one with two or more
        // marks is not checked. "&Open" against "Ouvrir" reports a missing mark; "Open" against
        // "&Ouvrir" asks for "&&".
        if (want == 1 && got != 1)
            report(line, error, QStringLiteral("accelerator"),
                   where(got == 0 ? fmt(_("%s has an accelerator (&), the translation none"), {quoted(original)})
                                  : fmt(_("%s has one accelerator (&), the translation %d"), {quoted(original), int(got)})));
        else if (want == 0 && got > 0)
            report(line, error, QStringLiteral("accelerator"),
                   where(fmt(_("%s has no accelerator (&), the translation has one; write \"&&\" for an ampersand"),
                             {quoted(original)})));
    }

    if (on(QStringLiteral("line-ends"))) {
        // Leading and trailing line feeds are compared separately, so one text can give two
        // findings.
        const bool startsO = original.startsWith(QLatin1Char('\n')), startsT = translation.startsWith(QLatin1Char('\n'));
        const bool endsO = original.endsWith(QLatin1Char('\n')), endsT = translation.endsWith(QLatin1Char('\n'));
        if (startsO != startsT)
            report(line, error, QStringLiteral("line-ends"),
                   where(startsO ? fmt(_("%s begins with a line feed, the translation does not"), {quoted(original)})
                                 : fmt(_("the translation begins with a line feed, %s does not"), {quoted(original)})));
        if (endsO != endsT)
            report(line, error, QStringLiteral("line-ends"),
                   where(endsO ? fmt(_("%s ends with a line feed, the translation does not"), {quoted(original)})
                               : fmt(_("the translation ends with a line feed, %s does not"), {quoted(original)})));
    }
    if (on(QStringLiteral("line-count"))) {
        // Counts every line feed, including the leading and trailing ones already compared above.
        const qsizetype o = original.count(QLatin1Char('\n')), t = translation.count(QLatin1Char('\n'));
        if (o != t)
            report(line, warning, QStringLiteral("line-count"),
                   where(fmt(_("%s has %d line feeds, the translation %d"), {quoted(original), int(o), int(t)})));
    }
    if (on(QStringLiteral("blanks"))) {
        // Only a blank or a tab in the first or last position counts; line feeds are left to the
        // checks above.
        const auto leading = [](const QString &s) { return !s.isEmpty() && isBlank(s.front()); };
        const auto trailing = [](const QString &s) { return !s.isEmpty() && isBlank(s.back()); };
        if (leading(original) != leading(translation))
            report(line, warning, QStringLiteral("blanks"),
                   where(leading(original) ? fmt(_("%s begins with a blank, the translation does not"), {quoted(original)})
                                           : fmt(_("the translation begins with a blank, %s does not"), {quoted(original)})));
        if (trailing(original) != trailing(translation))
            report(line, warning, QStringLiteral("blanks"),
                   where(trailing(original) ? fmt(_("%s ends with a blank, the translation does not"), {quoted(original)})
                                            : fmt(_("the translation ends with a blank, %s does not"), {quoted(original)})));
    }
    if (on(QStringLiteral("punctuation"))) {
        const Ending o = endingOf(original);
        // Only an original with one of the kept endings is checked, and the translation must end
        // the same way; a translation that adds a ":" of its own is not reported.
        if (o != Ending::None && endingOf(translation) != o)
            report(line, warning, QStringLiteral("punctuation"),
                   where(fmt(_("%s ends with \"%s\", the translation does not"), {quoted(original), endingText(o)})));
    }
    if (on(QStringLiteral("hint-pipe"))) {
        // Only entries with a form path ending in Hint are checked, and their counts of "|" must
        // match exactly.
        const QStringList paths = formPathsOf(e);
        const bool hint = std::any_of(paths.cbegin(), paths.cend(),
                                      [](const QString &p) { return endsWithProperty(p, QLatin1String("Hint")); });
        if (hint) {
            const qsizetype o = original.count(QLatin1Char('|')), t = translation.count(QLatin1Char('|'));
            if (o != t)
                report(line, error, QStringLiteral("hint-pipe"),
                       where(o > 0 ? fmt(_("the hint %s parts its short and long text with \"|\", the translation %s"),
                                         {quoted(original), t == 0 ? _("does not") : _("has another number of them")})
                                   : fmt(_("the hint %s has no \"|\", the translation has; the text after it would only "
                                           "show in a status bar"),
                                         {quoted(original)})));
        }
    }
}

void Checker::checkEntry(const TPoEntry &e, int nplurals)
{
    // An entry whose translation is empty gives no finding here.
    if (IsTranslationEmpty(e.MsgStr))
        return;
    // For a fuzzy entry, every error found in this entry's checks is lowered to a warning.
    const CheckSeverity error = e.Fuzzy ? CheckSeverity::Warning : CheckSeverity::Error;
    const bool plural = IsPluralMsgId(e.MsgId);
    const QStringList ids = e.MsgId.split(PluralSeparator);
    const QStringList forms = formsOf(e.MsgStr);

    // nplurals 0 means the header gave no count, and then the form count of a plural entry is not
    // compared; a non-plural entry with several forms is reported whatever the header says.
    if (plural && nplurals > 0 && forms.size() != nplurals)
        report(e.IdLine, error, QStringLiteral("plural-forms"),
               fmt(_("%s has %d plural forms, the header's Plural-Forms says %d"),
                   {quoted(ids.first()), int(forms.size()), nplurals}));
    else if (!plural && forms.size() > 1)
        report(e.IdLine, error, QStringLiteral("plural-forms"),
               fmt(_("%s has no plural but the translation has %d forms"), {quoted(ids.first()), int(forms.size())}));

    // Pascal format is checked when the entry has the flag. It is also checked when no flag names
    // any format or turns Pascal off, the last msgid holds Pascal directives and the entry's
    // references point to Pascal code.
    const bool pascal = e.Flags.contains(PascalFlag)
                        || (!e.Flags.contains(u"no-object-pascal-format") && !e.Flags.text().contains(u"-format")
                            && HasPascalFormatDirectives(ids.last()) && isPascalEntry(e));
    for (qsizetype k = 0; k < forms.size(); ++k) {
        if (forms[k].isEmpty())
            continue;
        // The first form is compared with the singular msgid and every later form with the plural
        // msgid, so with two forms, form 0 goes against msgid and form 1 against msgid_plural. A
        // plural entry with a single form is compared with the plural msgid.
        const QString &original = (k == 0 && !(plural && forms.size() == 1)) ? ids.first() : ids.last();
        const QString formName = plural ? fmt(_("plural form %d"), {int(k)}) : QString();
        if (pascal && on(QStringLiteral("pascal-format"))) {
            // As GNU does: every form against the plural msgid, which a form for a single
            // number may leave an argument out of.
            const QString &pattern = ids.last();
            if (const std::optional<QString> problem = CheckPascalFormat(pattern, forms[k], plural && forms.size() > 1))
                report(e.IdLine, error, QStringLiteral("pascal-format"),
                       (formName.isEmpty() ? QString() : formName + QStringLiteral(": "))
                           + fmt(_("%s: %s"), {quoted(pattern), *problem}));
        }
        // The form checks run for every non-empty form, after the format check.
        checkForm(e, original, forms[k], error, formName);
    }
}

// Two captions of one form whose translations share an accelerator letter that the
// originals did not share: the second can no longer be reached with its Alt key.
void Checker::checkAcceleratorLetters(const std::vector<const TPoEntry *> &entries)
{
    if (!on(QStringLiteral("accelerator-letter")))
        return;
    struct Seen {
        const TPoEntry *entry;
        QChar originalLetter;
    };
    // The first caption seen for a key is kept, and every later caption with the same key is
    // compared with it.
    std::map<std::pair<QString, QChar>, Seen> seen;   // (form, letter of the translation)
    for (const TPoEntry *e : entries) {
        // Only singular, translated, live entries with exactly one mark in both texts take part.
        if (IsPluralMsgId(e->MsgId) || IsTranslationEmpty(e->MsgStr) || IsObsoleteMsgId(e->MsgId))
            continue;
        const QList<QChar> o = acceleratorsOf(e->MsgId), t = acceleratorsOf(e->MsgStr);
        if (o.size() != 1 || t.size() != 1)
            continue;
        QSet<QString> forms;
        for (const QString &p : formPathsOf(*e))
            if (endsWithProperty(p, QLatin1String("Caption")))
                forms.insert(p.section(QLatin1Char('.'), 0, 0).toLower());
        for (const QString &form : forms) {
            const auto [it, added] = seen.try_emplace({form, t.first()}, Seen{e, o.first()});
            // No finding when the key is new, when the originals already shared the letter (the
            // clash was there before translation) or when the kept entry is this entry itself.
            if (added || it->second.originalLetter == o.first() || it->second.entry == e)
                continue;
            report(e->IdLine, CheckSeverity::Warning, QStringLiteral("accelerator-letter"),
                   fmt(_("the translation of %s uses the accelerator \"%s\" as the translation of %s (line %d) of the "
                         "same form does"),
                       {quoted(e->MsgId), QString(t.first()), quoted(it->second.entry->MsgId), it->second.entry->IdLine}));
        }
    }
}

// The languages ICU has plural rules of its own for, made once.
const QSet<QString> &pluralRuleLocales()
{
    // Built on first use and kept for the life of the process; when ICU fails the set stays empty,
    // and PluralCategoriesOf then returns 0 for every language.
    static const QSet<QString> locales = [] {
        QSet<QString> set;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::StringEnumeration> all(icu::PluralRules::getAvailableLocales(status));
        if (U_FAILURE(status) || !all)
            return set;
        while (const char *name = all->next(nullptr, status)) {
            if (U_FAILURE(status))
                break;
            // Names are lower-cased so that the lookup in PluralCategoriesOf ignores case.
            set.insert(QString::fromLatin1(name).toLower());
        }
        return set;
    }();
    return locales;
}

} // namespace

// Every severity other than Error is named "warning".
QString CheckSeverityName(CheckSeverity severity)
{
    return severity == CheckSeverity::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

QStringList CheckIds()
{
    return {QStringLiteral("pascal-format"), QStringLiteral("c-format"),     QStringLiteral("accelerator"),
            QStringLiteral("accelerator-letter"), QStringLiteral("hint-pipe"), QStringLiteral("line-ends"),
            QStringLiteral("line-count"),    QStringLiteral("blanks"),       QStringLiteral("punctuation"),
            QStringLiteral("plural-forms"),  QStringLiteral("plural-rules"), QStringLiteral("completeness")};
}

int NPluralsOf(const QString &pluralForms)
{
    // Takes the first "nplurals=N" anywhere in the field; a missing count gives 0, which callers
    // read as no valid count.
    static const QRegularExpression n(QStringLiteral("nplurals\\s*=\\s*(\\d+)"));
    const QRegularExpressionMatch m = n.match(pluralForms);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

int PluralCategoriesOf(const QString &language)
{
    // Normalises a code such as "pt-BR.UTF-8" to "pt_BR" and "sr@latin" to "sr" before the lookup.
    QString code = language.trimmed();
    code.replace(QLatin1Char('-'), QLatin1Char('_'));
    code = code.section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0);
    if (code.isEmpty())
        return 0;
    const QSet<QString> &known = pluralRuleLocales();
    // Only codes that ICU lists, either as given or by their language part, are asked; any other
    // code gives 0, so the header is not checked against it.
    if (!known.contains(code.toLower()) && !known.contains(code.section(QLatin1Char('_'), 0, 0).toLower()))
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icu::Locale(code.toLatin1().constData()), status));
    if (U_FAILURE(status) || !rules)
        return 0;
    // Whole numbers only: CLDR's categories for fractions and for millions in compact
    // notation have no gettext form of their own.
    QSet<QString> categories;
    // Counts the distinct keywords ICU selects for 0 through 1000. English gives 2 (one, other);
    // Polish gives 3 (one, few, many), as gettext's nplurals for it, since its other category only
    // covers fractions.
    for (int n = 0; n <= 1000; ++n) {
        const icu::UnicodeString keyword = rules->select(int32_t(n));
        categories.insert(QString::fromUtf16(reinterpret_cast<const char16_t *>(keyword.getBuffer()), keyword.length()));
    }
    return int(categories.size());
}

MsgfmtFormatCheck::MsgfmtFormatCheck() = default;
MsgfmtFormatCheck::~MsgfmtFormatCheck()
{
    // A check still running when the object is destroyed is killed, and waited on for up to five
    // seconds.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

bool MsgfmtFormatCheck::start(const QString &file, const QString &msgfmtPath)
{
    m_file = file;
    QFile in(file);
    // A file that cannot be opened is not this check's error: start returns true without a
    // process, and finish then reports success.
    if (!in.open(QIODevice::ReadOnly))
        return true;   // the catalogue's own reading reports it
    const QByteArray bytes = in.readAll();
    // Only a "#," line with a format flag other than Pascal's needs the tool.
    for (qsizetype at = bytes.indexOf("-format"); at >= 0; at = bytes.indexOf("-format", at + 1)) {
        const qsizetype lineStart = bytes.lastIndexOf('\n', at) + 1;
        if (!bytes.mid(lineStart, 2).startsWith("#,"))
            continue;
        const qsizetype lineEnd = bytes.indexOf('\n', at);
        // A negative lineEnd means the flag line is the last line and has no final line feed.
        const QByteArray flags = bytes.mid(lineStart + 2, (lineEnd < 0 ? bytes.size() : lineEnd) - lineStart - 2);
        for (const QByteArray &f : flags.split(',')) {
            const QByteArray flag = f.trimmed();
            if (flag.endsWith("-format") && !flag.startsWith("no-") && flag != "object-pascal-format") {
                m_needed = true;
                break;
            }
        }
        if (m_needed)
            break;
    }
    if (!m_needed)
        return true;
    // An explicit path is used as given; otherwise FindTool looks for msgfmt.
    const QString tool = msgfmtPath.isEmpty() ? FindTool(QStringLiteral("msgfmt")) : msgfmtPath;
    if (tool.isEmpty()) {
        m_error = _("GNU msgfmt is needed to check C formats but was not found beside lexkit or on PATH");
        return false;
    }
    // msgfmt does not take a byte-order mark: it reads a copy without one, under the
    // same name in a folder of its own, so its reports name the lines of the file.
    QString input = file;
    // With a UTF-8 byte-order mark, the rest of the bytes are written to a temporary folder owned
    // by this object, which keeps the copy until the check is over.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_copyDir = std::make_unique<QTemporaryDir>();
        input = m_copyDir->filePath(QFileInfo(file).fileName());
        QFile copy(input);
        // The write must return the full length less the three bytes of the mark, or the copy
        // counts as failed.
        if (!m_copyDir->isValid() || !copy.open(QIODevice::WriteOnly) || copy.write(bytes.mid(3)) != bytes.size() - 3
            || !copy.flush()) {
            m_error = fmt(_("Cannot write file \"%s\". %s"), {input, copy.errorString()});
            return false;
        }
    }
    m_input = input;
    m_process = std::make_unique<QProcess>();
    // --check-format and --use-fuzzy make msgfmt check the formats of fuzzy entries too, and the
    // compiled catalogue is thrown away.
    QStringList arguments{QStringLiteral("--check-format"), QStringLiteral("--use-fuzzy"), QStringLiteral("-o"),
                          QStringLiteral("/dev/null")};
    appendFileArguments(arguments, {input});
    // Stdout and stderr are kept apart so that finish reads only stderr, where msgfmt writes its
    // reports.
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(tool, arguments);
    // start returns once the process has begun and finish waits for it to end, so a caller can do
    // other work between the two.
    if (!m_process->waitForStarted(30000)) {
        m_error = fmt(_("Execution of \"%s\" failed:"), {tool}) + QLatin1Char(' ') + m_process->errorString();
        return false;
    }
    return true;
}

bool MsgfmtFormatCheck::finish(QList<std::pair<int, QString>> &reports)
{
    // Without a process, finish returns what start found: true when no check was needed, false
    // with m_error set when the tool was missing or the copy failed.
    if (!m_process)
        return m_error.isEmpty();
    m_process->closeWriteChannel();
    // Waits up to ten minutes; running out of time or a crash is an error.
    if (!m_process->waitForFinished(600000) || m_process->exitStatus() != QProcess::NormalExit) {
        m_error = fmt(_("msgfmt did not finish its check of %s"), {m_file});
        return false;
    }
    const QString output = QString::fromLocal8Bit(m_process->readAllStandardError());
    // msgfmt names the file as it was given; the line number follows it.
    const QString prefix = m_input + QLatin1Char(':');
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (!line.startsWith(prefix))
            continue;
        const QStringView rest = QStringView(line).mid(prefix.size());
        const qsizetype colon = rest.indexOf(QLatin1Char(':'));
        bool ok = false;
        // colon > 0 requires at least one character before the colon, and toInt must accept it as
        // a number.
        const int number = colon > 0 ? rest.left(colon).toInt(&ok) : 0;
        if (ok)
            reports.append({number, rest.mid(colon + 1).trimmed().toString()});
    }
    return true;
}

QList<CheckFinding> MsgfmtFindings(const TPoEntryList &catalogue, const QString &file, const CheckOptions &options,
                                   const QList<std::pair<int, QString>> &msgfmtReports)
{
    QList<CheckFinding> out;
    if (msgfmtReports.isEmpty())
        return out;
    Checker checker(file, options, out);
    // msgfmt's reports, each given to the entry it names.
    std::vector<const TPoEntry *> byLine;
    // Live entries with a known msgid line, sorted by it, so that a report's line can be mapped to
    // the entry whose msgid starts at or before it.
    for (const TPoEntry *e = catalogue.FindFirst(); e; e = catalogue.FindNext(e))
        if (e->IdLine > 0 && !IsObsoleteMsgId(e->MsgId))
            byLine.push_back(e);
    std::sort(byLine.begin(), byLine.end(), [](const TPoEntry *a, const TPoEntry *b) { return a->IdLine < b->IdLine; });
    for (const auto &[line, message] : msgfmtReports) {
        // upper_bound finds the first entry that starts after the reported line, and the one
        // before it is the entry the report falls in: with entries at 10 and 20, a report at 15
        // goes to the entry at 10, and one at 5 to no entry.
        auto it = std::upper_bound(byLine.begin(), byLine.end(), line,
                                   [](int l, const TPoEntry *e) { return l < e->IdLine; });
        if (it == byLine.begin())
            continue;
        const TPoEntry *e = *(it - 1);
        // The header and Pascal-flagged entries are skipped, since the Pascal format is checked by
        // this file's own code.
        if (IsHeaderEntry(*e) || e->Flags.contains(PascalFlag))
            continue;
        // Only format reports: what else msgfmt says of the file is no finding of this check.
        QString id;
        // The finding's id is the entry's format flag, the last one in the order toList gives when
        // there are several, so a "python-format" entry reports under python-format.
        for (const QString &flag : e->Flags.toList())
            if (flag.endsWith(QLatin1String("-format")) && !flag.startsWith(QLatin1String("no-")))
                id = flag;
        if (id.isEmpty())
            continue;
        // c-format findings follow their own switch, and the findings of every other format are
        // turned off along with c-format.
        if (id == QLatin1String("c-format") ? !checker.on(id) : !checker.on(QStringLiteral("c-format")))
            continue;
        checker.report(e->IdLine, e->Fuzzy ? CheckSeverity::Warning : CheckSeverity::Error, id, message);
    }

    return out;
}

// Checks one entry on its own with no file name; the checks over the whole catalogue do not run.
QList<CheckFinding> CheckEntry(const TPoEntry &entry, int nplurals, const CheckOptions &options)
{
    QList<CheckFinding> out;
    const QString noFile;
    Checker checker(noFile, options, out);
    checker.checkEntry(entry, nplurals);
    return out;
}

QList<CheckFinding> CheckCatalogue(const TPoEntryList &catalogue, const QString &file, const CheckOptions &options,
                                   const QList<std::pair<int, QString>> &msgfmtReports)
{
    QList<CheckFinding> out;
    Checker checker(file, options, out);
    std::vector<const TPoEntry *> entries;
    for (const TPoEntry *e = catalogue.FindFirst(); e; e = catalogue.FindNext(e))
        entries.push_back(e);
    // The stable sort keeps entries with equal lines in catalogue order, and the findings follow
    // this order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TPoEntry *a, const TPoEntry *b) { return a->IdLine < b->IdLine; });
    int headerLine = 1;
    for (const TPoEntry *e : entries)
        if (IsHeaderEntry(*e)) {
            headerLine = std::max(1, e->IdLine);
            break;
        }

    // The header's plural forms, against the language's rules.
    const QString pluralForms = catalogue.GetHeader(hiPluralForms);
    const int nplurals = NPluralsOf(pluralForms);
    const bool hasPlurals = std::any_of(entries.cbegin(), entries.cend(), [](const TPoEntry *e) {
        return !IsObsoleteMsgId(e->MsgId) && IsPluralMsgId(e->MsgId) && !IsTranslationEmpty(e->MsgStr);
    });
    // A missing Plural-Forms is an error only when the catalogue has translated, live plural
    // entries.
    if (hasPlurals && nplurals == 0)
        checker.report(headerLine, CheckSeverity::Error, QStringLiteral("plural-forms"),
                       _("the catalogue has plural entries but its header has no valid Plural-Forms field"));
    const QString language = catalogue.GetHeader(hiLanguage);
    // The rules check needs a count from the header and a language ICU knows, and an expected
    // count of 0 skips it; nplurals=2 for Polish gives a warning, since ICU finds 3.
    if (nplurals > 0 && checker.on(QStringLiteral("plural-rules"))) {
        const int expected = PluralCategoriesOf(language);
        if (expected > 0 && expected != nplurals)
            checker.report(headerLine, CheckSeverity::Warning, QStringLiteral("plural-rules"),
                           fmt(_("the header says nplurals=%d, but the plural rules of \"%s\" have %d forms"),
                               {nplurals, language, expected}));
    }

    // Header and obsolete entries are not checked form by form, but the accelerator-letter pass
    // gets all entries and filters them itself.
    for (const TPoEntry *e : entries)
        if (!IsHeaderEntry(*e) && !IsObsoleteMsgId(e->MsgId))
            checker.checkEntry(*e, nplurals);
    checker.checkAcceleratorLetters(entries);

    // msgfmt's findings come from a Checker of their own with the same options, and are appended
    // after the entry checks.
    out += MsgfmtFindings(catalogue, file, options, msgfmtReports);

    if (checker.on(QStringLiteral("completeness"))) {
        // With thresholds set, each threshold missed is an error; without them, an incomplete
        // catalogue is only a warning.
        const PoStatistics s = PoStatistics::of(catalogue);
        const ReleaseThresholds thresholds{options.minTranslatedPercent, options.maxFuzzy};
        for (const QString &miss : ThresholdMisses(s, thresholds))
            checker.report(headerLine, CheckSeverity::Error, QStringLiteral("completeness"), miss);
        if (!thresholds.isSet() && s.InComplete)
            checker.report(headerLine, CheckSeverity::Warning, QStringLiteral("completeness"),
                           fmt(_("incomplete: %d untranslated, %d fuzzy, %d with untranslated plural forms, of %d entries"),
                               {s.NotTranslated, s.Fuzzy, s.PartlyTranslated, s.Entries}));
    }

    // The stable sort by line merges the msgfmt and completeness findings into place, while
    // findings on one line keep their order.
    std::stable_sort(out.begin(), out.end(), [](const CheckFinding &a, const CheckFinding &b) { return a.line < b.line; });
    return out;
}

} // namespace lexmint
