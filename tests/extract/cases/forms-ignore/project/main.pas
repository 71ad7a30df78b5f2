unit Main;

resourcestring
  SFontName = 'Tahoma';
  SMask = '*.txt';

implementation

begin
  Show(_('Hello world'));
  Show(_('x64'));
  Show(_('*.c'));
  Show(_('.html'));
end.
