import decimal, sys
decimal.getcontext().prec = int(sys.argv[1]) + 1
print(decimal.Decimal(2).ln())
