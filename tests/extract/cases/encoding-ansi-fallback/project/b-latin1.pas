unit b;
begin
  Show(_('café in Latin-1'));
  Show(_('été € sign'));
end.
