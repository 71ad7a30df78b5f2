begin
  Show(_('next file is read'));
end.
