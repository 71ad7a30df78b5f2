program Example;

{ The example program of the Lexmint sources: it does nothing useful, but it uses
  every way of marking a string for translation that the extraction knows. }

uses
  Main, Units;

begin
  RunExample;
end.
