/* Returns one text marked with _ for a message extractor to find. */
const char *a(void) { return _("C twice"); }
