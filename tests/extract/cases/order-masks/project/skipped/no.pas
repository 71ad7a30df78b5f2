begin
  Show(_('from skipped/no.pas'));
end.
