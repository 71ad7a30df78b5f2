begin
  Show(_('Pascal text'));
end.
