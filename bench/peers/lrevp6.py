l = list(range(1, 60001))
print(len(l[::-1]))
