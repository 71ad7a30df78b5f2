begin
  Show(_('from b.pas'));
end.
