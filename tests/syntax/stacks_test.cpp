// Editor stacks: segment growth and shrinking at 254-element boundaries, reads of
// empty stacks, and moving, copying, deleting and measuring whole expressions.
#include "syntax/stacks.h"
#include "syntax/stack_words.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace {

using namespace stackwords;

// The tests drive two fresh stacks, s and d, through one operation at a time and compare what the
// stacks then hold. Plain stacks are loaded with fill, which numbers its words, and expressions
// with load; dump then reads a stack without changing it. Moving an expression lays it mirrored,
// so most of those tests move it twice and expect the first order again. The scratch stacks M and
// M1 are shared by the whole process and must be empty when a test ends. The death test stands
// outside the fixture because it damages a record on purpose.
constexpr edword C(edword code, edword n) { return mkconstr(code, n); }
constexpr edword L(char c, bool more = false) { return mkletter(c, more); }

class Stacks : public ::testing::Test {
protected:
    edstack s{}, d{};
    void SetUp() override
    {
        // A new fixture object is built for each test, so a static holds the flag that
        // createstacks has run. It is set only after the assertion passes, so a failed creation is
        // tried again by the next test.
        static bool created = false;
        if (!created) {
            ASSERT_EQ(createstacks(), 1);
            created = true;
        }
        // M and M1 outlive a test. Clearing them first keeps the leftovers of one failing test
        // from failing the checks in this one's TearDown.
        clearstack(&M);
        clearstack(&M1);
        ASSERT_EQ(crstack(&s, SEGMENT_CELLS), 1);
        ASSERT_EQ(crstack(&d, SEGMENT_CELLS), 1);
    }
    void TearDown() override
    {
        killstack(&s);
        killstack(&d);
        EXPECT_TRUE(isempty(&M)) << "transport left words on M";
        EXPECT_TRUE(isempty(&M1)) << "transport left words on M1";
    }
    void fill(int n)
    {
        // Numbers run from 1, so after fill(n) on an empty stack the top is nth(n) and the bottom
        // nth(1). The word must be built exactly as nth builds it, with the number in the upper
        // half.
        for (int i = 1; i <= n; ++i)
            push(&s, static_cast<edword>(i) << 16 | TAG_LETTER);
    }
    static edword nth(int i) { return static_cast<edword>(i) << 16 | TAG_LETTER; }
};

TEST_F(Stacks, EmptyStackReadsAnswerZero)
{
    EXPECT_EQ(isempty(&s), 1);
    EXPECT_EQ(pop(&s), 0u);
    // The second pop shows that the first one did not take cnt below 0.
    EXPECT_EQ(pop(&s), 0u);
    EXPECT_EQ(s.cnt, 0);
    EXPECT_EQ(topof(&s), 0u);
    EXPECT_EQ(second(&s), 0u);
    EXPECT_EQ(bottom(&s), 0u);
    EXPECT_EQ(stacksize(&s), 0);
    EXPECT_EQ(exprsize(&s), 0);
    // The 0 that answers for an empty source must not be pushed on d as if it were a word.
    EXPECT_EQ(move(&s, &d), 0u);
    EXPECT_EQ(isempty(&d), 1);
}

TEST_F(Stacks, FirstSegmentHolds254)
{
    EXPECT_EQ(s.size, 254);
    fill(254);
    EXPECT_EQ(s.cnt, 254);
    EXPECT_EQ(s.link, nullptr);
    push(&s, nth(255));   // the 255th push starts a second segment
    EXPECT_NE(s.link, nullptr);
    // cnt counts the current segment alone: 1 here, while stacksize adds the full segment below
    // and gives 255.
    EXPECT_EQ(s.cnt, 1);
    EXPECT_EQ(s.size, 254);
    EXPECT_EQ(topof(&s), nth(255));
    EXPECT_EQ(second(&s), nth(254));
    EXPECT_EQ(stacksize(&s), 255);
    EXPECT_EQ(bottom(&s), nth(1));
}

