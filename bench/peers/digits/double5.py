import sys
sys.set_int_max_str_digits(0)
x = 1
for _ in range(100000):
    x = x + x
print(x)
