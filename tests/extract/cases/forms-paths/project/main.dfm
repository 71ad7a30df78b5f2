object Form1: TForm1
  Left = 200
  Caption = 'Main'
  Font.Name = 'Tahoma'
  Hint = 'Line one'#13#10'Line two'
  object Button1: TButton
    Caption = 'OK'
    Hint = 'It''s a button'
  end
  object Query1: TQuery
    SQL.Strings = (
      'select *'
      ''
      'from customers')
  end
  object ListView1: TListView
    Columns = <
      item
        Caption = 'Size'
        Width = 50
      end
      item
        Caption = 'Name'
      end>
    ViewStyle = vsReport
  end
  object Label1: TLabel
    Caption = 
      'part 1' +
      'part 2'
  end
  object Label2: TLabel
    Caption = 'first half' +
      'second half'
  end
  object Edit1: TEdit
    PasswordChar = #0
    Text = '42'
    TextHint = '042'
  end
  object Panel1: TPanel
    Caption = 'Choose the object you want: below'
    Hint = 'Panel hint'
    object Label3: TLabel
      Caption = 'Deep'
    end
  end
  inherited Frame1: TFrame1
    inline Sub: TSubFrame
      Caption = 'Inline'
    end
  end
  object TMemo
    Lines.Strings = (
      'unnamed object')
  end
end
