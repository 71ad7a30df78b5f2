#pragma once
// The one lookup through which every user-visible text passes before it is shown or
// filled in: an English source text (or message pattern) goes in, its translation into
// the user-interface language chosen at start comes out, or the text itself when there
// is none. Shared dialogs look their texts up in the domain "dialogs", everything else
// in the default domain ("default"). The catalogues come from UiTranslator.h.
//
// The names follow the gettext keywords so that the suite's own extraction (GNU
// xgettext with the keyword "_") finds these texts in our sources.

#include <QString>

namespace lexmint {

inline constexpr const char *DialogsDomain = "dialogs";

QString _(const char *english);
QString _(const QString &english);
QString dgettext(const char *domain, const char *english);

// A message whose line breaks are a carriage return and a line feed. The catalogues hold
// it with plain line feeds (their reader takes "\r" for the letter r), so it is looked up
// in that form and gets its carriage returns back afterwards.
QString withCrLf(const QString &text);

} // namespace lexmint
