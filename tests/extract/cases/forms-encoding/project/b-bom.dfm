object SizeForm: TSizeForm
  Caption = 'Größe'
end
