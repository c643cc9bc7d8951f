// The reduce driver as the editor drives it: commands, paging in both directions, the report in
// the parameter record, and every fatal path ending with its message, the one-word result
// 0x04000003, empty stacks and a unit that serves the next request.
#include "tests/support/stack_ceiling.h"
#include <gtest/gtest.h>
#include <csignal>
#include <new>
#include <thread>
#include <unistd.h>
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/stacks.h"
#include "request.h"

namespace {
bool refuse_nothrow_new = false;    // the next nothrow allocation answers null
}

// The nothrow allocation as the library makes it, refusing once when asked to.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    if (refuse_nothrow_new) {
        refuse_nothrow_new = false;
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

namespace {

// Checks the fatal-error answer and that the unit still reduces afterwards.
void expect_fatal(Unit &unit, const Answer &a, const std::string &message)
{
    EXPECT_EQ(a.errorflag, 1);
    EXPECT_EQ(a.errmes, message);
    EXPECT_EQ(a.words, std::vector<uint32_t>{0x04000003});
    EXPECT_EQ(a.parms.redcmd, 32);
    for (const StackRecord *s : {&red.S_e, &red.S_a, &red.S_m, &red.S_m1, &red.S_i, &red.S_tilde, &red.S_hilf})
        EXPECT_TRUE(stack_empty(*s)) << s->name;
    EXPECT_EQ(heap_check(), "");
    Answer next = unit.run("ap2 a sub2 x x", 10);
    EXPECT_EQ(next.errorflag, 0) << next.errmes;
    EXPECT_EQ(next.text, "a");
}

// def f x = ap3 a (f x) g in f a: each level keeps a on A and opens frames (no tail call).
const char *deep_recursion = "lrec3 list1 f list1 sub2 x ap3 a ap2 x f g ap2 a f";

TEST(Driver, FatalPathsEndWithTheirMessage)
{
    struct Fatal {
        const char *what;
        const char *expression;
        const char *message;
    };
    const Fatal fatals[] = {
        {"continuation right after initialisation", "bottom", "reduct: There is no preprocessed Expression."},
        {"old scalar form", "#0001007c a", "eac: INT and REAL no more allowed"},
        {"pointer word from outside", "ap2 #00000040 sub2 x x", "reduce: illegal word in expression"},
        {"number variable from outside", "ap2 #00000013 sub2 x x", "reduce: illegal word in expression"},
        {"abstraction marker from outside", "ap2 #0001000c a sub2 x x", "reduce: illegal word in expression"},
        {"closure from outside", "#00020019 a sub2 x x", "reduce: illegal word in expression"},
        {"conditional closure from outside", "#00020049 true a", "reduce: illegal word in expression"},
        {"matching markers from outside", "list3 #0001001a a #0001002a a #0001003a a", "reduce: illegal word in expression"},
        {"group bodies marker from outside", "list2 #00010099 a b", "reduce: illegal word in expression"},
        {"a case without clauses", "ap2 a #00000088", "casefunc: No match successful on main_e"},
        {"a sign over a list", "#0001002c list2 a b", "st_dec: wrong number text"},
        {"a pattern the compiler does not know", "case2 when3 #0001000d a true b end",
         "pm_Apatter: unzulaessiger Ausdruck im Pattern"},
    };
    for (const Fatal &f : fatals) {
        SCOPED_TRACE(f.what);
        Unit unit;
        Answer a = unit.run(f.expression, 100);
        expect_fatal(unit, a, f.message);
    }
}

// No memory for the state kept around a request: the request fails as any fatal error does,
// instead of ending the process.
TEST(Driver, NoMemoryForTheSavedStateEndsTheRequest)
{
    Unit unit;
    refuse_nothrow_new = true;
    Answer a = unit.run("ap2 a sub2 x x", 10);
    EXPECT_FALSE(refuse_nothrow_new);
    expect_fatal(unit, a, "save_state: unable to alloc space for a state");
}

TEST(Driver, EmptyExpressionAndUnknownCommand)
{
    Unit unit;
    expect_fatal(unit, unit.send({}, 100), "reduce: length of expression is 0");
    expect_fatal(unit, unit.send(asmtext::assemble("a"), 100, 4096), "Reduce: Unknown redcommand");
}

// The end of an editing and the environment listing are no errors, and neither gives up the
// result kept for continuing; before the first initialisation both answer without an error.
TEST(Driver, StopAndEnvironmentKeepTheResultForContinuing)
{
    for (int32_t cmd : {CMD_STOP, CMD_ENVIRONMENT}) {
        SCOPED_TRACE(cmd);
        Unit unit;
        Answer partial = unit.run("ap2 a sub2 x ap2 x sub2 y y", 1);
        ASSERT_EQ(partial.text, "ap2 a sub2 y y");
        testing::internal::CaptureStdout();
        unit.command(cmd);
        std::string listing = testing::internal::GetCapturedStdout();
        EXPECT_EQ(unit.parms.errorflag, 0) << unit.parms.errmes;
        if (cmd == CMD_ENVIRONMENT) {
            EXPECT_NE(listing.find("qstacksize (e,a,h) :     2000"), std::string::npos) << listing;
            EXPECT_NE(listing.find("result kept        : yes"), std::string::npos) << listing;
        }
        EXPECT_EQ(unit.run("bottom", 10).text, "a");
    }
}

TEST(Driver, StackOverflowsOfDeepRecursion)
{
    StackCeiling fixed;
    {
        // Each level leaves the function g on E and the argument a on A; E fills first.
        Unit unit(40, 5000, 5000);
        expect_fatal(unit, unit.run(deep_recursion), "IS_SPACE: Stackoverflow on Stack e");
    }
    {
        Unit unit(5000, 30, 5000);
        expect_fatal(unit, unit.run(deep_recursion), "stackmanager: Stackoverflow on Stack m");
    }
    {
        Unit unit(5000, 5000, 30);
        expect_fatal(unit, unit.run(deep_recursion), "Inkarnationstackoverflow");
    }
}

// Stacks start at the sizes asked for and grow: recursion far deeper than they start, and an
// expression longer than E, reduce; only the ceiling stops a recursion that never ends.
TEST(Driver, StacksGrowFromTheirStartingSizes)
{
    {
        Unit unit(40, 30, 30);
        Answer a = unit.run(deep_recursion, 30000);
        EXPECT_EQ(a.errorflag, 0) << a.errmes;
        EXPECT_EQ(a.left, 0);
        EXPECT_EQ(unit.run("list9 a b c d e f g h i").text, "list9 a b c d e f g h i");
    }
    StackCeiling ceiling(5000);
    Unit unit(40, 30, 30);
    expect_fatal(unit, unit.run(deep_recursion, 2000000000), "stackmanager: Stackoverflow on Stack m");
}

TEST(Driver, ExpressionLongerThanTheEStack)
{
    StackCeiling fixed;
    Unit unit(8);
    expect_fatal(unit, unit.run("list9 a b c d e f g h i"), "IS_SPACE: Stackoverflow on Stack a");
}

TEST(Driver, HeapExhaustedByAGrowingChainOfClosures)
{
    // def f x = f (\y. x) in f a: every call captures the previous closure.
    for (int32_t ceiling : {0, 1}) {  // megabytes: a heap that keeps its size, one that grows
        SCOPED_TRACE(ceiling);
        Unit unit(2000, 2000, 2000, 4000, 40, 128, ceiling);
        Answer a = unit.run("lrec3 list1 f list1 sub2 x ap2 sub2 y x f ap2 a f");
        expect_fatal(unit, a, "ear : heap out of space ");
        EXPECT_EQ(unit.run("ap2 a sub2 x x").text, "a");
    }
}

// Fails the Nth allocation for N = 1, 2, ... until a request completes: every run either gives
// the right result or ends cleanly with a message, and the unit reduces the next request.
TEST(Driver, EveryAllocationFailureEndsCleanly)
{
    const char *program = "ap2 q sub2 z lrec3 list2 ev od list2 sub2 b ap2 b cond ap2 false od z "
                          "sub2 b ap2 b cond no ap2 false ev list2 ap2 true ev ap2 a sub3 x y x";
    Unit unit;
    Answer expected = unit.run(program);
    ASSERT_EQ(expected.text, "list2 q ap2 a sub3 x y x");
    EXPECT_LT(expect_allocation_failures_end_cleanly(unit, asmtext::assemble(program), expected.words), 2000);
}

TEST(Driver, SignalsEndTheRequest)
{
    struct Signal {
        int number;
        const char *message;
    };
    for (Signal sig : {Signal{SIGINT, "reduction process interrupted"}, Signal{SIGFPE, "reduce: Interrupt received"}}) {
        SCOPED_TRACE(sig.message);
        Unit unit;
        std::thread interrupter([sig] {
            usleep(200000);
            kill(getpid(), sig.number);
        });
        Answer a = unit.run("lrec3 list1 loop list1 sub2 b ap2 b loop ap2 true loop", 2000000000);
        interrupter.join();
        expect_fatal(unit, a, sig.message);
    }
}

TEST(Driver, ExpressionSentInSeveralPages)
{
    Unit unit(2000, 2000, 2000, 250000, 400, 4);
    Answer a = unit.run("ap3 b a sub3 x y list2 y x");
    EXPECT_EQ(a.errorflag, 0) << a.errmes;
    EXPECT_EQ(a.text, "list2 b a");
}

TEST(Driver, ResultOfExactlyOnePage)
{
    Unit unit(2000, 2000, 2000, 250000, 400, 3);
    std::vector<uint32_t> buffer(4);
    std::vector<uint32_t> words = asmtext::assemble("list2 a b");
    ASSERT_EQ(words.size(), 3u);
    std::copy(words.begin(), words.end(), buffer.begin());
    int32_t counter = 3;
    unit.parms.redcmd = CMD_REDUCE;
    reduce(buffer.data(), &counter, &unit.parms);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(unit.parms.redcmd, 8);
    unit.parms.redcmd = CMD_SEND;
    reduce(buffer.data(), &counter, &unit.parms);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(unit.parms.redcmd, 32);
}

TEST(Driver, ReportsStepsAndTimes)
{
    Unit unit;
    Answer a = unit.run("ap2 b ap2 a sub3 x y y", 10);
    EXPECT_EQ(a.left, 8);
    EXPECT_GE(a.parms.tpre, 0.0);
    EXPECT_GE(a.parms.tpro, 0.0);
    EXPECT_GE(a.parms.tpos, 0.0);
    EXPECT_DOUBLE_EQ(a.parms.tges, a.parms.tpre + a.parms.tpro + a.parms.tpos);
}

TEST(Driver, PrecisionFollowsTheNumberBase)
{
    Unit unit;
    EXPECT_EQ(red.kept.prec, 2);
    unit.parms.base = 10;
    unit.command(1);
    EXPECT_EQ(red.kept.prec, 5);
}

TEST(Driver, CommandsBeforeInitialisationAreRefused)
{
    Unit unit(2, 2, 2, 100, 5);  // too few descriptors: initialisation fails
    EXPECT_EQ(unit.init_errorflag, 1);
    EXPECT_STREQ(unit.parms.errmes, "Init Heap: number of descriptors too small [ < 11 ]");
    Answer a = unit.run("a", 10);
    EXPECT_EQ(a.errorflag, 1);
    EXPECT_EQ(a.errmes, "reduce: the reduction unit is not initialised");
    EXPECT_TRUE(a.words.empty());
}

TEST(Driver, AnswerWithoutABufferWritesNothing)
{
    Unit unit;
    for (int32_t cmd : {4, 8, 99}) {
        int32_t counter = 7;
        unit.parms.redcmd = cmd;
        reduce(nullptr, &counter, &unit.parms);
        EXPECT_EQ(counter, 0) << cmd;
    }
    EXPECT_EQ(heap_check(), "");
    EXPECT_EQ(unit.run("a", 10).text, "a");
}

TEST(Driver, NothingLeaksAcrossRequestsAndReinitialisation)
{
    Unit unit;
    int32_t descs = red.heap.descnt;
    uint32_t bytes = heap_used_bytes();
    for (const char *e : {"ap2 a sub3 x y x", "lrec3 list1 f list1 sub2 b ap2 b cond ap2 false f c ap2 true f",
                          "ap2 a sub2 x ap2 sub2 y x sub2 f f"})
        EXPECT_EQ(unit.run(e).errorflag, 0);
    unit.command(16);
    EXPECT_EQ(unit.parms.errorflag, 0);
    EXPECT_EQ(red.heap.descnt, descs);
    EXPECT_EQ(heap_used_bytes(), bytes);
    EXPECT_EQ(heap_check(), "");
    // Continuation after a new number format has nothing to continue.
    EXPECT_EQ(unit.run("bottom").errmes, "reduct: There is no preprocessed Expression.");
}

} // namespace
