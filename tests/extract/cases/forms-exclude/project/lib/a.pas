begin
  Show(_('From lib/a.pas'));
end.
