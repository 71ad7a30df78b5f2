begin
  Show(_('top'));
end.
