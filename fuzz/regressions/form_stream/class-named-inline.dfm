object a: inline
end
