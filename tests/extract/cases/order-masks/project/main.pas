begin
  Show(_('from main.pas'));
end.
