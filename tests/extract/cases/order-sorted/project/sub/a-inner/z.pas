begin
  Show(_('from sub/a-inner/z.pas'));
end.
