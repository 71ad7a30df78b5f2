begin
  Show(_('from c'));
end.
