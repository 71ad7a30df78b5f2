begin
  Show(_('From src/c.pas'));
end.
