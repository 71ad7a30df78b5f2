begin
  Show(_('x' + #));
end.
