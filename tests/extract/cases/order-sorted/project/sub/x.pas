begin
  Show(_('from sub/x.pas'));
end.
