begin
  Show(_('first line is fine'));
  Show(_('café is Latin-1'));
  Show(_('after the bad byte, in the other encoding'));
end.
