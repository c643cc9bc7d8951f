#!/usr/bin/env python3
"""The exact model the differential digit test checks against: python's integers and fractions.

Reads cases from the file named by the first argument, one per line:
    B base
    OP a b extra result
where a, b and result are digit numbers written "S:E:d0,d1,..." (sign 0 or 1, the exponent of
the top digit, the digits least significant first) or "0", and extra is the precision the case
ran with (mul: digits kept, 0 all; div: _prec). Prints "ok COUNT", or one line per case that
disagrees with the model."""
import sys
from fractions import Fraction


def parse(text):
    """(sign, exponent, digits) of a number text; zero has no digits."""
    if text == "0":
        return 0, 0, []
    sign, exp, digits = text.split(":")
    return int(sign), int(exp), [int(d) for d in digits.split(",")]


def integer_of(digits, base):
    value = 0
    for d in reversed(digits):
        value = value * base + d
    return value


def value(num, base):
    sign, exp, digits = num
    if not digits:
        return Fraction(0)
    low = exp - len(digits) + 1
    v = Fraction(integer_of(digits, base)) * Fraction(base) ** low
    return -v if sign else v


def normal(num, base):
    """Whether num is in the normal form: digits below the base, no zero at either end."""
    _, _, digits = num
    if not digits:
        return True
    return all(0 <= d < base for d in digits) and digits[0] != 0 and digits[-1] != 0


def truncated_product(x, y, base, limit):
    """|x| x |y| from the partial products x[i] y[j] with i + j >= T only, carried, then cut to
    `limit` top digits (0: the exact product)."""
    _, ex, dx = x
    _, ey, dy = y
    if len(dy) > len(dx):
        dx, dy, ex, ey = dy, dx, ey, ex
    nx, ny = len(dx), len(dy)
    first = 0
    if limit and dy != [1]:   # a power of the base only moves the other operand
        if limit > ny:
            first = (nx - limit) + (ny - 1)
        elif ny < nx:
            first = (nx - 1 - ny) + (ny - 1)
        else:
            first = ny - 1
        first = max(first, 0)
    X, Y = integer_of(dx, base), integer_of(dy, base)
    full = X * Y
    below = 0   # the partial products of the columns under `first`
    for i in range(min(first, nx)):
        below += dx[i] * (integer_of(dy[:first - i], base)) * base ** i
    high = (full - below) // base ** first
    digits = []
    while high:
        high, d = divmod(high, base)
        digits.append(d)
    exp = ex + ey + 1 - (nx + ny - first - len(digits))
    while digits and digits[0] == 0:
        digits.pop(0)
    if limit and dy != [1] and len(digits) > limit:
        digits = digits[len(digits) - limit:]
        while digits and digits[0] == 0:
            digits.pop(0)
    return value((0, exp, digits), base)


def quotient_low(a, b, base, prec):
    """The position below which a quotient is cut."""
    _, ea, da = a
    _, eb, db = b
    if len(db) > 1:
        f = base // (db[-1] + 1)
        top = integer_of(da, base)
        if f > 1 and len(digits_of(top * f, base)) > len(da):
            ea += 1
    return min(0, ea - eb) - prec


def digits_of(v, base):
    out = []
    while v:
        v, d = divmod(v, base)
        out.append(d)
    return out


def trunc_at(q, base, low):
    """q cut toward zero at the position low."""
    scaled = q / Fraction(base) ** low
    whole = scaled.numerator // scaled.denominator if scaled >= 0 else -((-scaled.numerator) // scaled.denominator)
    return Fraction(whole) * Fraction(base) ** low


def expected(op, a, b, extra, base):
    va, vb = value(a, base), value(b, base)
    if op == "add":
        return va + vb
    if op == "sub":
        return va - vb
    if op == "mul":
        p = truncated_product(a, b, base, extra)
        return -p if (va < 0) != (vb < 0) else p
    if op == "div":
        return trunc_at(va / vb, base, quotient_low(a, b, base, extra))
    if op == "mod":
        return va - trunc_at(va / vb, base, 0) * vb
    if op == "lt":
        return int(va < vb)
    if op == "le":
        return int(va <= vb)
    if op == "eq":
        return int(va == vb)
    raise ValueError(op)


def main():
    base, count, bad = 10000, 0, []
    with open(sys.argv[1]) as f:
        for lineno, line in enumerate(f, 1):
            fields = line.split()
            if fields[0] == "B":
                base = int(fields[1])
                continue
            op, sa, sb, extra, sr = fields
            a, b = parse(sa), parse(sb)
            want = expected(op, a, b, int(extra), base)
            if op in ("lt", "le", "eq"):
                got = int(sr)
            else:
                r = parse(sr)
                got = value(r, base) if normal(r, base) else None
            count += 1
            if got != want:
                bad.append("line %d: base %d %s of %d and %d digits (extra %s) disagrees" % (
                    lineno, base, op, len(a[2]), len(b[2]), extra))
    print("\n".join(bad) if bad else "ok %d" % count)


if __name__ == "__main__":
    main()
