// Fixture of the translation tests: expressions typed into the real editor stacks (batch mode),
// translated to reduction words with tored and back with fromred, and the reduction unit
// itself for round trips through reduce. Words are compared as hexadecimal texts.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "syntax/edit_fixture.h"
#include "reduce/heapcheck.h"
#include "reduce/reduce.h"
#include "transl/transl.h"

namespace trfix {

// The words of a stack from the top down (the stack unchanged).
inline std::vector<edword> words_of(const edstack *st)
{
    edstack copy{};
    asgnst(&copy, st);
    std::vector<edword> v;
    for (edword w; (w = popnf(&copy)) != 0;)
        v.push_back(w);
    return v;
}

inline std::string hex(const std::vector<edword> &v)
{
    std::string s;
    for (edword w : v) {
        char b[12];
        std::snprintf(b, sizeof b, "%s%08X", s.empty() ? "" : " ", w);
        s += b;
    }
    return s;
}

inline std::vector<edword> unmarked(std::vector<edword> v)
{
    for (edword &w : v)
        w = clearmarks(w);
    return v;
}

// Pushes words so that the first is on top.
inline void push_words(edstack *st, const std::vector<edword> &v)
{
    for (size_t k = v.size(); k > 0; --k)
        push(st, v[k - 1]);
}

class Transl : public edfix::EditStacks {
protected:
    void SetUp() override
    {
        edfix::EditStacks::SetUp();
        doub_def = 0;
        errfn[0] = '\0';
    }

    // Types text as the whole expression and translates it: the answer of tored, R filled.
    int translate(const char *text)
    {
        load(text);
        clearstack(&R);
        return tored(&E, &R);
    }

    // The reduction words of text, first word first.
    std::string sent(const char *text, int expect = TR_OK)
    {
        int code = translate(text);
        EXPECT_EQ(code, expect) << text;
        return hex(words_of(&R));
    }

    // The editor words of the whole expression typed as text, marks cleared.
    std::vector<edword> typed(const char *text)
    {
        load(text);
        return unmarked(words_of(&E));
    }

    // fromred of the words on R onto an empty E: the editor words, marks cleared.
    std::vector<edword> back()
    {
        clearstack(&E);
        fromred(&R, &E, 0);
        return unmarked(words_of(&E));
    }
};

// Initialises the reduction unit with sizes of its own (the editor's requests initialise it
// again from Parms when `initialize` says so).
inline ParmRecord &unit()
{
    static ParmRecord parms;
    heap_test.quiet = true;
    parms.qstacksize = 4000;
    parms.mstacksize = 4000;
    parms.istacksize = 4000;
    parms.redcmd = CMD_INIT;
    int32_t counter = 0;
    std::vector<uint32_t> buffer(16);
    reduce(buffer.data(), &counter, &parms);
    return parms;
}

// Sends words with command 4 and the budget, and answers the whole result, first word first.
inline std::vector<edword> reduced(const std::vector<edword> &words, int32_t budget,
                                   std::string *errmes = nullptr)
{
    ParmRecord &p = unit();
    p.pagesize = static_cast<int32_t>(words.size());
    std::vector<uint32_t> buffer(words.begin(), words.end());
    int32_t counter = static_cast<int32_t>(words.size());
    p.redcount = budget;
    p.redcmd = CMD_REDUCE;
    reduce(buffer.data(), &counter, &p);
    if (errmes)
        *errmes = p.errorflag ? p.errmes : "";
    std::vector<edword> result;
    for (int guard = 0; guard < 100000; ++guard) {
        result.insert(result.end(), buffer.begin(), buffer.begin() + counter);
        if (p.redcmd != 8)
            break;
        counter = 0;
        reduce(buffer.data(), &counter, &p);
    }
    return result;
}

} // namespace trfix
