resourcestring
  SBom = 'after a byte-order mark';