TEST_F(Stacks, PopBackAcrossTheBoundary)
{
    fill(255);
    EXPECT_EQ(pop(&s), nth(255));
    EXPECT_EQ(s.cnt, 0);             // current segment empty, still kept
    EXPECT_NE(s.link, nullptr);
    EXPECT_EQ(isempty(&s), 0);
    EXPECT_EQ(topof(&s), nth(254));  // last element of the previous segment
    // With the current segment empty, both of the top two words come from the previous one, at its
    // places 254 and 253.
    EXPECT_EQ(second(&s), nth(253));
    EXPECT_EQ(stacksize(&s), 254);
    EXPECT_EQ(pop(&s), nth(254));    // this pop frees the second segment
    EXPECT_EQ(s.link, nullptr);
    EXPECT_EQ(s.cnt, 253);
}

TEST_F(Stacks, ThousandPushesOverFourSegments)
{
    // 508 and 762 fill two and three segments exactly, and 509 and 763 put one word into the next;
    // 1000 ends inside the fourth.
    for (int n : {508, 509, 762, 763, 1000}) {
        clearstack(&s);
        fill(n);
        EXPECT_EQ(stacksize(&s), n);
        // A full segment stays current until the next push, so 508 words give 254 and not 0. 509
        // give 1, and 1000 give 999 % 254 + 1 = 238.
        EXPECT_EQ(s.cnt, (n - 1) % 254 + 1) << n;
        EXPECT_EQ(topof(&s), nth(n));
        EXPECT_EQ(bottom(&s), nth(1));
    }
    for (int i = 1000; i >= 1; --i)
        ASSERT_EQ(pop(&s), nth(i));
    EXPECT_EQ(pop(&s), 0u);
    EXPECT_EQ(isempty(&s), 1);
    EXPECT_EQ(s.size, 254);
}

TEST_F(Stacks, GrowthAcrossSegments)
{
    // The marks lie on an empty stack, low in the first segment, one below full, exactly full, and
    // 146 words into the second segment.
    for (int start : {0, 3, 253, 254, 400}) {
        clearstack(&s);
        fill(start);
        // A mark needs both values, because the same cnt comes round again in every segment; link
        // tells which segment is meant.
        const edword *link = s.link;
        int32_t cnt = s.cnt;
        for (edword i = 1; i <= 700; ++i)
            push(&s, 0x1000 + i);
        EXPECT_EQ(growth(&s, link, cnt, 1000), 700) << start;
        // The last argument is a limit: 700 new words pass under 1000, but a limit of 699 answers
        // -1 instead of a cut-off count.
        EXPECT_EQ(growth(&s, link, cnt, 699), -1) << "more than asked for";
        for (edword i = 0; i < 700; ++i)
            ASSERT_EQ(pop(&s), 0x1000 + 700 - i) << start << " word " << i;
        // For start 254 the record now differs from the mark: the second segment is kept with cnt
        // 0, while the mark has no link and cnt 254. Both name the same place, so growth must
        // still answer 0.
        EXPECT_EQ(growth(&s, link, cnt, 1000), 0) << start << ": back at the mark";
        EXPECT_EQ(stacksize(&s), start);
    }
}

TEST_F(Stacks, SecondWithOneElementInSegment)
{
    fill(509);
    EXPECT_EQ(s.cnt, 1);
    EXPECT_EQ(second(&s), nth(508));
}

TEST_F(Stacks, PopnfOnACopyKeepsTheStack)
{
    fill(600);
    edstack copy;
    asgnst(&copy, &s);
    // The copy shares its segments with s, so it has to be read with popnf. A pop that goes back
    // over a boundary frees a segment, and s would lose words it still counts.
    for (int i = 600; i >= 1; --i)
        ASSERT_EQ(popnf(&copy), nth(i));
    EXPECT_EQ(popnf(&copy), 0u);
    EXPECT_EQ(stacksize(&s), 600);
    EXPECT_EQ(topof(&s), nth(600));
    EXPECT_EQ(pop(&s), nth(600));
}

