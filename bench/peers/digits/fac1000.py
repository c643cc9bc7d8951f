import sys
sys.set_int_max_str_digits(0)
f = 1
for n in range(2, int(sys.argv[1]) + 1):
    f *= n
print(f)
