object MainForm: TMainForm
  Left = 10
  Caption = 'Binary and text alike'
  Font.Style = [fsBold]
  object Memo1: TMemo
    Lines.Strings = (
      'first line'
      'second line')
  end
  object Grid1: TDBGrid
    Columns = <
      item
        Title.Caption = 'Customer'
        Width = 80
      end
      item
        Title.Caption = 'Amount'
      end>
  end
  object Image1: TImage
    Picture.Data = {
      0102030405}
  end
  inherited Label1: TLabel [1]
    Caption = 'Tab'#9'and quote '''
    Hint = 
      'A hint long enough to be split over two lines by the form desig' +
      'ner'
  end
end
