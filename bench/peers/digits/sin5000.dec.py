import decimal, sys
decimal.getcontext().prec = int(sys.argv[1]) + 2
def sin(x):
    """The Taylor series of the decimal module's documentation."""
    decimal.getcontext().prec += 2
    i, lasts, s, fact, num, sign = 1, 0, x, 1, x, 1
    while s != lasts:
        lasts = s
        i += 2
        fact *= i * (i - 1)
        num *= x * x
        sign *= -1
        s += num / fact * sign
    decimal.getcontext().prec -= 2
    return +s
print(sin(decimal.Decimal(1)))
