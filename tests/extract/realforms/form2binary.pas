{ Makes binary copies of text forms with the Free Pascal Classes unit, for the test that
  compares the strings of both. Reads lines "text form<TAB>object stream<TAB>form resource"
  from the file named by the first argument; prints "FAIL <line> <message>" for a form
  the Classes unit cannot convert and goes on with the next. }
program form2binary;

{$mode objfpc}{$H+}

uses
  Classes, SysUtils;

procedure Convert(const Source, Target: string; AsResource: Boolean);
var
  Input: TFileStream;
  Output: TMemoryStream;
begin
  Output := TMemoryStream.Create;
  try
    Input := TFileStream.Create(Source, fmOpenRead or fmShareDenyNone);
    try
      if AsResource then
        ObjectTextToResource(Input, Output)
      else
        ObjectTextToBinary(Input, Output);
    finally
      Input.Free;
    end;
    Output.SaveToFile(Target);
  finally
    Output.Free;
  end;
end;

var
  List: TStringList;
  Fields: TStringArray;
  I: Integer;
begin
  List := TStringList.Create;
  try
    List.LoadFromFile(ParamStr(1));
    for I := 0 to List.Count - 1 do
    begin
      Fields := List[I].Split([#9]);
      if Length(Fields) <> 3 then
        Continue;
      try
        Convert(Fields[0], Fields[1], False);
        Convert(Fields[0], Fields[2], True);
      except
        on E: Exception do
          WriteLn('FAIL ', I + 1, ' ', E.ClassName, ': ', StringReplace(E.Message, LineEnding, ' ', [rfReplaceAll]));
      end;
    end;
  finally
    List.Free;
  end;
end.
