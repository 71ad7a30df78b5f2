unit Names;

interface

const
  SLib = 'libfoo' + LibSuffix;
  SFine = 'fine';

resourcestring
  SLines = 'Hello' + LineEnding + 'world';
  SOther = 'Name: ' + UnitName;

implementation

begin
  Show(_(SLib));
  Show(_(SFine));
  Show(_(Caption));
end.
