begin
  Show(_('From other.pas'));
end.
