#pragma once
// Pseudo-translation: a translation made from a template so that a developer sees, in
// the running program, which texts are cut off (each text grows by a share of its
// length), which are not translated (they lack the brackets and accents) and which are
// put together from pieces (brackets in the middle of a line).
//
// What a program reads stays as it is: Free Pascal Format() and C format directives,
// accelerators ("&F" keeps its letter, "&&" stays), the "|" between the short and long
// text of a hint (each part gets its own brackets), the file masks of a dialog filter,
// leading and trailing line feeds and blanks (outside the brackets), markup ("<b>",
// "&amp;", "{0}") and every plural form.

#include <QString>

namespace lexmint {

class TPoEntryList;

struct PseudoOptions {
    int expandPercent = 35;                 // growth of each text, of its letters and signs
    QString language = QStringLiteral("qps");   // reserved for local use by ISO 639: never a real language
};

enum class PseudoTextKind { Plain, Hint, Filter };

// One text made pseudo.
QString PseudoText(const QString &text, PseudoTextKind kind, int expandPercent);

// Fills every entry of a template with its pseudo-translation (plural entries with two
// forms, as the header's English plural rule says) and sets the header for it.
void PseudoTranslate(TPoEntryList &catalogue, const PseudoOptions &options);

} // namespace lexmint
