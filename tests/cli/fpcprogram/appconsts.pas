unit AppConsts;

{$mode objfpc}{$H+}
{$codepage utf8}

interface

const
  CAppName = 'Lexmint';
  CVendor: string = 'Example';

implementation

end.
