unit LineBreaks;

interface

const
  LineEnding = #10;
  sLineBreak = LineEnding;

implementation

end.
