unit a;
// a UTF-8 unit in a project that chose ISO-8859-1
begin
  Show(_('café first'));
  Show(_('Русский'));
end.
