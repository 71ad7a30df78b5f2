begin
  Show(_('Pascal text'));
  Show(_('Shared text'));
end.
