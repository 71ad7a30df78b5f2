object Form1: TForm1
  Caption = 'Customer list'
  Font.Name = 'Tahoma'
  object Button1: TButton
    Caption = 'Button1'
  end
  object Edit1: TEdit
    Text = '12:30'
  end
  object Panel2: TPanel
    Caption = 'Panel Caption'
  end
  object Label1: TLabel
    Caption = 'panel caption'
  end
  object Label2: TLabel
    Caption = 'Edit the name below'
  end
  object Table1: TTable
    DatabaseName = 'DBDEMOS'
    IndexName = 'ByName'
    TableName = 'CUSTOMER'
  end
  object Query1: TQuery
    SQL.Strings = (
      'select name from customer')
    Params = <
      item
        DataType = ftString
        Name = 'CUSTNO'
        ParamType = ptInput
      end>
  end
  object Field1: TStringField
    DisplayFormat = 'dd mmm yyyy'
    FieldName = 'CUSTNAME'
  end
  object Label3: TLabel
    Name = 'NotAParam'
  end
  object OpenDialog1: TOpenDialog
    DefaultExt = '.ini'
    FileName = 'readme.txt'
    Filter = 'Text files|*.txt'
  end
  object Stored1: TStoredProc
    StoredProcName = 'GET_CUSTOMERS'
  end
end
