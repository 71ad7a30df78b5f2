/*
 * Marks texts for gettext: plain ones, one plural pair through ngettext, and one non-ASCII text.
 */
#include <libintl.h>
#define _(s) gettext(s)

const char *a(void) { return _("C text"); }
const char *b(void) { return _("Shared text"); }
const char *c(int n) { return ngettext("%d file", "%d files", n); }
const char *d(void) { return _("café in UTF-8"); }
