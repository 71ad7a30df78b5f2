/* Marks one C string literal with _ for a message extractor to pick up. */
int f(void) { return _("C string"); }
