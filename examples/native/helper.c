#include <libintl.h>
#define _(s) gettext(s)

/* A C helper of the example program; GNU xgettext reads its strings. */
const char *helper_status(int ok)
{
    return ok ? _("The helper is ready.") : _("The helper failed.");
}