TEST_F(Stacks, ClearRestoresTheFirstCapacity)
{
    edstack t{};
    ASSERT_EQ(crstack(&t, 10), 1);
    // Two of the cells asked for hold no element: 10 give room for 8. The same rule makes a
    // request for 2 fail in the next test.
    EXPECT_EQ(t.size, 8);
    // Twenty words outgrow the first segment of 8, so clearstack has later segments to drop and
    // must bring the first size back.
    for (int i = 1; i <= 20; ++i)
        push(&t, nth(i));
    EXPECT_EQ(stacksize(&t), 20);
    EXPECT_EQ(bottom(&t), nth(1));
    clearstack(&t);
    EXPECT_EQ(isempty(&t), 1);
    EXPECT_EQ(t.size, 8);
    push(&t, nth(7));
    EXPECT_EQ(topof(&t), nth(7));
    killstack(&t);
    EXPECT_EQ(t.top, nullptr);
    EXPECT_EQ(t.cnt, 0);
    EXPECT_EQ(t.size, 0);
    EXPECT_EQ(t.link, nullptr);
}

TEST_F(Stacks, FailedCreationSaysSoAndZeroesTheRecord)
{
    edstack t{};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(crstack(&t, 2), 0);   // no room for a single element
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Severe : No more core available ! (crstack)\n");
    EXPECT_EQ(t.top, nullptr);
    EXPECT_EQ(t.cnt, 0);
    EXPECT_EQ(t.size, 0);
    EXPECT_EQ(t.link, nullptr);
}

TEST_F(Stacks, ElementaryMoves)
{
    EXPECT_EQ(pushi(nth(5), &s), nth(5));
    EXPECT_EQ(push(&s, C(0x18, 2)), &s);
    // The arity sits in the constructor word on top and is changed in place: 2 goes up to 3, then
    // down twice to 1.
    incrarity(&s);
    EXPECT_EQ(topof(&s), C(0x18, 3));
    decrarity(&s);
    decrarity(&s);
    EXPECT_EQ(topof(&s), C(0x18, 1));
    edstack e{};
    ASSERT_EQ(crstack(&e, SEGMENT_CELLS), 1);
    EXPECT_EQ(move2(&s, &d, &e), C(0x18, 1));
    EXPECT_EQ(topof(&d), C(0x18, 1));
    EXPECT_EQ(topof(&e), C(0x18, 1));
    edstack copy = s;
    // Taking the word through a copy of the record leaves s as it was, so nth(5) is still there
    // for ppop to remove.
    EXPECT_EQ(movenf(&copy, &d), nth(5));
    EXPECT_EQ(topof(&s), nth(5));
    ppop(&s);
    EXPECT_EQ(isempty(&s), 1);
    killstack(&e);
}

// ---- whole expressions ----

// C3 [ X, K2 [ Yz, Z ], # ]: an atom, a nested constructor with a two-letter name, a constant.
const words expr3 = {C(0x18, 3), L('X'), C(0x28, 2), L('Y', true), L('z'), L('Z'), HOLE};
// The same as transport lays it: every constructor's subexpressions and the atom reversed.
const words expr3moved = {C(0x18, 3), HOLE, C(0x28, 2), L('Z'), L('z', true), L('Y'), L('X')};

TEST_F(Stacks, TransportMirrorsAndRestores)
{
    load(&s, expr3);
    // This word lies under the result and must stay there both ways, which shows that transport
    // takes one expression and not the whole stack.
    push(&d, nth(9));
    transport(&s, &d);
    EXPECT_EQ(isempty(&s), 1);
    words want = expr3moved;
    want.push_back(nth(9));
    EXPECT_EQ(dump(&d), want);
    ppop(&s);
    transport(&d, &s);
    EXPECT_EQ(dump(&s), expr3);
    EXPECT_EQ(dump(&d), words{nth(9)});
}

