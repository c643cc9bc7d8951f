# The sum of a list of 6*10^4 numbers (1 .. 30000 twice), element by element.
numbers = list(range(1, 30001)) * 2
total = 0
for x in numbers:
    total += x
print(total)
