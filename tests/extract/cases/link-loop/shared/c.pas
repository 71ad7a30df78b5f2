begin
  Show(_('linked'));
end.
