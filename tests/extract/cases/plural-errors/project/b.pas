begin
  Show(ngettext('one', '', n));
end.
