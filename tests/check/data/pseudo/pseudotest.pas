program pseudotest;
{$mode objfpc}{$H+}
// Prints each resource string through Format() after translating them with the MO
// file named on the command line.
uses SysUtils, gettext;
resourcestring
  rsFiles = '%d files in %s';
  rsReorder = 'Copy %1:s to %0:s?';
  rsStar = 'Value: %*d!';
  rsFloat = 'Total %.2f of %m';
  rsWidth = 'Name: %-10s|';
  rsOpen = '&Open project';
  rsPercent = '100%% done, %s';
  rsLines = 'First line'#10'second %s';
  rsUpper = 'Upper %S and %D';
var
  mo: TMOFile;
begin
  mo := TMOFile.Create(ParamStr(1));
  TranslateResourceStrings(mo);
  writeln(Format(rsFiles, [3, 'src']));
  writeln(Format(rsReorder, ['a.txt', 'b.txt']));
  writeln(Format(rsStar, [5, 42]));
  writeln(Format(rsFloat, [1.5, 2.25]));
  writeln(Format(rsWidth, ['x']));
  writeln(rsOpen);
  writeln(Format(rsPercent, ['now']));
  writeln(Format(rsLines, ['two']));
  writeln(Format(rsUpper, ['up', 7]));
  mo.Free;
end.
