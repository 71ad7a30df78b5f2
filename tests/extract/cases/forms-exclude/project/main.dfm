object MainForm: TMainForm
  Caption = 'From main.dfm'
end
