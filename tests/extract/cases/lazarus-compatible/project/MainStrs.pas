unit MainStrs;

interface

resourcestring
  // Shown on the button
  rsOpen = 'Open';
  rsOpenFile = 'Open';
  rsSave = 'Save';
  rsOnce = 'Only once';
  rsCount = '%d files';
{$IFDEF WINDOWS}
  rsSystem = 'Windows';
{$ELSE}
  rsSystem = 'Unix';
{$ENDIF}

implementation

procedure Show;
begin
  ShowMessage(_('Save'));
end;

end.
