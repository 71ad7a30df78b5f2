#pragma once
// The languages in which the user wants to read a program's messages.

#include <QStringList>

namespace lexmint {

// The user's user-interface languages, most preferred first ("de-DE", "de"). Empty when
// the user asked for untranslated messages: on POSIX systems the messages locale
// (LC_ALL, else LC_MESSAGES, else LANG) is "C" or "POSIX", or none is set; the LANGUAGE
// list is then ignored, as gettext ignores it, so that a script can count on English
// text by setting LC_ALL=C.
QStringList systemUiLanguages();

} // namespace lexmint
