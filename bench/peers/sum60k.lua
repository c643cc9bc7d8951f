-- The sum of a list of 6*10^4 numbers (1 .. 30000 twice), element by element.
local numbers = {}
for i = 1, 30000 do numbers[i] = i; numbers[i + 30000] = i end
local total = 0
for _, x in ipairs(numbers) do total = total + x end
print(total)
