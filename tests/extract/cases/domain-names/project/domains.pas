begin
  Show(dgettext('../../escaped', 'Parent folder'));
  Show(dgettext('sub/dir', 'Folder'));
  Show(dgettext('sub\dir', 'Backslash'));
  Show(dgettext('c:drive', 'Drive'));
  Show(dgettext('tab' + #9, 'Control character'));
  Show(dgettext('Units', 'First spelling names the file'));
  Show(dgettext('UNITS', 'Same domain'));
  Show(dgettext('units', 'In two domains'));
  Show(_('In two domains'));
  Show(dgettext('a..b', 'Two dots'));
end.
{lexmint: scan-all text-domain='..'}
const
  CParent = 'directive domain';
{lexmint: reset}
