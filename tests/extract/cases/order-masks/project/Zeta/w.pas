begin
  Show(_('from Zeta/w.pas'));
end.
