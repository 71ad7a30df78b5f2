begin
  Show(_('Ignored before the error'));
  Show(_('Ignored after the error'));
  Show(_('Kept'));
end.
