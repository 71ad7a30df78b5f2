begin
  Show(_('before'));
  Show(ngettext('', '%d files', n));
  Show(_('skipped after the error'));
end.
