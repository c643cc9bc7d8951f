// Test-only client of the reduction unit: sends an expression through `reduce` in pages, as the
// editor does, fetches the result pages and answers the result as assembler text together with
// the answers in the parameter record. Each Unit initialises the unit with its own sizes.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "asm.h"
#include "reduce/heapcheck.h"
#include "reduce/reduce.h"

struct Answer {
    std::string text;          // the result in assembler notation
    std::vector<uint32_t> words;
    int32_t steps = 0;         // steps used: budget minus the steps left
    int32_t left = 0;          // redcount written back
    int32_t errorflag = 0;
    std::string errmes;
    ParmRecord parms;          // the record after the request
};

struct Unit {
    ParmRecord parms;
    int32_t init_errorflag = 0;

    explicit Unit(int32_t qstack = 2000, int32_t mstack = 2000, int32_t istack = 2000,
                  int32_t heapsize = 250000, int32_t heapdes = 400, int32_t pagesize = 128,
                  int32_t memceiling = ParmRecord{}.memceiling)
    {
        heap_test.quiet = true;
        parms.memceiling = memceiling;
        parms.qstacksize = qstack;
        parms.mstacksize = mstack;
        parms.istacksize = istack;
        parms.heapsize = heapsize;
        parms.heapdes = heapdes;
        parms.pagesize = pagesize;
        command(1);
        init_errorflag = parms.errorflag;
    }

    void command(int32_t cmd)
    {
        std::vector<uint32_t> buffer(static_cast<size_t>(parms.pagesize) + 1);
        int32_t counter = 0;
        parms.redcmd = cmd;
        reduce(buffer.data(), &counter, &parms);
    }

    // Sends words (cmd 2 for every full page but the last, cmd 4 for the last) and fetches.
    Answer send(const std::vector<uint32_t> &words, int32_t budget, int32_t final_cmd = 4)
    {
        size_t page = static_cast<size_t>(parms.pagesize);
        std::vector<uint32_t> buffer(page + 1);
        size_t pos = 0;
        parms.redcount = budget;
        parms.errorflag = 0;
        int32_t counter = 0;
        for (;;) {
            size_t n = std::min(page, words.size() - pos);
            std::copy(words.begin() + static_cast<long>(pos), words.begin() + static_cast<long>(pos + n), buffer.begin());
            counter = static_cast<int32_t>(n);
            pos += n;
            bool last = pos >= words.size();
            parms.redcmd = last ? final_cmd : 2;
            reduce(buffer.data(), &counter, &parms);
            // A page refused (too big for the stacks) ends the request, as the editor's single
            // page would: the pages after it would be read as an expression of their own.
            if (last || parms.errorflag != 0)
                break;
        }
        Answer answer;
        answer.errorflag = parms.errorflag;
        answer.errmes = parms.errmes;
        answer.left = parms.redcount;
        answer.steps = budget - parms.redcount;
        for (int guard = 0; guard < 100000; ++guard) {
            answer.words.insert(answer.words.end(), buffer.begin(), buffer.begin() + counter);
            if (parms.redcmd != 8)
                break;
            reduce(buffer.data(), &counter, &parms);
        }
        answer.text = asmtext::disassemble(answer.words);
        answer.parms = parms;
        return answer;
    }

    Answer run(const std::string &text, int32_t budget = 999999)
    {
        return send(asmtext::assemble(text), budget);
    }
};

// Fails the allocations of one request of words one after the other (n = 1, 2, ...) until the
// request needs none to fail. Each failing request ends with a message, the empty answer and a
// sound heap, or, where a failed store only stopped the reducing, with a result that reduces to
// expected; the unit then reduces words to expected again. Answers the allocations a request
// makes.
inline int32_t expect_allocation_failures_end_cleanly(Unit &unit, const std::vector<uint32_t> &words,
                                                      const std::vector<uint32_t> &expected,
                                                      int32_t budget = 999999)
{
    for (int32_t n = 1;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        heap_test.fail_countdown = n;
        Answer a = unit.send(words, budget);
        bool failed = heap_test.fail_countdown == 0;
        heap_test.fail_countdown = 0;
        EXPECT_EQ(heap_check(), "");
        if (a.errorflag != 0) {
            EXPECT_TRUE(failed);
            EXPECT_FALSE(a.errmes.empty());
            EXPECT_EQ(a.words, std::vector<uint32_t>{0x04000003});
        } else if (failed) {
            EXPECT_EQ(unit.send(a.words, budget).words, expected);
        } else {
            EXPECT_EQ(a.words, expected);
        }
        EXPECT_EQ(unit.send(words, budget).words, expected);
        if (!failed || n >= 2000)
            return n;
    }
}
