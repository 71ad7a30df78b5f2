unit Other;

interface

const
  CTwice = 'second';

implementation

end.
