"""2^100000 by squaring (square) or a product of two numbers of 10^5 digits (product)."""
import sys
sys.set_int_max_str_digits(0)
def power(x, n):
    if n == 0:
        return 1
    if n % 2 == 0:
        y = power(x, n // 2)
        return y * y
    return x * power(x, n - 1)
if sys.argv[1] == "square":
    print(power(2, 100000))
else:
    print(power(3, 209590) * power(7, 118330) % 1000000007)
