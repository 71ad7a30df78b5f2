unit Texts;

interface

implementation

begin
  Show(_('One' + LineEnding + 'two'));
  Show(_('Control' + #4 + 'character'));
end.
