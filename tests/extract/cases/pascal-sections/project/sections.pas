unit Sections;

interface

resourcestring
  SHello = 'Hello';
  // Shown when the disk is full
  SDiskFull = 'The disk is full';
  SFirst = 'First'; SSecond = 'Second';
  STwoLines = 'Line one' + sLineBreak +
    'line two';
  SMissing = 'No semicolon'
  SAfter = 'After the missing semicolon';
  SNameAbove =
    'Value on the line after its name';
  SWithConst = SHello + ' again';
  SCode = 'Tab' + #9 + 'stop';

const
  CBase = 'Base text';
  CArray: array[0..1] of string = ('first item',
    'second item');
  CTyped: string = 'typed constant';
  CDerived = CBase + ' derived';

type
  TFoo = class
    procedure Bar;
  end;

implementation

procedure TFoo.Bar;
begin
  Show(_(CBase));
  Show(_(CDerived));
  Show(_(SWithConst));
  Show(_(CTyped));
end;

const CInline = 'inline const';

begin
  Show(_(CInline));
end.
