unit Main;

interface

uses AppConsts;

resourcestring
  rsMake = CMake;
  rsWelcome = 'Welcome to ' + CAppName;
  rsFull = CFull + '!';
  rsUnknown = 'Value: ' + CNowhere;
  rsAmbiguous = CTwice;
  rsTwoLines = 'first' + sLineBreak + 'second';

implementation

const
  CLocal = 'local ' + CAppName;

procedure Show;
begin
  ShowMessage(_(CAppName + ' started'));
  ShowMessage(_(CLocal));
  ShowMessage(_(VarName));
end;

end.
