unit Main;

interface

resourcestring
  // Shown when the program starts
  SHello = 'Hello, world!';
  SBye = 'Goodbye, ' + 'world!';

procedure RunExample;

implementation

uses
  SysUtils, gettext;

procedure ShowFiles(n: Integer);
begin
  WriteLn(Format(ngettext('One file', '%d files', n), [n]));
end;

procedure RunExample;
begin
  WriteLn(SHello);
  ShowFiles(3);
  // The text of a button that has no translation yet
  WriteLn(_('Not translated yet'));
  WriteLn(_('First line' + sLineBreak +
            'second line'));
  WriteLn(dgettext('units', 'A text for the units domain'));
  WriteLn(SBye);
end;

end.
