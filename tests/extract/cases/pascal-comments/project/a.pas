unit A;
{ A brace comment _('not extracted')
  spanning lines _('nor this') }
(* A parenthesis-star comment
   _('not extracted') *)
begin
  Show({inline} _('after inline brace'));
  Show((* inline *) _('after inline paren-star'));
  Show((*) still a complete comment *) _('after (*)'));
  // _('in a line comment')
  Show(_('gets both comments')); // trailing comment
  Show(_('gets no comment'));
  Show(_('quote in string: { not a comment }'));
  Show(_('//not a comment'));
  { unterminated brace comment
  _('swallowed')
end.
