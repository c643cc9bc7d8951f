#!/usr/bin/env python3
"""Writes random program texts, one a line, for the parser's differential fixtures: programs
built from the language's constructs, and the same programs cut short, with a character
dropped, doubled or replaced, or a bracket left out, so that refusals are covered too.
With --search, texts that make the parser search hard instead: runs of tokens, one unit
repeated to a deep nesting and ended by something wrong or right, list elements that read only
as a call, names that keep the search going up to its bound, and matrices read along a shape.
usage: generate.py [--search] SEED COUNT"""
import random
import sys

NAMES = ["X", "Y", "F", "G", "L", "N", "A1", "b", "k_2", "Z"]
FUNCS = ["plus", "minus", "mult", "ldim", "lselect", "lcut", "lunite", "reverse", "abs",
         "vselect", "transpose", "class", "type", "hd", "tl", "cons", "max", "min", "eq"]
INFIX = ["+", "-", "*", "/", "eq", "lt", "le", "and", "or", "ne", "gt"]


class Gen:
    def __init__(self, rnd):
        self.r = rnd

    def pick(self, seq):
        return seq[self.r.randrange(len(seq))]

    def number(self):
        n = str(self.r.randrange(0, 10 ** self.r.randrange(1, 12)))
        if self.r.random() < 0.3:
            n += "." + str(self.r.randrange(0, 1000))
        if self.r.random() < 0.1:
            n += "e" + self.pick(["", "~"]) + str(self.r.randrange(1, 20))
        return self.pick(["", "", "~"]) + n

    def string(self):
        body = "".join(self.pick("abc xyz$.+#@") for _ in range(self.r.randrange(0, 6)))
        return "'" + body + "`"

    def names(self, k):
        return ", ".join(self.pick(NAMES) for _ in range(k))

    def numbers(self, k):
        return ", ".join(self.number() for _ in range(k))

    def exprs(self, d, k):
        return ", ".join(self.expr(d) for _ in range(k))

    def pattern(self, d):
        c = self.r.randrange(8)
        if d <= 0 or c < 3:
            return self.pick(NAMES + ["nil", "0", "'a`", "true", "."])
        if c == 3:
            return "< " + ", ".join(self.pattern(d - 1) for _ in range(self.r.randrange(1, 4))) + " >"
        if c == 4:
            return "as ... " + self.pick(NAMES)
        if c == 5:
            return "< ., as ... " + self.pick(NAMES) + " >"
        if c == 6:
            return "list " + self.pick(NAMES) + " " + self.pick(NAMES)
        return self.pick(NAMES) + " { " + self.pattern(d - 1) + " }"

    def clause(self, d):
        return "when " + self.pattern(2) + " guard " + self.expr(d) + " do " + self.expr(d)

    def expr(self, d):
        if d <= 0:
            return self.atom()
        c = self.r.randrange(22)
        e = lambda: self.expr(d - 1)
        if c < 4:
            return self.atom()
        if c == 4:
            return "( " + e() + " " + self.pick(INFIX) + " " + e() + " )"
        if c == 5:
            return "if " + e() + " then " + e() + " else " + e()
        if c == 6:
            return "let " + ", ".join(self.pick(NAMES) + " = " + e()
                                      for _ in range(self.r.randrange(1, 3))) + " in " + e()
        if c == 7:
            decls = ", ".join(self.pick(NAMES) + " [ " + self.names(self.r.randrange(1, 3)) +
                              " ] = " + e() for _ in range(self.r.randrange(1, 3)))
            return "def " + decls + " in " + e()
        if c == 8:
            return self.pick(NAMES) + " [ " + self.exprs(d - 1, self.r.randrange(0, 4)) + " ]"
        if c == 9:
            return self.pick(FUNCS) + "(" + self.exprs(d - 1, self.r.randrange(1, 4)) + ")"
        if c == 10:
            return "< " + self.exprs(d - 1, self.r.randrange(0, 5)) + " >"
        if c == 11:
            return "sub [ " + self.names(self.r.randrange(1, 3)) + " ] in " + e()
        if c == 12:
            return "ap " + e() + " to [ " + self.exprs(d - 1, self.r.randrange(1, 3)) + " ]"
        if c == 13:
            clauses = ", ".join(self.clause(d - 1) for _ in range(self.r.randrange(1, 3)))
            tail = self.pick([" end", " otherwise " + e() + " end"])
            return "ap case " + clauses + tail + " to [ " + e() + " ]"
        if c == 14:
            return self.pick(["vect", "tvect"]) + "< " + self.numbers(self.r.randrange(1, 4)) + " >"
        if c == 15:
            return "mat < " + self.numbers(2) + " >, < " + self.numbers(2) + " >."
        if c == 16:
            return self.pick(NAMES) + " { " + self.exprs(d - 1, self.r.randrange(1, 3)) + " }"
        if c == 17:
            return "letpar " + self.pick(NAMES) + " = " + e() + " in " + e()
        if c == 18:
            return "/* " + self.string() + " */ " + e()
        if c == 19:
            return "[ " + self.exprs(d - 1, self.r.randrange(0, 3)) + " ]"
        if c == 20:
            return "class(" + e() + ")"
        return "( " + e() + " " + self.pick(FUNCS) + " " + e() + " )"

    def atom(self):
        c = self.r.randrange(7)
        if c < 2:
            return self.number()
        if c == 2:
            return self.string()
        if c == 3:
            if self.r.random() < 0.05:
                return self.pick(["vector", "tvector", "scalar", "matrix"])
            return self.pick(["true", "false", "nil", "#"])
        return self.pick(NAMES)

    def mutate(self, text):
        if not text:
            return text
        i = self.r.randrange(len(text))
        c = self.r.randrange(5)
        if c == 0:
            return text[:i]
        if c == 1:
            return text[:i] + text[i + 1:]
        if c == 2:
            return text[:i] + text[i] + text[i:]
        if c == 3:
            return text[:i] + self.pick("[]<>(){},=@`'.;~") + text[i + 1:]
        return text.replace(self.pick(["]", ">", ")", " in ", " to [", " then "]), " ", 1)


