begin
  Show(_('same'));
  // first occurrence
  Show(_('same'));
  Show(_(' same'));
end.
