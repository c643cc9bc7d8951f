local l = {}
for i = 1, 60000 do l[i] = i end
local a = {}
for i = #l, 1, -1 do a[#a + 1] = l[i] end
print(#a)
