begin
  Show(_('from b'));
end.
