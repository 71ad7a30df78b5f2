begin
  Show(_('never read'));
end.
