begin
  Show(_('b starts outside any comment'));
  (* open until the end
  _('swallowed')
