unit Units;

interface

{lexmint: scan-all text-domain='units'}
const
  CMeter = 'metre';
  CSecond = 'second';
{lexmint: reset}

const
  // Not scanned: no scan-all directive is in force here.
  CInternal = 'internal name';

implementation

end.
