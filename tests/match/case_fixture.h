// Fixture of the case tests: programs typed into the real editor stacks, translated, reduced by
// the reduction unit with a step budget and translated back, then compared as editor words with
// the expected result typed the same way. After every request the heap must hold nothing but the
// kept result, and a continuation request (the unchanged-expression word) resumes from it.
#pragma once
#include <string>
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/request.h"
#include "reduce/words.h"
#include "transl/transl_fixture.h"

namespace casefix {

constexpr uint32_t UNCHANGED = 0x04000003;  // the word that asks the unit to continue its last result

class Cases : public trfix::Transl {
protected:
    Answer last;

    static Unit &unit()
    {
        static Unit u(4000, 4000, 4000, 400000, 4000);
        return u;
    }

    // The heap bytes in use when nothing but the static descriptors is left.
    static uint32_t empty_heap_bytes()
    {
        static const uint32_t bytes = [] {
            unit().send({0x0001002C, 0x00310007, 0x002E0006}, 0);  // the number text 1.
            if (red.req.old_expr_p != 0)
                ref_release(red.req.old_expr_p);
            red.req.old_expr_p = 0;
            return heap_used_bytes();
        }();
        return bytes;
    }

    std::vector<edword> finish(const Answer &a)
    {
        last = a;
        if (a.errorflag == 0)
            last.errmes.clear();
        EXPECT_EQ(heap_check(), "");
        clearstack(&R);
        trfix::push_words(&R, a.words);
        return back();
    }

    // The editor words of the result of text reduced with budget.
    std::vector<edword> reduce_text(const std::string &text, int32_t budget = 100000)
    {
        EXPECT_EQ(translate(text.c_str()), TR_OK) << text;
        return finish(unit().send(trfix::words_of(&R), budget));
    }

    // Continues the last result with budget more steps.
    std::vector<edword> again(int32_t budget = 100000) { return finish(unit().send({UNCHANGED}, budget)); }

    // The result read back equals the expected expression typed as text.
    void expect_words(const std::vector<edword> &got, const std::string &expected, const std::string &what)
    {
        EXPECT_EQ(last.errmes, "") << what;
        EXPECT_EQ(trfix::hex(got), trfix::hex(typed(expected.c_str()))) << what << "\n  expected " << expected;
    }

    // text reduces to expected, and only the kept result is left in the heap (a recursive case
    // refers to itself and is never freed, so leaves_nothing is false for those).
    void expect_reduces(const std::string &text, const std::string &expected, int32_t budget = 100000,
                        bool leaves_nothing = true)
    {
        expect_words(reduce_text(text, budget), expected, text);
        if (leaves_nothing && red.req.old_expr_p != 0) {
            ref_release(red.req.old_expr_p);
            red.req.old_expr_p = 0;
            EXPECT_EQ(heap_live_descs(), 0) << text;
            EXPECT_EQ(heap_used_bytes(), empty_heap_bytes()) << text;
        }
    }

    // text ends the reduction with message; the unit stays usable.
    void expect_fatal(const std::string &text, const std::string &message)
    {
        reduce_text(text);
        EXPECT_EQ(last.errmes, message) << text.substr(0, 120);
        EXPECT_NE(last.errorflag, 0) << text.substr(0, 120);
        expect_reduces("ap case when X guard true do X end to [ 1 ]", "1");
    }
};

} // namespace casefix