TOKENS = NAMES + [f + "(" for f in FUNCS[:6]] + [
    "[", "]", "{", "}", "(", ")", "<", ">", ",", ",", ",", "=", "in", "def", "let", "if", "then",
    "else", "ap", "to", "case", "when", "guard", "do", "end", "otherwise", "mat", ".", "1", "~2.5",
    "'a`", "@", "vect<", "sub", "letpar", "as", "...", "list", "#", "nil", "+", "eq", "%"]
UNITS = ["L,Z ", "f(L, ", "F [ X, ", "G { ", "( 1 + ", "< X, ", "L, ", "F [ ", "X { Y, ",
         "def F [ X ] = ", "let A = ", "if X then ", "ap F to [ ", "L { # , "]
ENDS = ["@", "", ")", "]", "}", ">", " in X", " ]", "X", ", ", "=", " then", " 1", "'a`", ".",
        " end", " @ ]"]
ELEMENTS = ["F [ 1 ]", "G { 2 }", "X", "f(1)", "F [ X ] { Y }", "L { # }", "1", "F [ G { X } ]",
            "plus(F [ 1 ], 2)", "'ab`", "< >", "X { Y, Z }"]


class Search(Gen):
    def soup(self):
        return " ".join(self.pick(TOKENS) for _ in range(self.r.randrange(3, 40)))

    def units(self):
        n = self.pick([1, 2, 3, 5, 8, 13, 21, 40, 64, 100]) if self.r.random() < 0.97 else \
            self.pick([300, 1000])
        unit = self.pick(UNITS)
        if self.r.random() < 0.3:
            unit += self.pick(UNITS)
        closing = self.pick(["", ")", "]", "}", ">"]) * (n if self.r.random() < 0.5 else 1)
        return unit * n + self.pick(ENDS) + closing

    def elements(self):
        body = ", ".join(self.pick(ELEMENTS) for _ in range(self.r.randrange(1, 12)))
        text = self.pick(["< " + body + " >", "[ " + body + " ]", "F [ " + body + " ]", body])
        return self.mutate(text) if self.r.random() < 0.5 else text

    def bound(self):
        names = ", ".join(self.pick(NAMES) for _ in range(self.r.randrange(4, 30)))
        return self.pick(["[ ", "F [ ", "< ", "def F [ ", ""]) + names + self.pick(ENDS)

    def matrix(self):
        rows = ", ".join("< " + ", ".join(self.pick(ELEMENTS[:7] + ["1", "2.5"])
                                          for _ in range(2)) + " >" for _ in range(2))
        text = "mat " + rows + "."
        return self.mutate(text) if self.r.random() < 0.5 else text

    def text(self):
        return self.pick([self.soup, self.soup, self.soup, self.units, self.elements, self.bound,
                          self.matrix])()


def main():
    search = sys.argv[1] == "--search"
    seed, count = int(sys.argv[1 + search]), int(sys.argv[2 + search])
    if search:
        g = Search(random.Random(seed))
        for _ in range(count):
            print(g.text())
        return
    g = Gen(random.Random(seed))
    for i in range(count):
        text = g.expr(g.r.randrange(1, 6))
        if i % 2 == 1:
            text = g.mutate(text)
        print(text)


if __name__ == "__main__":
    main()
