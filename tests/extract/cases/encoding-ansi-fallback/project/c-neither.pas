unit c;
begin
  Show(_('cafÃ©'));
  Show(_('bad ÿ here'));
  Show(_('after'));
end.
