begin
  Show(_('café € in UTF-8'));
  Show(_('caf' + #$E9 + ' from a code'));
  Show(_('euro sign ' + #$80));
  Show(_('€ keeps ' + #$80));
  Show(_('wide ' + #8364));
end.
