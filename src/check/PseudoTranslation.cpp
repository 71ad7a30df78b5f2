/*
 * Turns each text of a template into a pseudo-translation. PseudoTranslate walks the catalogue,
 * rewrites the header fields for the pseudo language and, for each live entry, picks a text kind
 * from the entry's form-path comment and passes its msgid through PseudoText. PseudoText splits
 * hints at their first "|" and filters at every "|", and hands each part to pseudoPart. pseudoPart
 * keeps outer blanks and line feeds outside the brackets, copies the spans matched by
 * protectedSpans unchanged, swaps ASCII letters for accented ones and pads before the closing
 * bracket. Obsolete entries are left as they are.
 */
#include "check/PseudoTranslation.h"

#include "catalog/PoEntryList.h"

#include <QRegularExpression>

namespace lexmint {

namespace {

// The accented letter shown for each ASCII letter.
QChar accented(QChar c)
{
    // Twenty-six entries, one for each letter from 'a' on, read by the letter's offset; the
    // terminating null of the literal is never reached by the lookup.
    static const char16_t lower[] = u"\u00e5\u0180\u00e7\u00f0\u00e9\u0192\u011d\u0125\u00ee\u0135\u0137\u013c\u0271"
                                    u"\u00f1\u00f6\u00fe\u01eb\u0155\u0161\u0163\u00fb\u1e7d\u0175\u1e8b\u00fd\u017e";
    static const char16_t upper[] = u"\u00c5\u0181\u00c7\u00d0\u00c9\u0191\u011c\u0124\u00ce\u0134\u0136\u013b\u1e3e"
                                    u"\u00d1\u00d6\u00de\u01ea\u0154\u0160\u0162\u00db\u1e7c\u0174\u1e8a\u00dd\u017d";
    const char16_t u = c.unicode();
    // Only ASCII letters are looked up, e.g. 'c' reads offset 2 of lower; digits, signs and all
    // other characters come back unchanged.
    if (u >= u'a' && u <= u'z')
        return QChar(lower[u - u'a']);
    if (u >= u'A' && u <= u'Z')
        return QChar(upper[u - u'A']);
    return c;
}

// The spans a program reads: format directives of Free Pascal, C (with positions and
// length modifiers) and Qt, accelerators, markup and placeholders.
const QRegularExpression &protectedSpans()
{
    // At each position the alternatives are tried from left to right, so a Free Pascal directive
    // such as "%0:s" or "%-8.2f" matches before the C pattern is tried. Whatever a pattern matches
    // is copied verbatim and still counts towards the growth. "&&" is kept whole, and a single "&"
    // keeps the non-blank character after it, so the accelerator letter is not accented.
    static const QRegularExpression re(QStringLiteral(
        "%(?:\\d*:)?-?(?:\\d+|\\*)?(?:\\.(?:\\d+|\\*)?)?[dDuUxXeEfFgGnNmMsSpP%]"                       // Free Pascal
        "|%(?:\\d+\\$)?[-+ #0']*(?:\\d+|\\*(?:\\d+\\$)?)?(?:\\.(?:\\d+|\\*(?:\\d+\\$)?))?"
        "(?:hh|h|ll|l|L|q|j|z|Z|t|I64|I32|I)?[diouxXeEfFgGaAcCsSpn]"                                   // C
        "|%L?\\d{1,2}"                                                                               // Qt
        "|<[^<>\\n]*>|&[A-Za-z]+;|&#\\d+;|\\{[^{}\\n]*\\}"                                          // markup, placeholders
        "|&&|&(?=[^\\s&])."));                                                                       // accelerators
    return re;
}

// The characters pseudoPart keeps outside the brackets, at either end of a part.
bool isEdge(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r'); }

// One part: accents outside the protected spans, brackets inside the outer blanks and
// line feeds, the growth before the closing bracket.
QString pseudoPart(const QString &part, int expandPercent)
{
    // Trims edge characters from both ends; a part that is empty or made only of them comes back
    // unchanged, with no brackets.
    qsizetype begin = 0, end = part.size();
    while (begin < end && isEdge(part[begin]))
        ++begin;
    while (end > begin && isEdge(part[end - 1]))
        --end;
    if (begin == end)
        return part;
    const QString core = part.mid(begin, end - begin);
    QString out;
    out.reserve(core.size() * 2);
    // visible counts every character of the core, whether accented or protected, and is the base
    // of the growth; at is the end of the last protected span copied.
    qsizetype visible = 0, at = 0;
    QRegularExpressionMatchIterator it = protectedSpans().globalMatch(core);
    const auto plain = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            out.append(accented(core[i]));
            ++visible;
        }
    };
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The plain run before each match is accented, then the match itself is copied as it is.
        plain(at, m.capturedStart());
        out.append(m.captured());
        visible += m.capturedLength();
        at = m.capturedEnd();
    }
    plain(at, core.size());
    // Growth is rounded up and the two brackets are taken out of it: 10 visible characters at 35%
    // give (350 + 99) / 100 = 4, so 2 middle dots; 4 characters give 2 - 2 = 0 and no dots.
    const qsizetype growth = (visible * expandPercent + 99) / 100 - 2;   // the brackets count
    // Leading edge characters go before the opening bracket and trailing ones after the closing
    // bracket, so "\nSave " becomes "\n[" plus the accented word, the dots, "]" and the blank.
    QString result = part.left(begin) + QLatin1Char('[') + out;
    if (growth > 0)
        result += QString(growth, QChar(u'\u00b7'));
    return result + QLatin1Char(']') + part.mid(end);
}

