begin
  Show(_('from a'));
end.
