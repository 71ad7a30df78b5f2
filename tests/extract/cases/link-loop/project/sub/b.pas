begin
  Show(_('below'));
end.
