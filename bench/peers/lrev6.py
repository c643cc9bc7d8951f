l = list(range(1, 60001))
acc = []
for i in range(len(l) - 1, -1, -1):
    acc.append(l[i])
print(len(acc))
