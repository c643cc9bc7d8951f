// Preprocessed-expression files through the reduction unit's entry: an expression preprocessed
// with command 64 into a real file, then used by its at-sign name in a later reduction, reduces
// to what the expression itself reduces to. Also the preload list's edge cases, allocation
// failures in the writer and the reader, and damaged files, each ending in a message or a
// result with a sound heap.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include "reduce/engine.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/heapcheck.h"
#include "reduce/prepfile.h"
#include "reduce/request.h"
#include "reduce/words.h"
#include "transl/transl_fixture.h"

namespace {

using Words = std::vector<uint32_t>;
using Bytes = std::vector<char>;

const std::string TESTF_FAILS = " testf : unable to read preproc. expression from file ";

// The character words of one letter atom.
Words atom(const std::string &text)
{
    Words out;
    for (size_t i = 0; i < text.size(); ++i)
        out.push_back((uint32_t(uint8_t(text[i])) << 16) | 0x4 | (i + 1 < text.size() ? 1u : 0u));
    return out;
}

// words with every atom spelling `name` replaced by the at-sign name of the file.
Words with_file(const Words &words, const std::string &name, const std::string &file)
{
    Words from = atom(name), to = atom("@" + file), out;
    for (size_t i = 0; i < words.size();) {
        bool match = i + from.size() <= words.size();
        for (size_t k = 0; match && k < from.size(); ++k)
            match = (words[i + k] & ~0xFF00u) == from[k];
        if (match) {
            out.insert(out.end(), to.begin(), to.end());
            i += from.size();
        } else {
            out.push_back(words[i++]);
        }
    }
    return out;
}

Bytes file_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void put_file(const std::string &path, const Bytes &bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class Prepfile : public trfix::Transl {
protected:
    static Unit &unit()
    {
        static Unit u(4000, 4000, 4000, 400000, 4000);
        return u;
    }

    void SetUp() override
    {
        trfix::Transl::SetUp();
        std::string dir = std::string(VELMOR_TEST_TMP) + "/prepfile." + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        unit().parms.formated = 0;
        unit().command(16);
    }

    void TearDown() override
    {
        heap_test.fail_countdown = 0;
        EXPECT_EQ(heap_check(), "");
        std::filesystem::path dir = std::filesystem::current_path();
        ASSERT_EQ(chdir(VELMOR_TEST_TMP), 0);
        std::filesystem::remove_all(dir);
    }

    void set_format(int formated)
    {
        unit().parms.formated = formated;
        unit().command(16);
    }

    Words words(const std::string &text)
    {
        EXPECT_EQ(translate(text.c_str()), TR_OK) << text;
        return trfix::words_of(&R);
    }

    // Preprocesses words into the file (created anew); answers the message, "" on success.
    std::string preprocess(const Words &w, const std::string &file)
    {
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        EXPECT_GE(fd, 0);
        unit().parms.prepfile = fd;
        Answer a = unit().send(w, 100000, CMD_PREPROCESS);
        ::close(fd);
        EXPECT_EQ(heap_check(), "");
        return a.errorflag ? a.errmes : "";
    }

    Answer reduced(const Words &w, int32_t budget = 100000)
    {
        Answer a = unit().send(w, budget);
        EXPECT_EQ(heap_check(), "");
        if (a.errorflag == 0)
            a.errmes.clear();
        return a;
    }
};

// Expressions of every class and type a preprocessed file holds, each used through its file by
// `use` (LIB stands for the file) and compared with the use of the expression itself.
struct RoundTrip {
    const char *what;
    int formated;
    const char *expr;
    const char *use;
};

const RoundTrip round_trips[] = {
    {"digit number", 0, "12345678901234567890", "LIB"},
    {"integer and real scalars", 1, "< 2, 1.5 >", "LIB"},
    {"list with the empty list and a string", 0, "< 1, nil, 'ab c`, < 2, nil > >", "LIB"},
    {"matrix of digits", 0, "mat < 1, 2 >, < 3, 4 >.", "LIB"},
    {"matrices of integers and reals", 1, "< mat < 1, 2 >, < 3, 4 >., mat < 1.5, 2 >. >", "LIB"},
    {"boolean, string and matrix matrices", 0,
     "< bmat < true, false >., smat < 'a`, 'b` >., mmat < mat < 1 >., mat < 2 >. >. >", "LIB"},
    {"vectors and transposed vectors", 0, "< bvect< true, false >, svect< 'a`, 'b` >, stvect< 'a`, 'b` > >", "LIB"},
    {"abstraction", 0, "sub [ X, Y ] in ( X + Y )", "ap LIB to [ 1, 2 ]"},
    {"conditional", 0, "sub [ X ] in if X then 1 else 2", "< ap LIB to [ true ], ap LIB to [ false ] >"},
    {"case with constant patterns", 0,
     "sub [ A ] in ap case when 1 guard true do 'one`, when 'ab` guard true do 2, when < X, as ... T > guard "
     "( X gt 0 ) do T, when mat < 1 >. guard true do 3 otherwise A end to [ A ]",
     "< ap LIB to [ 1 ], ap LIB to [ 'ab` ], ap LIB to [ < 5, 6 > ], ap LIB to [ mat < 1 >. ], ap LIB to [ 9 ] >"},
    {"switch", 0, "switch when X guard true do ( X + 1 ) end", "ap LIB to [ 1 ]"},
    {"recursive case", 0, "caserec_f C when 0 guard true do 0 otherwise 1 end", "ap LIB to [ 0 ]"},
    {"recursive definitions", 0,
     "def Sum [ L ] = ap case when nil guard true do 0, when < X, as ... T > guard true do ( X + Sum [ T ] ) "
     "end to [ L ] in Sum",
     "ap LIB to [ < 1, 2, 3 > ]"},
    {"shared definition", 0, "let X = < 1, 2 > in < X, X, sub [ Y ] in < X, Y > >", "LIB"},
};

TEST_F(Prepfile, ExpressionsReadBackReduceLikeTheOriginal)
{
    int n = 0;
    for (const RoundTrip &c : round_trips) {
        SCOPED_TRACE(c.what);
        set_format(c.formated);
        std::string file = "rt" + std::to_string(n++);
        ASSERT_EQ(preprocess(words(c.expr), file), "");
        std::string direct = c.use;
        while (direct.find("LIB") != std::string::npos)
            direct.replace(direct.find("LIB"), 3, c.expr);
        Answer expected = reduced(words(direct));
        Answer got = reduced(with_file(words(c.use), "LIB", file));
        EXPECT_EQ(got.errmes, expected.errmes);
        EXPECT_EQ(got.text, expected.text);
        EXPECT_EQ(got.errorflag, 0);
    }
}

// The file is also longer than the buffer the words pass through, on both sides.
TEST_F(Prepfile, GraphOfMoreThanFiveHundredDescriptorsGrowsTheReadersTable)
{
    std::string text = "< 1";
    for (int i = 2; i <= 800; ++i)
        text += ", " + std::to_string(i);
    text += " >";
    ASSERT_EQ(preprocess(words(text), "big"), "");
    EXPECT_GT(file_bytes("big").size(), 4096u * 4);
    EXPECT_EQ(reduced(atom("@big")).text, reduced(words(text)).text);
}

// Results that only reduction makes (closures, a case that did not match, names bound to
// nothing) are kept for continuation; written and read back, they continue the same way.
TEST_F(Prepfile, ReducedResultsWrittenAndReadBackContinueTheSame)
{
    const char *partial[] = {
        "ap sub [ X, Y ] in ( X + Y ) to [ 1 ]",
        "ap when X guard ( X gt 1 ) do 7 to [ 0 ]",
        "ap case when 1 guard true do 2 end to [ 5 ]",
        "def F [ N ] = if ( N gt 0 ) then F [ ( N - 1 ) ] else 0 in F",
        "sub [ X ] in ( X + Y )",
        "ap sub [ X ] in ap X to [ 3 ] to [ sub [ Z ] in ( Z + Q ) ]",
        "ap plus to [ 1 ]",
    };
    for (const char *text : partial) {
        SCOPED_TRACE(text);
        Words w = words(text);
        reduced(w, 1);
        Answer direct = reduced({BOTTOM});
        reduced(w, 1);
        ASSERT_NE(red.req.old_expr_p, 0u);
        int fd = ::open("kept", O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ASSERT_EQ(OS_send(fd, red.req.old_expr_p), 1);
        ::close(fd);
        fd = ::open("kept", O_RDONLY);
        uint32_t back = 0;
        ASSERT_EQ(OS_receive(fd, &back), 1);
        ::close(fd);
        ref_release(red.req.old_expr_p);
        red.req.old_expr_p = back;
        EXPECT_EQ(heap_check(), "");
        Answer again = reduced({BOTTOM});
        EXPECT_EQ(again.text, direct.text);
        EXPECT_EQ(again.errmes, direct.errmes);
    }
}

// A small graph built by hand: a list shared twice, a sub-list of it and a vector sharing
// another's elements come back shared, with the reference counts they had.
TEST_F(Prepfile, SharedDescriptorsComeBackSharedWithTheirCounts)
{
    reduced(words("< 1, 2, 3 >"), 0);
    uint32_t expr = red.req.old_expr_p;
    uint32_t list = heap_at(expr_vec(expr))[1];
    ASSERT_EQ(desc_class(list), C_LIST);
    uint32_t sub = new_desc_with(make_header(1, C_LIST, TY_NIL));
    desc_at(sub).w1 = pack16(1, 2);
    ref_inc(list);
    list_parent(sub) = list;
    list_data(sub) = list_data(list) + 4;
    ++red.heap.idcnt;
    uint32_t vect = new_desc_with(make_header(1, C_VECTOR, TY_INTEGER));
    desc_at(vect).w1 = pack16(1, 2);
    newheap(2, &mvt_data(vect));
    heap_at(mvt_data(vect))[0] = 7;
    heap_at(mvt_data(vect))[1] = 8;
    uint32_t view = new_desc_with(make_header(1, C_VECTOR, TY_INTEGER));
    desc_at(view).w1 = pack16(1, 2);
    mvt_parent(view) = vect;
    mvt_data(view) = mvt_data(vect);
    ++red.heap.idcnt;
    uint32_t outer = new_desc_with(make_header(1, C_LIST, TY_NIL));
    newheap(4, &list_data(outer));
    desc_at(outer).w1 = pack16(0, 4);
    heap_at(list_data(outer))[3] = view;
    ref_inc(list);
    ref_inc(list);
    heap_at(list_data(outer))[0] = list;
    heap_at(list_data(outer))[1] = list;
    heap_at(list_data(outer))[2] = sub;
    ASSERT_EQ(heap_check(), "");

    int fd = ::open("shared", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ASSERT_EQ(OS_send(fd, outer), 1);
    ::close(fd);
    fd = ::open("shared", O_RDONLY);
    uint32_t back = 0;
    ASSERT_EQ(OS_receive(fd, &back), 1);
    ::close(fd);
    ASSERT_EQ(heap_check(), "");
    const uint32_t *e = heap_at(list_data(back));
    EXPECT_EQ(e[0], e[1]);
    EXPECT_EQ(ref_count(e[0]), 3u);  // twice in the list, once as the sub-list's parent
    EXPECT_EQ(list_parent(e[2]), e[0]);
    EXPECT_EQ(list_data(e[2]), list_data(e[0]) + 4);
    uint32_t parent = mvt_parent(e[3]);
    ASSERT_NE(parent, 0u);
    EXPECT_EQ(mvt_data(e[3]), mvt_data(parent));
    EXPECT_EQ(heap_at(mvt_data(parent))[1], 8u);
    EXPECT_EQ(ref_count(back), 1u);
    ref_release(back);
    ref_release(outer);
    EXPECT_EQ(heap_check(), "");
}

TEST_F(Prepfile, EmptyListIsWrittenAsTablePositionTwo)
{
    ASSERT_EQ(preprocess(words("nil"), "nil"), "");
    Bytes b = file_bytes("nil");
    // flag, the EXPR's item and four words, its vector (count 1 and the pointer word), then the
    // item of that pointer: table position 2.
    ASSERT_EQ(b.size(), 4 * 9u);
    uint32_t w[9];
    std::memcpy(w, b.data(), sizeof w);
    EXPECT_EQ(w[0], 0u);
    EXPECT_EQ(w[1], 0xFFFFFFFFu);
    EXPECT_EQ(w[6], 1u);
    EXPECT_EQ(w[8], 2u);
}

TEST_F(Prepfile, RefusedExpressions)
{
    EXPECT_EQ(preprocess(words("( X + 1 )"), "free"), "preproc : Expression contains free variables ");
    EXPECT_EQ(preprocess({BOTTOM}, "cont"), "preproc: wegschreiben bereits verpointerter Ausdruecke nicht moeglich");
    EXPECT_EQ(reduced(words("( 1 + 2 )")).text, reduced(words("3")).text);
}

// The engine meets the names in function position and as an argument.
TEST_F(Prepfile, NameWithoutItsFileStays)
{
    std::filesystem::create_directories("dir");
    ASSERT_EQ(mkfifo("pipe", 0666) == 0 || errno == EEXIST, true);
    Words use = words("ap LIB to [ LIB ]");
    for (const char *name : {"nofile", "dir", "pipe", "."}) {
        SCOPED_TRACE(name);
        Words w = with_file(use, "LIB", name);
        Answer a = reduced(w);
        EXPECT_EQ(a.errorflag, 0);
        EXPECT_EQ(a.text, asmtext::disassemble(w));
    }
}

// More distinct names than the preload list starts with, all met by the engine in an
// expression read from a file, so that each is entered in the list by test_fname.
TEST_F(Prepfile, ManyDistinctNamesExtendThePreloadList)
{
    std::string text = "1";
    for (int i = 0; i < 30; ++i)
        text = "ap N" + std::to_string(i) + " to [ " + text + " ]";
    Words w = words(text);
    for (int i = 0; i < 30; ++i)
        w = with_file(w, "N" + std::to_string(i), "m" + std::to_string(i));
    ASSERT_EQ(preprocess(w, "many"), "");
    Answer a = reduced(atom("@many"));
    EXPECT_EQ(a.errorflag, 0);
    EXPECT_EQ(a.text, asmtext::disassemble(w));
}

int words_read = 0;
int counting_read(int fd, uint32_t *w, int n)
{
    int got = r_n_ints(fd, w, n);
    words_read += got;
    return got;
}

TEST_F(Prepfile, FileIsReadOncePerReductionAndShared)
{
    ASSERT_EQ(preprocess(words("sub [ X ] in ( X + 1 )"), "once"), "");
    Words twice = with_file(words("ap LIB to [ ap LIB to [ 1 ] ]"), "LIB", "once");
    words_read = 0;
    read_n_ints = counting_read;
    Answer a = reduced(twice);
    read_n_ints = r_n_ints;
    EXPECT_EQ(static_cast<size_t>(words_read) * 4, file_bytes("once").size());
    EXPECT_EQ(a.text, reduced(words("3")).text);
}

TEST_F(Prepfile, FileThatNamesItselfEndsWithTheBudget)
{
    ASSERT_EQ(preprocess(atom("@self"), "self"), "");
    Answer a = reduced(atom("@self"), 500);
    EXPECT_EQ(a.errorflag, 0);
    EXPECT_EQ(a.words, atom("@self"));
    Words grows = words("ap LIB to [ 1 ]");
    ASSERT_EQ(preprocess(with_file(grows, "LIB", "grow"), "grow"), "");
    Answer b = reduced(atom("@grow"), 100000);
    EXPECT_TRUE(b.errorflag == 0 || !b.errmes.empty());
    EXPECT_EQ(reduced(words("( 1 + 2 )")).text, reduced(words("3")).text);
}

// What the reader prints for the file at path, which it must refuse.
std::string refusal(const std::string &path)
{
    int fd = ::open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    uint32_t back = 0;
    ::testing::internal::CaptureStdout();
    int answer = OS_receive(fd, &back);
    std::string out = ::testing::internal::GetCapturedStdout();
    ::close(fd);
    EXPECT_EQ(answer, -1);
    return out;
}

// Files made by hand: each ends the transfer with its message on standard output.
TEST_F(Prepfile, TransferErrorsPrintTheirMessage)
{
    struct Case {
        const char *what;
        Words file;
        std::string message;
    };
    const Case cases[] = {
        {"nothing after the flag", {0}, "ERROR : read only 0 of 1 ints of data !"},
        {"position beyond the table", {0, 9}, "ERROR : table position 9 not in the table of 9 entries !"},
        {"class without release", {0, 0xFFFFFFFFu, 0x00010505, 0, 0, 0},
         "ERROR : descriptor 00010505 has unknown class 5 !"},
        {"instruction the machine does not know",
         {0, 0xFFFFFFFFu, 0x00010613, 16, 0, 0, 7, 7, 1, 6, 16, 1, 0xDEADBEE1u, 0},
         "ERROR : unknown matchcode (deadbee1) at position 5 !"},
        {"list element 0", {0, 0xFFFFFFFFu, 0x00010301, 1, 0, 16, 0}, "ERROR : descriptor of class 3 and type 1 is inconsistent !"},
        {"digit beyond the radix", {0, 0xFFFFFFFFu, 0x00010207, 1, 0, 16, 10000},
         "ERROR : descriptor of class 2 and type 7 is inconsistent !"},
        {"digit number with a zero top digit", {0, 0xFFFFFFFFu, 0x00010207, 2, 0, 16, 5, 0},
         "ERROR : descriptor of class 2 and type 7 is inconsistent !"},
        {"expression that holds itself", {0, 0xFFFFFFFFu, 0x0001060D, 0, 0, 16, 1, 16, 9},
         "ERROR : descriptor of class 6 and type 13 is inconsistent !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        put_file("hand", Bytes(reinterpret_cast<const char *>(c.file.data()),
                               reinterpret_cast<const char *>(c.file.data() + c.file.size())));
        EXPECT_EQ(refusal("hand"), c.message + "\n");
        EXPECT_EQ(heap_check(), "");
    }
}

// A group's function must enter its group's body. A file whose function enters a case inside
// that body instead (its guard would enter the case again from within) is refused once the whole
// group is read, as is a clause without a body, which the fuzzer's file also has.
TEST_F(Prepfile, GroupFunctionEntersItsGroupsBody)
{
    ASSERT_EQ(preprocess(words("def Sum [ L ] = ap case when nil guard true do 0, when < X, as ... T > guard true "
                               "do ( X + Sum [ T ] ) end to [ L ] in Sum"),
                         "group"),
              "");
    Bytes file = file_bytes("group");
    auto *w = reinterpret_cast<uint32_t *>(file.data());
    size_t n = file.size() / 4, at = 0;
    while (at + 6 < n && !(w[at] == 0xFFFFFFFFu && (w[at + 1] & 0xFFFF) == 0x0617))
        ++at;
    ASSERT_LT(at + 6, n);
    ++w[at + 6];  // the body: the descriptor read after the group's body
    put_file("group", file);
    struct Case {
        const char *what;
        std::string path, message;
    };
    const Case cases[] = {
        {"function entering a case in its body", "group", "ERROR : descriptor of class 6 and type 23 is inconsistent !"},
        {"fuzzer's file",
         std::string(VELMOR_SOURCE_DIR) + "/tests/fuzz/crashes/prepfile/group-function-whose-body-is-not-its-groups.pre",
         "ERROR : descriptor of class 6 and type 19 is inconsistent !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusal(c.path), c.message + "\n");
        EXPECT_EQ(heap_check(), "");
    }
    EXPECT_EQ(reduced(words("( 1 + 2 )")).text, reduced(words("3")).text);
}

int short_write(int, uint32_t *, int) { return 0; }

TEST_F(Prepfile, ShortWriteEndsThePreprocessing)
{
    ASSERT_EQ(preprocess(words("< 1, 2 >"), "whole"), "");
    size_t words_in_file = file_bytes("whole").size() / 4;
    write_n_ints = short_write;
    ::testing::internal::CaptureStdout();
    std::string message = preprocess(words("< 1, 2 >"), "short");
    std::string out = ::testing::internal::GetCapturedStdout();
    write_n_ints = w_n_ints;
    EXPECT_EQ(message, " preproc : can't write preproc. expression to file ");
    EXPECT_EQ(out, "ERROR : wrote only 0 of " + std::to_string(words_in_file) + " ints of data !\n");
}

// Every allocation of the writer (the constant pass included) and then of the reader fails in
// turn: each request ends with a message and a sound heap, and the unit goes on working.
TEST_F(Prepfile, AllocationFailuresEndInAMessage)
{
    Words fn = words("sub [ L ] in ap case when < X, as ... T > guard true do < T, 'ab`, mat < 1 >. > end to [ L ]");
    for (int n = 1;; ++n) {
        heap_test.fail_countdown = n;
        std::string message = preprocess(fn, "inj");
        bool failed = heap_test.fail_countdown == 0;
        heap_test.fail_countdown = 0;
        EXPECT_EQ(heap_check(), "");
        if (!failed) {
            ASSERT_EQ(message, "");
            break;
        }
        EXPECT_NE(message, "") << n;
    }
    Words use = with_file(words("ap LIB to [ < 1, 2 > ]"), "LIB", "inj");
    Answer expected = reduced(use);
    ASSERT_EQ(expected.errmes, "");
    for (int n = 1;; ++n) {
        heap_test.fail_countdown = n;
        Answer a = unit().send(use, 100000);
        bool failed = heap_test.fail_countdown == 0;
        heap_test.fail_countdown = 0;
        EXPECT_EQ(heap_check(), "") << n;
        if (!failed) {
            EXPECT_EQ(a.text, expected.text);
            break;
        }
        EXPECT_TRUE(a.errorflag == 0 || !a.errmes.empty()) << n;
    }
    EXPECT_EQ(reduced(use).text, expected.text);
}

// Damaged files: every truncation of a few valid files and a few thousand deterministic
// mutations. Each ends in a message or a result, the heap sound, the unit usable.
TEST_F(Prepfile, DamagedFilesEndInAMessageOrAResult)
{
    const char *sources[] = {
        "< 1, 'ab`, nil, mat < 1, 2 >., svect< 'a` > >",
        "sub [ L ] in ap case when < X, as ... T > guard ( X gt 0 ) do < T, 'ab` >, when 'x` guard true do 1 "
        "otherwise 0 end to [ L ]",
        "def Sum [ L ] = ap case when nil guard true do 0, when < X, as ... T > guard true do ( X + Sum [ T ] ) "
        "end to [ L ] in Sum",
    };
    Words use = with_file(words("ap LIB to [ < 1, 2 > ]"), "LIB", "bad");
    std::mt19937 random(17);  // 32-bit words
    for (const char *src : sources) {
        SCOPED_TRACE(src);
        ASSERT_EQ(preprocess(words(src), "good"), "");
        Bytes good = file_bytes("good");
        for (size_t cut = 0; cut < good.size(); ++cut) {
            put_file("bad", Bytes(good.begin(), good.begin() + static_cast<long>(cut)));
            Answer a = reduced(use);
            EXPECT_EQ(a.errmes, TESTF_FAILS) << cut;
        }
        size_t nwords = good.size() / 4;
        for (int m = 0; m < 1200; ++m) {
            Bytes bad = good;
            auto *w = reinterpret_cast<uint32_t *>(bad.data());
            for (int k = 0; k < 1 + m % 3; ++k) {
                size_t at = random() % nwords;
                switch (random() % 4) {
                case 0: w[at] = static_cast<uint32_t>(random()); break;
                case 1: w[at] += static_cast<uint32_t>(random() % 5) - 2u; break;
                case 2: w[at] ^= 1u << (random() % 32); break;
                default: w[at] = random() % 16 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(random() % 64); break;
                }
            }
            put_file("bad", bad);
            Answer a = reduced(use, 2000);
            EXPECT_TRUE(a.errorflag == 0 || !a.errmes.empty()) << m;
            if (::testing::Test::HasFailure())
                return;
        }
    }
    EXPECT_EQ(reduced(words("( 1 + 2 )")).text, reduced(words("3")).text);
}

} // namespace
