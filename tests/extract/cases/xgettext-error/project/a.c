/* Returns one marked text that holds a non-ASCII character. */
const char *a(void) { return _("café without an encoding"); }
