begin
  Show(_('from A.pas'));
end.
