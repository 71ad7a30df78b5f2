begin
  Show(_('café in Latin-1'));
  Show(_('euro € and ' + #$80));
  Show(_('undefined byte ' + #$81));
end.
