begin
  Show(_('from the file with a blank'));
end.