TEST_F(Stacks, TransportOfAnAtomReversesItsWords)
{
    load(&s, {L('A', true), L('b', true), L('c'), nth(1)});
    transport(&s, &d);
    // The flag for "more follows" belongs to the place and not to the letter: c gains it by coming
    // first, and A loses it by coming last. Without that change the way back could not find the
    // end of the atom.
    EXPECT_EQ(dump(&d), (words{L('c', true), L('b', true), L('A')}));
    EXPECT_EQ(dump(&s), words{nth(1)});
    EXPECT_TRUE(ismultifirst(topof(&d)));
    transport(&d, &s);
    EXPECT_EQ(dump(&s), (words{L('A', true), L('b', true), L('c'), nth(1)}));
}

// Constructors of several arities, each subexpression a two-letter name and a one-letter atom.
TEST_F(Stacks, ArityTable)
{
    // Each subexpression takes four words, so arity 130 makes 1 + 130 * 4 = 521 words and crosses
    // two segment boundaries.
    for (edword n : {0u, 1u, 2u, 3u, 5u, 130u}) {
        words ws{C(0x38, n)};
        for (edword i = 0; i < n; ++i) {
            ws.push_back(C(0x48, 2));
            ws.push_back(mkdigit('1', true));
            // The changing digit tells neighbouring subexpressions apart, so a wrong order among
            // them shows in the dump.
            ws.push_back(mkdigit(static_cast<int>('0' + i % 10), false));
            ws.push_back(L('Q'));
        }
        clearstack(&s);
        clearstack(&d);
        load(&s, ws);
        EXPECT_EQ(exprsize(&s), static_cast<int>(ws.size())) << n;
        transport(&s, &d);
        EXPECT_EQ(exprsize(&d), static_cast<int>(ws.size())) << n;
        EXPECT_EQ(stacksize(&d), static_cast<long>(ws.size()));
        transport(&d, &s);
        EXPECT_EQ(dump(&s), ws) << n;
        // rtransp lays it as transport does, and back again.
        rtransp(&s, &d);
        edstack t{};
        ASSERT_EQ(crstack(&t, SEGMENT_CELLS), 1);
        // duplicate mirrors as transport does. Applied to the mirrored expression on d it gives
        // the reading order on t, and d keeps its words for the rtransp that follows.
        duplicate(&d, &t);
        EXPECT_EQ(dump(&t), ws) << n;
        rtransp(&d, &s);
        EXPECT_EQ(dump(&s), ws) << n;
        killstack(&t);
    }
}

TEST_F(Stacks, DuplicateLeavesTheRecordAlone)
{
    // 250 words leave four places in the first segment, so the seven words of expr3 are split four
    // and three, 257 in all.
    for (int i = 0; i < 250; ++i)
        push(&s, nth(1));
    load(&s, expr3);   // the expression crosses the segment boundary
    edstack before = s;
    duplicate(&s, &d);
    // All four fields are compared, since reading the expression runs from the second segment back
    // into the first and must not move the record with it.
    EXPECT_EQ(s.top, before.top);
    EXPECT_EQ(s.cnt, before.cnt);
    EXPECT_EQ(s.size, before.size);
    EXPECT_EQ(s.link, before.link);
    EXPECT_EQ(dump(&d), expr3moved);
    EXPECT_EQ(stacksize(&s), 257);
}

TEST_F(Stacks, Transp2FillsBoth)
{
    edstack e{};
    ASSERT_EQ(crstack(&e, SEGMENT_CELLS), 1);
    load(&s, expr3);
    transp2(&s, &d, &e);
    EXPECT_EQ(dump(&d), expr3moved);
    EXPECT_EQ(dump(&e), expr3moved);
    EXPECT_EQ(isempty(&s), 1);
    killstack(&e);
}

