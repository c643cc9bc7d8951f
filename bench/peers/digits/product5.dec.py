import decimal, sys
decimal.getcontext().prec = decimal.MAX_PREC
def power(x, n):
    if n == 0:
        return decimal.Decimal(1)
    if n % 2 == 0:
        y = power(x, n // 2)
        return y * y
    return x * power(x, n - 1)
print(power(decimal.Decimal(3), 209590) * power(decimal.Decimal(7), 118330) % 1000000007)
