import decimal
decimal.getcontext().prec = 100000
decimal.getcontext().rounding = decimal.ROUND_DOWN
print(decimal.Decimal(1) / 7)
