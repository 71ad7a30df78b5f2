object BrokenForm: TBrokenForm
  Caption = 'Before'
  Hint = 'café'
end
