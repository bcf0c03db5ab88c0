object a: TA
  S = [inherited]
end
