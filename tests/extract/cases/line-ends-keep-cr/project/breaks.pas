unit breaks;

interface

resourcestring
  rsWrong = 'Wrong password!'#13'Please try again!';
  rsCrLf = 'x'#13#10'y';
  rsLf = 'x'#10'y';
  rsBreak = 'x' + sLineBreak + 'y';
  rsEnding = 'x' + LineEnding + 'y';
  rsTwo = 'first'#13#10#13#10'second';
  rsEnd = 'last line'#13#10;

implementation

procedure Show;
begin
  ShowMessage(_('x'#13#10'y'));
  ShowMessage(_('a'#13'b' + #13#10 + 'c'));
end;

end.
