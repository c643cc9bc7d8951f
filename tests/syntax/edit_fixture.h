// Fixture for the parser and the structural edit operations: the real editor stacks in batch
// mode, an expression typed into them, a cursor placed the way the cursor movements place it
// (opened constructors on M and M1, passed sub-expressions on A), and a readable text form of
// expressions: a constructor as its hex code with its sub-expressions in brackets, names and
// numbers as their characters, `#` a hole, `_` NOPAR, other atoms as their display name.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>
#include "terminal/session.h"
#include "control/startup.h"
#include "syntax/edit.h"
#include "syntax/parser.h"
#include "syntax/walk.h"
#include "terminal/terminal.h"

namespace edfix {

inline void emptystacks()
{
    for (edstack *st : {&E, &A, &V, &B, &U, &U2, &U3, &M, &M1, &M2, &S0, &S1, &S2, &S3, &S4,
                        &S5, &R, &R1, &R2, &EADR, &AADR})
        clearstack(st);
}

inline std::string render(edstack *c)
{
    edword w = popnf(c);
    if (w == 0)
        return "";
    char hex[16];
    if (isconstr(w)) {
        std::snprintf(hex, sizeof hex, "%02X[", constrcode(w));
        std::string s = hex;
        for (edword i = 0; i < arity(w); ++i)
            s += (i ? "," : "") + render(c);
        return s + "]";
    }
    if (ischarword(w)) {
        std::string s(1, static_cast<char>(wordchar(w)));
        walk_atom(w, popping<popnf>(c), [&s](edword x) { s += static_cast<char>(wordchar(x)); });
        return s;
    }
    if (ishole(w))
        return "#";
    if (clearmarks(w) == NOPAR)
        return "_";
    int row = kwsearch(w, kwtb, kwtblen);
    if (row >= 0) {
        std::string s;
        for (const char *f = kwtb[row].fmt; static_cast<unsigned char>(*f) > 0x20; ++f)
            s += *f;
        return s;
    }
    std::snprintf(hex, sizeof hex, "%08X", clearmarks(w));
    return hex;
}

// The top expression of a stack in reading order (E, copies made by copywhole).
inline std::string text_of(const edstack *st)
{
    edstack copy{};
    asgnst(&copy, st);
    return render(&copy);
}

// The top expression of a stack that holds it mirrored (pick buffers, B).
inline std::string text_of_mirrored(const edstack *st)
{
    edstack upright{};
    crstack(&upright, SEGMENT_CELLS);
    duplicate(const_cast<edstack *>(st), &upright);
    std::string s = text_of(&upright);
    killstack(&upright);
    return s;
}

// Open the constructor under the cursor: the cursor goes to its first sub-expression.
inline void enter()
{
    edword w = pop(&E);
    decrarity(&M1);
    push(&M, w);
    push(&M1, w);
}

// Step over the sub-expression under the cursor.
inline void pass()
{
    transport(&E, &A);
    decrarity(&M1);
}

// Close every open constructor: the whole expression is on E again.
inline void home()
{
    while (!isempty(&M)) {
        edword passed = arity(topof(&M)) - arity(topof(&M1));
        for (edword i = 0; i < passed; ++i)
            transport(&A, &E);
        move(&M, &E);
        ppop(&M1);
        incrarity(&M1);
    }
}

inline std::string whole()
{
    home();
    return text_of(&E);
}

// Type text at the cursor (batch mode: the line is taken as it is).
inline int type(const char *text, int backtrack = 1)
{
    std::vector<char> line(text, text + std::strlen(text) + 1);
    line.resize(std::max(line.size(), static_cast<size_t>(LBUF_SIZE)));
    lpos = lmxpos = static_cast<int>(std::strlen(text));
    return input(line.data(), static_cast<int>(line.size()), backtrack);
}

class EditStacks : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (E.top == nullptr) {
            ASSERT_EQ(createstacks(), 1);
        }
        batch = 1;
        emptystacks();
        push(&E, EMPTY_EXPRESSION);
    }
    void TearDown() override { emptystacks(); }

    // A fresh whole expression typed into the empty expression; the cursor on it.
    void load(const char *text)
    {
        emptystacks();
        push(&E, EMPTY_EXPRESSION);
        ASSERT_EQ(type(text), 1) << text;
        clearstack(&S0);
    }
};

} // namespace edfix
