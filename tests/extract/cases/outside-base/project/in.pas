begin
  Show(_('inside'));
end.
