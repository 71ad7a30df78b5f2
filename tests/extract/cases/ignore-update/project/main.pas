begin
  // found again
  Show(_('Known'));
  Show(_('New'));
  Show(dgettext('units', 'Known'));
end.
