// Returns one marked text. The file name begins with a hyphen, which a tool could read as an
// option.
const char *e(void) { return _("From a file whose name begins with a dash"); }
