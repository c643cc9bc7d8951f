import decimal, sys
decimal.getcontext().prec = decimal.MAX_PREC
x = decimal.Decimal(1)
for _ in range(100000):
    x = x + x
print(x)
