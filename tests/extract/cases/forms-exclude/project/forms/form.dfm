object Form1: TForm1
  Caption = 'Kept: form caption'
  object Button1: TButton
    Caption = 'Kept: button caption'
    Hint = 'Dropped: TButton.Hint'
  end
  object BigButton: TBigButton
    Hint = 'Kept: the TButton.Hint rule is for TButton only'
  end
  object Label1: TLabel
    Caption = 'Kept: label caption'
    Font.Name = 'Dropped: TLabel.Font.Name'
  end
  object Data1: TDataModuleX
    Caption = 'Dropped: the class begins with TDataModule'
    object Inner: TLabel
      Caption = 'Kept: nested in a class excluded without *'
    end
  end
  object Frame1: TFrame
    Caption = 'Dropped: TFrame'
    object InFrame: TLabel
      Caption = 'Dropped: nested in TFrame, excluded with *'
    end
  end
  object FrameBase1: TFrameBase
    Caption = 'Dropped: the class begins with TFrame'
    object InFrameBase: TLabel
      Caption = 'Kept: the * covers objects nested in TFrame exactly'
    end
  end
  object Panel1: TPanel
    Caption = 'Dropped: instance Panel1'
    object InPanel: TLabel
      Caption = 'Dropped: nested in instance Panel1'
    end
  end
  object Panel2: TPanel
    HelpKeyword = 'Dropped: TPanel.HelpKeyword'
    Caption = 'Choose the object you want: taken as a header'
    HelpKeyword = 'Kept: the line above changed the class noted for this level'
  end
  object Spaced: TLabel
    Caption = 'Kept: the blank after the colon is part of the rule'
  end
  object X: TLabel
    Caption = 'Kept: one-letter instances never match'
  end
  object ListView1: TListView
    Columns = <
      item
        Caption = 'Dropped: inside the collection Columns'
      end>
    Hint = 'Kept: after the collection'
  end
  object TheEdit: TEdit
    Text = 'Kept: the TEdit rule was rejected'
  end
end
