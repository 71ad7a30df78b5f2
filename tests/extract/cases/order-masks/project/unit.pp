begin
  Show(_('Free Pascal unit'));
end.