TEST_F(Stacks, RtranspMovesAQuotedSectionAsOneBlock)
{
    // Inside the marks words are not parsed: the constructor of arity 5 has no five
    // subexpressions, and nothing continues the flagged c. Only the marks are counted, so the
    // first QUOTE_CLOSE ends the inner section and the second the whole.
    const words quoted = {QUOTE_OPEN, C(0x18, 5), QUOTE_OPEN, L('b'), QUOTE_CLOSE, L('c', true),
                          QUOTE_CLOSE};
    push(&d, nth(3));
    push(&s, L('X'));
    load(&s, quoted);
    rtransp(&s, &d);
    EXPECT_EQ(dump(&s), words{L('X')});
    // The block is reversed word by word with no flag changed: c keeps its flag here, unlike the
    // letters of an atom moved by transport.
    EXPECT_EQ(dump(&d), (words{QUOTE_CLOSE, L('c', true), QUOTE_CLOSE, L('b'), QUOTE_OPEN,
                               C(0x18, 5), QUOTE_OPEN, nth(3)}));
    ppop(&s);
    rtransp(&d, &s);   // back from the closing mark
    EXPECT_EQ(dump(&s), quoted);
}

TEST_F(Stacks, RtranspQuotedSectionInsideAConstructor)
{
    // The whole section counts as one of the two subexpressions, so Y is the second and s ends
    // empty.
    load(&s, {C(0x18, 2), QUOTE_OPEN, L('x'), QUOTE_CLOSE, L('Y')});
    rtransp(&s, &d);
    EXPECT_EQ(dump(&d), (words{C(0x18, 2), L('Y'), QUOTE_CLOSE, L('x'), QUOTE_OPEN}));
    EXPECT_EQ(isempty(&s), 1);
}

TEST_F(Stacks, EdtranspRecodesAllButTheFirst)
{
    const edword marked = 0xC000 | 0x0200;
    load(&s, {C(0x18, 2) | marked, L('A', true) | marked, L('b') | marked, HOLE | marked});
    edtransp(&s, &d, 0x05);
    // Of the marks 0xC200 the upper two bits are cleared and 0x0200 stays; the argument 05 enters
    // as 0x0500, which makes 0x0700.
    auto re = [](edword w) { return (w & ~0xC000u) | 0x0500u; };
    EXPECT_EQ(dump(&d), (words{C(0x18, 2) | marked, re(HOLE | marked), re(L('b', true) | marked),
                               re(L('A') | marked)}));
}

TEST_F(Stacks, DeleteRemovesOneExpression)
{
    load(&s, expr3);
    load(&s, {L('P', true), L('q')});
    // Only the expression on top is measured, 2 words of the 9 on the stack.
    EXPECT_EQ(exprsize(&s), 2);
    delete_expr(&s);
    EXPECT_EQ(exprsize(&s), 7);
    EXPECT_EQ(dump(&s), expr3);
    edstack copy = s;
    deletenf(&copy);
    EXPECT_EQ(popnf(&copy), 0u);
    EXPECT_EQ(stacksize(&s), 7);
    delete_expr(&s);
    EXPECT_EQ(isempty(&s), 1);
}

TEST_F(Stacks, ExprsizeTable)
{
    // In the third case the word after a constructor of arity 0 is not part of it, so the size is
    // 1 though the stack holds 2. The last case adds three nested constructors of arity 1 to a
    // two-word atom, 5 in all.
    struct { words ws; int size; } cases[] = {
        {{HOLE}, 1},
        {{L('A', true), L('b', true), L('c')}, 3},
        {{C(0x18, 0), HOLE}, 1},
        {expr3, 7},
        {{C(0x18, 1), C(0x18, 1), C(0x18, 1), mkdigit('~', true), mkdigit('1', false)}, 5},
    };
    for (const auto &c : cases) {
        clearstack(&s);
        load(&s, c.ws);
        EXPECT_EQ(exprsize(&s), c.size);
        EXPECT_EQ(stacksize(&s), static_cast<long>(c.ws.size()));
    }
}

