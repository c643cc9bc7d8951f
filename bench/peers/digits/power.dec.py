"""2^100000 by squaring (square) or a product of two numbers of 10^5 digits (product)."""
import decimal, sys
decimal.getcontext().prec = decimal.MAX_PREC
def power(x, n):
    if n == 0:
        return decimal.Decimal(1)
    if n % 2 == 0:
        y = power(x, n // 2)
        return y * y
    return x * power(x, n - 1)
D = decimal.Decimal
if sys.argv[1] == "square":
    print(power(D(2), 100000))
else:
    print(power(D(3), 209590) * power(D(7), 118330) % 1000000007)
