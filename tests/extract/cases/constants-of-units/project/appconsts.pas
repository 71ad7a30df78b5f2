unit AppConsts;

interface

const
  CAppName = 'Lexmint';
  CMake: string = 'Make';
  CVersion = 3;
  CFull = CAppName + ' Studio';
  CTwice = 'first';

implementation

end.
