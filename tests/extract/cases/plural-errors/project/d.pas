begin
  Show(ngettext(' ', 'blank singular', n));
  Show(_('d is read'));
end.
