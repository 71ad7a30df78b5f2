begin
  Show(_('outside the base directory'));
end.
