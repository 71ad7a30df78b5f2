unit main;

interface

resourcestring
  rsCount = '%d of %d files';
  rsIndexed = 'Copy %0:s to %1:s?';
  rsPercent = '100% sure';
  rsDoubled = '50%% off';
  rsWidth = 'Total: %-8.2f';

implementation

procedure Show;
begin
  ShowMessage(Format(_('Hello %s'), [Name]));
  ShowMessage(_('No directive'));
  ShowMessage(ngettext('one file', '%d files', n));
end;

end.
