/* Returns one marked text from a source file one folder below the project. */
const char *f(void) { return _("In a subfolder"); }