TEST_F(Stacks, CopystKeepsOrderAndSource)
{
    fill(600);
    push(&d, nth(77));
    // The copy replaces what d held, nth(77) included, and keeps the order, where duplicate would
    // mirror it.
    copyst(&s, &d);
    EXPECT_EQ(dump(&d), dump(&s));
    EXPECT_EQ(stacksize(&s), 600);
    clearstack(&s);
    // The bits set here, 0xC300 and 0x8000, are missing from the copy that copysted makes, while
    // the source keeps them.
    load(&s, {HOLE | 0xC300, L('A') | 0x8000});
    copysted(&s, &d);
    EXPECT_EQ(dump(&d), (words{HOLE, L('A')}));
    EXPECT_EQ(dump(&s), (words{HOLE | 0xC300, L('A') | 0x8000}));
}

TEST_F(Stacks, TravmastrWritesAndMovesTheAtom)
{
    char buf[64];
    // cols is the full width even where max cuts the text: Foo with max 2 writes Fo and answers 3.
    // The character 1 is written as a backslash and three digits, so with a it takes 5 columns;
    // with max 3 that group does not fit, and nothing is written, not even the a after it.
    struct { words ws; int max; const char *text; int cols; } cases[] = {
        {{L('F', true), L('o', true), L('o')}, 10, "Foo", 3},
        {{L('F', true), L('o', true), L('o')}, 2, "Fo", 3},
        {{L('\1', true), L('a')}, 10, "\\001a", 5},
        {{L('\1', true), L('a')}, 3, "", 5},
        {{mkdigit('7', false)}, 1, "7", 1},
    };
    for (const auto &c : cases) {
        clearstack(&s);
        clearstack(&d);
        load(&s, c.ws);
        EXPECT_EQ(travmastr(&s, &d, buf, c.max), c.cols);
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(isempty(&s), 1);
        transport(&d, &s);
        EXPECT_EQ(dump(&s), c.ws);
    }
}

TEST_F(Stacks, TravstrWritesQuotedText)
{
    char buf[64];
    // 'a 'c` '` `: a letter, a nested string, the empty string.
    const words str = {C(ED_STRING, 3), L('a'), C(ED_STRING, 1), L('c'), EMPTYSTRING};
    load(&s, str);
    edstack copy = s;
    // Each string opens with ' and closes with `: the outer pair, a, the pair around c and the
    // empty pair make 2 + 1 + 3 + 2 = 8 characters.
    EXPECT_EQ(travstr(&copy, &d, buf, 40), 8);
    EXPECT_STREQ(buf, "'a'c`'``");
    EXPECT_EQ(dump(&s), str);
    EXPECT_EQ(dump(&d), (words{C(ED_STRING, 3), C(ED_STRING, 1), L('c'), L('a')}));
    clearstack(&d);
    copy = s;
    // A limit of 3 cuts the text, but the answer is still the full 8.
    EXPECT_EQ(travstr(&copy, &d, buf, 3), 8);
    EXPECT_STREQ(buf, "'a'");
}

TEST(StacksDeath, CorruptRecordIsFatal)
{
    // In this style the child process runs the test binary anew up to the death statement, instead
    // of going on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    edstack bad{};
    ASSERT_EQ(crstack(&bad, 8), 1);
    bad.cnt = 7;   // above size 6
    edstack d{};
    EXPECT_EXIT(
        {
            std::freopen("/dev/null", "r", stdin);
            asgnst(&d, &bad);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            std::freopen("/dev/null", "r", stdin);
            topof(&bad);
        },
        ::testing::ExitedWithCode(1), "");
    // The exits happened in child processes, so the record here is still corrupt; cnt is made
    // valid again before killstack reads it.
    bad.cnt = 0;
    killstack(&bad);
}

}  // namespace