PseudoTextKind kindOf(const TPoEntry &e)
{
    // Matches a "#." comment holding a single dotted path that ends in Hint or Filter, in any
    // case; the first comment that matches decides the kind, and an entry without one is Plain.
    static const QRegularExpression path(QStringLiteral("^#\\.\\s*[A-Za-z_][A-Za-z0-9_.]*\\.(Hint|Filter)\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QString &c : e.AutoCommentList) {
        const QRegularExpressionMatch m = path.match(c);
        if (m.hasMatch())
            return m.captured(1).compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0 ? PseudoTextKind::Hint
                                                                                             : PseudoTextKind::Filter;
    }
    return PseudoTextKind::Plain;
}

} // namespace

QString PseudoText(const QString &text, PseudoTextKind kind, int expandPercent)
{
    // An empty text gives an empty result, never "[]".
    if (text.isEmpty())
        return text;
    switch (kind) {
    case PseudoTextKind::Plain:
        return pseudoPart(text, expandPercent);
    case PseudoTextKind::Hint: {
        // Only the first "|" splits the text; any later "|" stays inside the long part, within its
        // brackets.
        const qsizetype pipe = text.indexOf(QLatin1Char('|'));
        if (pipe < 0)
            return pseudoPart(text, expandPercent);
        return pseudoPart(text.left(pipe), expandPercent) + QLatin1Char('|')
               + pseudoPart(text.mid(pipe + 1), expandPercent);
    }
    case PseudoTextKind::Filter: {
        // "Description|*.ext|Description|*.ext": the masks are read by the dialog.
        QStringList parts = text.split(QLatin1Char('|'));
        // Even indexes are descriptions and get pseudo text, while odd indexes are masks and are
        // copied: "Text|*.txt|All|*" keeps "*.txt" and "*" as they are.
        for (qsizetype i = 0; i < parts.size(); i += 2)
            parts[i] = pseudoPart(parts[i], expandPercent);
        return parts.join(QLatin1Char('|'));
    }
    }
    // Reached only when kind holds a value outside the three enumerators.
    return text;
}

void PseudoTranslate(TPoEntryList &catalogue, const PseudoOptions &options)
{
    for (TPoEntry *e = catalogue.FindFirst(); e; e = catalogue.FindNext(e)) {
        if (IsObsoleteMsgId(e->MsgId))
            continue;
        // The header entry is not made pseudo: it gets the pseudo language, UTF-8, 8bit and a
        // two-form English plural rule, and UpdateHeader then writes the header fields back into
        // the entry.
        if (IsHeaderEntry(*e)) {
            catalogue.SetHeader(hiLanguage, options.language);
            catalogue.SetHeader(hiContentType, QStringLiteral("text/plain; charset=UTF-8"));
            catalogue.SetHeader(hiContentEncoding, QStringLiteral("8bit"));
            catalogue.SetHeader(hiPluralForms, QStringLiteral("nplurals=2; plural=(n != 1);"));
            catalogue.SetHeader(hiRevisionDate, PoDateTime());
            catalogue.SetHeader(hiLastTranslator, QStringLiteral("Pseudo-translation"));
            catalogue.SetHeader(hiLanguageTeam, QStringLiteral("none"));
            catalogue.UpdateHeader(*e);
            e->Fuzzy = false;
            continue;
        }
        const PseudoTextKind kind = kindOf(*e);
        // A plural entry always gets exactly two forms, the pseudo text of the singular msgid and
        // then of the plural one, which matches the nplurals=2 set in the header.
        if (IsPluralMsgId(e->MsgId)) {
            const QStringList ids = e->MsgId.split(PluralSeparator);
            e->MsgStr = PseudoText(ids.first(), kind, options.expandPercent) + PluralSeparator
                        + PseudoText(ids.last(), kind, options.expandPercent);
        } else {
            e->MsgStr = PseudoText(e->MsgId, kind, options.expandPercent);
        }
        // Fuzzy is cleared on every filled entry, as it is on the header.
        e->Fuzzy = false;
    }
}

} // namespace lexmint
