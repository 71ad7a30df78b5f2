program Demo;

{$mode objfpc}{$H+}
{$codepage utf8}

uses SysUtils, gettext, AppConsts, Strs;

var
  MO: TMOFile;

function _(const S: string): string;
begin
  Result := MO.Translate(S);
end;

// One line per string, with its line ends spelt out, so that the caller sees them.
procedure Show(const Name, Value: string);
var
  Text: string;
begin
  Text := StringReplace(Value, #13, '\r', [rfReplaceAll]);
  Text := StringReplace(Text, #10, '\n', [rfReplaceAll]);
  WriteLn(Name, '=', Text);
end;

begin
  MO := TMOFile.Create(ParamStr(1));
  try
    TranslateResourceStrings(MO);
    Show('rsCrLf', rsCrLf);
    Show('rsLoneCr', rsLoneCr);
    Show('rsLf', rsLf);
    Show('rsBreak', rsBreak);
    Show('rsEnding', rsEnding);
    Show('rsCodes', rsCodes);
    Show('rsQuotes', rsQuotes);
    Show('rsSameUnit', rsSameUnit);
    Show('rsOtherUnit', rsOtherUnit);
    Show('callTyped', _(CVendor + ' tools'));
    Show('rsFormat', Format(rsFormat, [1, 2]));
    Show('rsIndexed', Format(rsIndexed, ['a', 'b']));
    Show('rsUmlaut', rsUmlaut);
    Show('call', _('Saved'#13#10'to disk'));
    Show('callConst', _(CAppName + ' is ready'));
    Show('callFormat', Format(_('%s files'), ['3']));
  finally
    MO.Free;
  end;
end.
