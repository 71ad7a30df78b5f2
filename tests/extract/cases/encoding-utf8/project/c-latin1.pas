begin
  Show(_('first line is fine'));
  Show(_('café is Latin-1'));
  Show(_('never reached'));
end.
