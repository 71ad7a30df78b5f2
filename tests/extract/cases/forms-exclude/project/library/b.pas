begin
  Show(_('From library/b.pas'));
end.
