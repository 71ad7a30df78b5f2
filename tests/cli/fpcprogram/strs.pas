unit Strs;

{$mode objfpc}{$H+}
{$codepage utf8}

interface

uses AppConsts;

const
  CGreeting = 'Hello';

resourcestring
  rsCrLf = 'Wrong password!'#13#10'Please try again!';
  rsLoneCr = 'Wrong password!'#13'Please try again!';
  rsLf = 'Wrong password!'#10'Please try again!';
  rsBreak = 'First line' + sLineBreak + 'second line';
  rsEnding = 'One' + LineEnding + 'Two';
  rsCodes = 'Tab'#9'stop, letter '#65', hex '#$42', not a code: #$42';
  rsQuotes = 'It''s "quoted"';
  rsSameUnit = CGreeting + ', world';
  rsOtherUnit = 'Welcome to ' + CAppName;
  rsFormat = '%d of %d files copied';
  rsIndexed = 'Copy %0:s to %1:s?';
  rsUmlaut = 'Größe';

implementation

end.
