object CafeForm: TCafeForm
  Caption = 'café'
end
