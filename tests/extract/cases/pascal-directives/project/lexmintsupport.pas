resourcestring
  SRuntime = 'runtime unit is not scanned';
