import decimal, sys
decimal.getcontext().prec = decimal.MAX_PREC
f = decimal.Decimal(1)
for n in range(2, int(sys.argv[1]) + 1):
    f *= n
print(f)
