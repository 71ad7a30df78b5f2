object DataModule1: TDataModule1
  object Query1: TQuery
    SQL.Strings = (
      'select * from customer where custno = :CUSTNO')
    Params = <
      item
        DataType = ftString
        Name = 'CUSTNO'
        ParamType = ptInput
      end>
  end
  object Label1: TLabel
    Name = 'NotAParam'
  end
end
