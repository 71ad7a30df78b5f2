begin
  Show(_('common'));
  Show(_(' common'));
  Show(_('Zebra'));
  Show(_('apple'));
  Show(_('apple'#13#10'second line'));
end.
