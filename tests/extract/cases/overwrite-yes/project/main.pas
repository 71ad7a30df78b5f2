begin
  Show(_('default text'));
  Show(dgettext('alpha', 'alpha text'));
  Show(dgettext('units', 'units text'));
  Show(dgettext('zulu', 'zulu text'));
end.
