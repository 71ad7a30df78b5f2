begin
  Show(_('plain ASCII'));
  Show(_('café in the file'));
  Show(_('caf' + #$E9 + ' as a code'));
  Show(_('  padded  '));
end.
