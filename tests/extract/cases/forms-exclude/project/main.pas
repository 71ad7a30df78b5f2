begin
  Show(_('From main.pas'));
end.
