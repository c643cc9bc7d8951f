x = []
for i in range(60000):
    x.append(1)
print(len(x))
