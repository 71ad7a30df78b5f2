/* Returns one marked text from a second source file in the same folder. */
const char *b(void) { return _("Second file still read"); }
