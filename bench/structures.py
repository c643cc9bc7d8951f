# The work of structure_bench.cpp on python3 lists, in ns per element, for comparison:
# element-wise sums of two integer and two real lists of 10^4, transpose of a 100 x 100 list of
# lists, concatenation of two lists of 5000 and reversal of a list of 10^4.
import timeit

N = 10000
ints = list(range(N))
reals = [i + 0.5 for i in range(N)]
matrix = [list(range(r * 100, r * 100 + 100)) for r in range(100)]
half = ['a'] * (N // 2)
whole = ['a'] * N

work = {
    "PlusIntegerVectors": (lambda: [x + y for x, y in zip(ints, ints)], N),
    "PlusRealVectors": (lambda: [x + y for x, y in zip(reals, reals)], N),
    "Transpose100x100": (lambda: [list(col) for col in zip(*matrix)], 100 * 100),
    "Lunite": (lambda: half + half, N),
    "Reverse": (lambda: whole[::-1], N),
}
for name, (f, n) in work.items():
    runs, total = timeit.Timer(f).autorange()
    best = min(timeit.repeat(f, number=runs, repeat=5))
    print(f"{name:22s} {best / runs / n * 1e9:8.2f} ns/element")
