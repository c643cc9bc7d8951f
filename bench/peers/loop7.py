def loop(i, n):
    while True:
        if i >= n:
            return i
        i, n = i + 1, n
print(loop(0, 10000000))
