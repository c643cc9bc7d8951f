s = ''
for i in range(30000):
    s = s + 'ab'
print(len(s))
