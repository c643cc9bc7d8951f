local x = {}
for i = 1, 60000 do x[#x + 1] = 1 end
print(#x)
