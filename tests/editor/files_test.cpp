// Expression files on the real editor stacks and real files: name completion, saving and
// loading every kind, the trailer and the version warning, the older string notation, damaged
// and truncated files, a failed save that leaves the old file alone, inserting at the cursor
// and text files read through the parser; then F2 and SHIFT-F2 in a real terminal.
#include "syntax/edit_fixture.h"
#include "editor/file_fixture.h"
#include "editor/files.h"
#include "editor/keyloop.h"

#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace edfix;
namespace fs = std::filesystem;

using filecap::contents;
using filecap::shown;

// The stream is a temporary, so the file is flushed and closed when the statement ends and a load
// on the next line sees the whole text. An existing file of that name is overwritten, which lets a
// loop reuse one name for its cases.
void put_file(const fs::path &p, const std::string &text) { std::ofstream(p, std::ios::binary) << text; }

// The newline that ends the last line adds no empty element, so back() is the last line written
// and size() is the number of lines.
std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Each test runs on the stacks that EditStacks provides and on a directory of its own. save and
// loadU pass full paths, so the tests do not depend on the working directory's contents.
class Files : public EditStacks {
protected:
    fs::path dir;

    void SetUp() override
    {
        EditStacks::SetUp();
        // The file kinds are global and completing a name changes the current one, so both
        // directory and defaults are set anew; otherwise one test's names would leak into the
        // next.
        dir = filecap::test_dir("files");
        filecap::default_file_kinds();
    }

    // The path has slashes, so completion puts no library directory in front, but it still appends
    // the extension: at("call") with FK_IO ends up as call.ed.
    std::string at(const std::string &name) const { return (dir / name).string(); }

    // Saves the expression at the cursor quietly; answers the save code.
    int save(const std::string &name, int count = 1, int kind = FK_IO)
    {
        int code = 0;
        shown([&] { code = saveexpr(&E, at(name).c_str(), count, kind); });
        return code;
    }

    // Loads a file onto U (emptied first) and answers the code; U's text in *text.
    int loadU(const std::string &name, std::string *text = nullptr, int kind = FK_IO, int count = 1)
    {
        // Without this, what an earlier load left on U would lie under the new expression, and the
        // checks that U is empty would fail.
        clearstack(&U);
        int code = loadexpr(&U, at(name).c_str(), count, kind);
        // A loaded expression lies on U in mirrored order, hence text_of_mirrored. An empty U
        // gives "" because there is no expression to print.
        if (text)
            *text = isempty(&U) ? "" : text_of_mirrored(&U);
        return code;
    }

    // The words of a file's expression lines as the editor wrote them for text.
    std::vector<std::string> saved_lines(const char *text)
    {
        load(text);
        EXPECT_EQ(save("words"), 0);
        return lines_of(contents(dir / "words.ed"));
    }
};

// ---- names ----

TEST_F(Files, NamesAreCompletedPerKind)
{
    std::snprintf(editlib[FK_IO], EDITLIB_SIZE, "lib/");
    const struct {
        const char *name;
        int kind;
        const char *completed;
    } cases[] = {
        {"x", FK_IO, "lib/x.ed"},           // directory in front, extension appended
        {"dir/x", FK_IO, "dir/x.ed"},       // a slash: no directory in front
        {"x.y", FK_IO, "lib/x.y"},          // a dot: no extension
        {"d.d/x", FK_IO, "d.d/x.ed"},       // only the part after the last slash counts
        {"", FK_IO, "d.d/x.ed"},            // empty: the current name
        {"abc", FK_PREP, "Abc.pre"},
        {"p/abc", FK_PREP, "p/Abc.pre"},
        {"q", FK_RED, "q.red"},
        {"q", FK_ASCII, "q.asc"},
    };
    // The order of the rows matters: the empty name takes what the row before it stored, d.d/x.ed,
    // which already has a slash and a dot and so comes back unchanged.
    for (const auto &c : cases) {
        const char *got = chkfilname(c.name, c.kind);
        ASSERT_NE(got, nullptr) << c.name;
        EXPECT_STREQ(got, c.completed) << c.name;
        EXPECT_STREQ(editfil[c.kind], c.completed) << "the completed name becomes current";
    }
    char base[EDITFIL_SIZE];
    chkfilname("/a.b/c.d.ed", FK_IO);
    // The directory goes, though it has a dot itself, and then just the last extension:
    // /a.b/c.d.ed gives c.d.
    getbase(base, FK_IO);
    EXPECT_STREQ(base, "c.d");
}

TEST_F(Files, TildeNamesTheHomeDirectory)
{
    const passwd *me = getpwuid(getuid());
    ASSERT_NE(me, nullptr);
    std::string home = me->pw_dir;
    // The home expected without HOME is that of the login name if the user database knows it,
    // otherwise that of the user id; the two can differ, for instance after su.
    const char *login = getlogin();
    if (login && getpwnam(login))
        home = getpwnam(login)->pw_dir;
    // Copied into a string, because the pointer getenv returns may not survive the setenv calls
    // below.
    std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/elsewhere/me", 1);     // the user's own ~ is HOME, as in the shells
    EXPECT_EQ(std::string(chkfilname("~/x", FK_IO)), "/elsewhere/me/x.ed");
    unsetenv("HOME");                       // without HOME, the user database says
    EXPECT_EQ(std::string(chkfilname("~/x", FK_IO)), home + "/x.ed");
    setenv("HOME", saved_home.c_str(), 1);
    // A ~ with a name is looked up in the user database, so the value of HOME plays no part here.
    EXPECT_EQ(std::string(chkfilname((std::string("~") + me->pw_name + "/y").c_str(), FK_IO)),
              std::string(me->pw_dir) + "/y.ed");
    char out[EDITFIL_SIZE];
    // The answer 0 marks the unknown user, but out is filled in both cases, so a caller can go on
    // with the name as typed.
    EXPECT_EQ(tilde("~no_such_user_q7/x", out, sizeof out), 0);
    EXPECT_STREQ(out, "~no_such_user_q7/x") << "an unknown user leaves the name alone";
    EXPECT_EQ(tilde("plain", out, sizeof out), 1);
    EXPECT_STREQ(out, "plain");
}

TEST_F(Files, ANameThatDoesNotFitIsRefused)
{
    // EDITFIL_SIZE characters leave no room for the terminating zero, so the name is too long even
    // before an extension is added.
    std::string longname(EDITFIL_SIZE, 'n');
    chkfilname("keep", FK_IO);
    EXPECT_EQ(chkfilname(longname.c_str(), FK_IO), nullptr);
    EXPECT_STREQ(editfil[FK_IO], "keep.ed") << "the current name is unchanged";
    load("1");
    // Saving and loading have no code of their own for a name that is refused: it shows as a
    // failed save and as a missing file.
    EXPECT_EQ(saveexpr(&E, longname.c_str(), 1, FK_IO), SAVE_FAILED);
    clearstack(&U);
    EXPECT_EQ(loadexpr(&U, longname.c_str(), 1, FK_IO), LOAD_NO_FILE);
}

// ---- saving and loading every kind ----

TEST_F(Files, EveryKindSavesAndLoadsBack)
{
    const char *text = "def F [ N ] = N in F [ 3 ]";
    // The number before a bracket is a constructor's type in hexadecimal, and its components
    // follow. So 99[F,3] is the call of F with 3, and in a file its first word has the component
    // count 2 in the upper half and 99 in the lower.
    const char *tree = "88[79[F,N,N],99[F,3]]";
    for (int kind = 0; kind < FILE_KINDS; ++kind) {
        load(text);
        // Taken before the save as the yardstick for the file: one line for each word of the
        // expression, and three more for the trailer unless the kind is FK_RED.
        int words = exprsize(&E);
        ASSERT_EQ(save("k" + std::to_string(kind), 1, kind), 0) << kind;
        // Saving made the completed name current, so the file is found here without repeating each
        // kind's extension and capitalisation rule.
        std::string file = editfil[kind];
        std::vector<std::string> lines = lines_of(contents(file));
        if (kind == FK_RED) {
            EXPECT_EQ(lines.size(), static_cast<size_t>(words)) << "no trailer";
        } else {
            ASSERT_EQ(lines.size(), static_cast<size_t>(words + 3)) << kind;
            EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
                      (std::vector<std::string>{"1", "2.3", "e"}));
        }
        // The loop stops before the trailer, whose "2.3" has a dot and would not pass as a
        // hexadecimal word.
        for (int i = 0; i < words; ++i)
            EXPECT_EQ(lines[i].find_first_not_of("0123456789abcdef"), std::string::npos)
                << lines[i];
        std::string got;
        EXPECT_EQ(loadexpr(&U, file.c_str(), 1, kind), LOAD_OK) << kind;
        got = text_of_mirrored(&U);
        EXPECT_EQ(got, tree) << kind;
        clearstack(&U);
    }
    EXPECT_TRUE(fs::exists(dir / "K6.pre")) << "Preprocessed names are capitalised";
}

TEST_F(Files, LoadedExpressionIsInsertedAndReported)
{
    load("f [a, b]");
    ASSERT_EQ(save("call"), 0);
    load("7");
    ASSERT_EQ(loadU("call"), LOAD_OK);
    std::string name = at("call.ed");
    // res_read does two things on LOAD_OK: it reports, and it moves the expression from U to the
    // cursor by way of U2. Its answer 1 says that the insertion took place.
    EXPECT_EQ(shown([&] { EXPECT_EQ(res_read(LOAD_OK, 1, name.c_str(), &U, &U2, 1), 1); }),
              "1 expression  read from " + name + "\n");
    EXPECT_EQ(text_of_mirrored(&S0), "7") << "the replaced expression waits in S0";
    EXPECT_EQ(whole(), "99[F,A,B]");
}

TEST_F(Files, SaveReportsCountAndSubexpression)
{
    std::string name = at("r.ed");
    load("f [a, b]");
    EXPECT_EQ(shown([&] { res_save(0, 1, name.c_str()); }), "Wrote 1 expression  to " + name + "\n");
    // enter goes to the name F and pass on to the argument a. Stopping at the name would not do,
    // since a save there writes the whole call and ends in "e", not "s".
    enter();
    pass();
    ASSERT_EQ(save("sub"), 0);
    EXPECT_EQ(lines_of(contents(dir / "sub.ed")).back(), "s");
    EXPECT_EQ(shown([&] { res_save(0, 1, name.c_str()); }),
              "Wrote 1 subexpression  to " + name + "\n");
    const struct {
        int code;
        const char *text;
    } failures[] = {
        {SAVE_FAILED, "Can't write file "},
        {SAVE_NOPAR, "Can't write NOPAR"},
        {SAVE_INTERNAL, "Can't write internal function"},
        {SAVE_NOT_LIST, "More than one expression only in lists"},
        {SAVE_NO_NAME, "No filename received"},
    };
    // Of these messages just the one for SAVE_FAILED ends with the file name, so the others are
    // compared as they stand.
    for (const auto &f : failures) {
        std::string want = f.text;
        if (f.code == SAVE_FAILED)
            want += name;
        EXPECT_EQ(shown([&] { res_save(f.code, 1, name.c_str()); }), want + "\n");
    }
}

TEST_F(Files, ACallNameSavesTheWholeCall)
{
    load("f [a, b]");
    enter();    // the cursor on the name, inside the pass-through call
    ASSERT_EQ(save("call"), 0);
    EXPECT_EQ(lines_of(contents(dir / "call.ed")).back(), "e");
    std::string got;
    EXPECT_EQ(loadU("call", &got), LOAD_OK);
    EXPECT_EQ(got, "99[F,A,B]");
}

TEST_F(Files, SeveralListElements)
{
    load("< 1, 2, 3 >");
    enter();
    EXPECT_EQ(save("three", 3), 0);
    // The shortfall is answered as a positive number: 5 asked for less 3 present gives 2.
    EXPECT_EQ(save("five", 5), 2) << "only three elements to write";
    load("f [a]");
    EXPECT_EQ(save("none", 2), SAVE_NOT_LIST);
    EXPECT_FALSE(fs::exists(dir / "none.ed"));

    // The cursor is on 9, which the three loaded elements replace while 8 stays, so the list has 3
    // + 1 = 4 elements. After enter the list's own constructor is on top of M, where its arity
    // must have been raised from 2.
    load("< 9, 8 >");
    enter();
    ASSERT_EQ(loadU("three", nullptr, FK_IO, 3), LOAD_OK);
    shown([] { EXPECT_EQ(res_read(LOAD_OK, 3, "three", &U, &U2, 1), 1); });
    EXPECT_EQ(arity(topof(&M)), 4u);
    EXPECT_EQ(text_of(&E), "1") << "the cursor on the first element loaded";
    EXPECT_EQ(whole(), "68[1,2,3,8]");
}

TEST_F(Files, RefusedSaves)
{
    load("f [ ]");
    enter();
    pass();
    EXPECT_EQ(save("nopar"), SAVE_NOPAR);
    // A null name is refused outright, but "" stands for the current name, so that one has to be
    // emptied before "" can fail too.
    EXPECT_EQ(saveexpr(&E, nullptr, 1, FK_IO), SAVE_NO_NAME);
    editfil[FK_IO][0] = '\0';
    EXPECT_EQ(saveexpr(&E, "", 1, FK_IO), SAVE_NO_NAME);
    load("1");
    // Saving creates no directories: a path through one that does not exist fails.
    EXPECT_EQ(save("nodir/x"), SAVE_FAILED);
}

// ---- versions, the older notation, damaged files ----

TEST_F(Files, AnotherVersionLoadsWithItsTypeTranslated)
{
    std::vector<std::string> lines = saved_lines("f [a]");
    // A word is eight hexadecimal digits, and the fifth and sixth hold the expression type that
    // etype reads below. Hexadecimal 30 is the 48 of the older version.
    lines[0].replace(4, 2, "30");   // type 48 of the older version stands for 30 now
    // The version is the second of the three trailer lines, so it is the last line but one.
    lines[lines.size() - 2] = "2.1";
    std::string text;
    for (const std::string &l : lines)
        text += l + "\n";
    put_file(dir / "old.ed", text);
    load("7");
    ASSERT_EQ(loadU("old"), LOAD_OTHER_VERSION);
    EXPECT_EQ(etype(topof(&U)), ET_EXPR_OR_DEF);
    // The answer is 0 although the expression has been inserted, so 0 does not prove that the
    // stacks are unchanged.
    EXPECT_EQ(shown([] { EXPECT_EQ(res_read(LOAD_OTHER_VERSION, 1, "old", &U, &U2, 1), 0); }),
              "Warning: Different versions !\n");
    EXPECT_EQ(whole(), "99[F,A]") << "inserted despite the warning";
}

TEST_F(Files, OlderStringNotationBecomesStrings)
{
    // 01040003 opens a string and 02040003 closes it. In the other words the upper half is the
    // character and the lower half tells whether the atom goes on (5) or ends (4, or 7 after a
    // digit). So 00610005 00310007 is the atom a1, which inside a string becomes the two elements
    // a and 1.
    const struct {
        const char *words;
        const char *tree;
    } cases[] = {
        {"01040003 00610004 00620004 02040003", "0E[a,b]"},             // quote words
        {"00270005 00610005 00620005 00270005 00630005 00600005 00600004",
         "0E[a,b,0E[c]]"},                                              // 'ab'c`` as letters
        {"01040003 02040003", "'`"},                                    // the empty string
        {"02040003 00780004 01040003", "0E[x]"},                        // opened by a close
        {"00020099 00460004 01040003 00610005 00310007 02040003", "99[F,0E[a,1]]"},
    };
    for (const auto &c : cases) {
        std::string text;
        std::istringstream in(c.words);
        for (std::string w; in >> w;)
            text += w + "\n";
        // The trailer carries the current version, so the load answers LOAD_OK and the notation is
        // converted without any version difference.
        put_file(dir / "str.ed", text + "1\n2.3\ne\n");
        std::string got;
        EXPECT_EQ(loadU("str", &got), LOAD_OK) << c.words;
        EXPECT_EQ(got, c.tree) << c.words;
    }
}

TEST_F(Files, ReductionFilesKeepFlatRuns)
{
    // The first word announces two components. One is the run from the first 01040003 to its
    // matching 02040003, five words with an empty run nested inside; the other is the atom
    // 00410004. That makes 1 + 5 + 1 = 7 words, and no trailer follows.
    put_file(dir / "run.red", "00020008\n01040003\n00610004\n01040003\n02040003\n02040003\n00410004\n");
    clearstack(&U);
    ASSERT_EQ(loadexpr(&U, at("run").c_str(), 1, FK_RED), LOAD_OK);
    EXPECT_EQ(stacksize(&U), 7) << "the run is kept word by word";
    EXPECT_EQ(topof(&U), 0x00020008u);
    clearstack(&U2);
    // rtransp takes one expression off U and turns it round into the order that saveexpr expects.
    // Had the run been counted as five components, words would be left on U.
    rtransp(&U, &U2);
    EXPECT_TRUE(isempty(&U)) << "the run counts as one expression";
    ASSERT_EQ(saveexpr(&U2, at("again").c_str(), 1, FK_RED), 0);
    EXPECT_EQ(contents(dir / "again.red"), contents(dir / "run.red"));
}

TEST_F(Files, DamagedFilesGiveTheirCode)
{
    std::vector<std::string> lines = saved_lines("f [a, b]");
    std::string words;
    // Leaves out the three trailer lines. Each line kept is nine characters, eight digits and a
    // newline, so cutting 18 characters off below removes exactly the arguments a and b.
    for (size_t i = 0; i + 3 < lines.size(); ++i)
        words += lines[i] + "\n";
    std::string deep;
    // Each word announces 65535 components and the next word is the first of them, so the nesting
    // is 200000 levels deep. A loader that used a call frame per level could run out of stack
    // before noticing the end of the file.
    for (int i = 0; i < 200000; ++i)
        deep += "ffff0008\n";
    const struct {
        std::string text;
        int code;
    } cases[] = {
        {"", LOAD_WRONG_EXPR},
        {"zz\n", LOAD_WRONG_EXPR},
        {"100000000\n", LOAD_WRONG_EXPR},       // more than 32 bits
        {words.substr(0, words.size() - 18), LOAD_WRONG_EXPR},  // truncated in the call
        {"00410005\n00420005\n", LOAD_WRONG_EXPR},  // an atom that never ends
        {"00410005\n00020099\n", LOAD_WRONG_EXPR},  // an atom running into a constructor
        {deep, LOAD_WRONG_EXPR},                // deep and unfinished
        {"01040003\n00020099\n", LOAD_WRONG_EXPR},  // a constructor inside a string
        {words, LOAD_NO_EDITION},
        {words + "1\n", LOAD_NO_VERSION},
        {words + "1\n2.3\n", LOAD_OK},
    };
    for (const auto &c : cases) {
        put_file(dir / "bad.ed", c.text);
        std::string got;
        EXPECT_EQ(loadU("bad", &got), c.code) << c.text.substr(0, 40);
        // A missing edition or version is found after the expression has been read whole, so for
        // those codes nothing is claimed about U.
        if (c.code == LOAD_WRONG_EXPR) {
            EXPECT_TRUE(isempty(&U)) << "nothing of a wrong expression is left";
        }
    }
    std::string name = at("bad.ed");
    load("7");
    EXPECT_EQ(shown([&] { EXPECT_EQ(res_read(LOAD_WRONG_EXPR, 1, name.c_str(), &U, &U2, 1), 0); }),
              "Wrong expression on " + name + "\n");
    EXPECT_EQ(shown([&] { res_read(LOAD_NO_EDITION, 1, name.c_str(), &U, &U2, 1); }),
              "Can't read editor-version on " + name + "\n");
    EXPECT_EQ(shown([&] { res_read(LOAD_NO_VERSION, 1, name.c_str(), &U, &U2, 1); }),
              "Sorry, wrong editor-version on " + name + "\n");
    EXPECT_EQ(whole(), "7") << "a failed load leaves the expression alone";
}

TEST_F(Files, AMissingFileLeavesAHole)
{
    std::string got;
    // Unlike a wrong expression, which leaves U empty, a missing file puts a hole there, so a
    // nonempty U does not mean that the load succeeded.
    EXPECT_EQ(loadU("absent", &got), LOAD_NO_FILE);
    EXPECT_EQ(got, "#");
    std::string name = at("absent.ed");
    EXPECT_EQ(shown([&] { res_read(LOAD_NO_FILE, 1, name.c_str(), &U, &U2, 1); }),
              "Can't open file " + name + "\n");
}

// ---- replacing files ----

TEST_F(Files, AFailedSaveLeavesTheOldFileAsItWas)
{
    load("1");
    ASSERT_EQ(save("keep"), 0);
    std::string old = contents(dir / "keep.ed");
    // The list has 149 elements and its constructor, at least 150 words of nine bytes or 1350
    // bytes in all. That is well over the limit of 512 set below, so the save breaks off in the
    // middle.
    std::string list = "< 1";
    for (int i = 2; i < 150; ++i)
        list += ", " + std::to_string(i);
    load((list + " >").c_str());

    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // The hard limit stays as it was; an unprivileged process could not raise it again afterwards.
    small.rlim_cur = 512;
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // save can report.
    auto oldsig = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int code = save("keep");
    // Limit and signal are put back before anything is checked, so that the test's own output and
    // the last save are not cut short.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldsig);

    EXPECT_EQ(code, SAVE_FAILED);
    EXPECT_EQ(contents(dir / "keep.ed"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "no partial file is left";
    EXPECT_EQ(save("keep"), 0) << "without the limit the same save succeeds";
}

TEST_F(Files, AReplacedFileKeepsItsModeAndLink)
{
    load("1");
    ASSERT_EQ(save("real"), 0);
    fs::permissions(dir / "real.ed", fs::perms(0640));
    // The target is relative and is resolved from the link's own directory, so it means the
    // real.ed beside it.
    fs::create_symlink("real.ed", dir / "link.ed");
    load("2");
    // A save that simply renamed a new file over link.ed would turn the link into a plain file and
    // leave the 1 in real.ed.
    ASSERT_EQ(save("link"), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.ed"));
    EXPECT_EQ(fs::status(dir / "real.ed").permissions() & fs::perms::all, fs::perms(0640));
    std::string got;
    EXPECT_EQ(loadU("real", &got), LOAD_OK);
    EXPECT_EQ(got, "2");
}

// ---- inserting ----

TEST_F(Files, LoadedDefinitionsJoinADef)
{
    load("def G [ M ] = M in 2");
    // With the cursor on the definition of G, the file gets this definition alone, without the def
    // around it and its body 2.
    enter();
    ASSERT_EQ(save("fdec"), 0);

    load("7");
    ASSERT_EQ(loadU("fdec"), LOAD_OK);
    // insert is called directly, without the report of res_read. The 7 at the cursor is not lost:
    // it becomes the body of the new def.
    ASSERT_EQ(insert(&U, &U2, 0), 1);
    EXPECT_EQ(whole(), "88[79[G,M,M],7]") << "outside a def a new def holds it";

    load("def F [ N ] = N in 5");
    enter();
    // The cursor is on the definition of F. The loaded one goes in front of it instead of
    // replacing it, and the def grows from two components to three.
    ASSERT_EQ(loadU("fdec"), LOAD_OK);
    ASSERT_EQ(insert(&U, &U2, 0), 1);
    EXPECT_EQ(whole(), "88[79[G,M,M],79[F,N,N],5]") << "inside a def it is one more";
}

TEST_F(Files, TypeConflictChangesNothing)
{
    load("f [a, b]");
    ASSERT_EQ(save("call"), 0);
    load("sub x in x");
    // This place takes a variable, so a call does not fit. The load itself succeeds; the conflict
    // shows when res_read tries to insert.
    enter();    // the cursor on the variable
    ASSERT_EQ(loadU("call"), LOAD_OK);
    EXPECT_EQ(shown([] { EXPECT_EQ(res_read(LOAD_OK, 1, "call", &U, &U2, 1), 0); }),
              "Type conflict, cmd rejected !\n");
    EXPECT_EQ(whole(), "38[X,X]");
}

TEST_F(Files, RdfileLoadsIntoTheEmptyExpression)
{
    load("f [a]");
    ASSERT_EQ(save("cmd"), 0);
    emptystacks();
    // rdfile inserts at the cursor, so E must hold an expression for the loaded one to replace,
    // here the empty one.
    push(&E, EMPTY_EXPRESSION);
    std::string name = at("cmd.ed");
    EXPECT_EQ(shown([&] { EXPECT_EQ(rdfile(at("cmd").c_str()), LOAD_OK); }),
              "1 expression  read from " + name + "\n");
    EXPECT_EQ(whole(), "99[F,A]");
    EXPECT_TRUE(isempty(&U));
    // Checks just that a missing file is reported at all; the wording is left open.
    EXPECT_NE(shown([&] { EXPECT_EQ(rdfile(at("nothing").c_str()), LOAD_NO_FILE); }), "");
}

// ---- text files ----

TEST_F(Files, TextFilesParseAsOneLine)
{
    put_file(dir / "call.txt", "\n   f [ a,\n\n\t b ]\n");
    load("7");
    // The answers differ by outcome: 1 when the text was parsed and took the place of the 7, 0
    // when nothing was taken and the 7 stays, and -1 when the file cannot be opened.
    EXPECT_EQ(scanfile(at("call.txt").c_str()), 1);
    EXPECT_EQ(whole(), "99[F,A,B]");

    put_file(dir / "call.asc", "f [a]\n");
    load("7");
    shown([&] { EXPECT_EQ(scanfile(at("call.asc").c_str()), 0) << "no alternatives tried"; });
    EXPECT_EQ(whole(), "7");

    std::string missing = at("missing.txt");
    EXPECT_EQ(shown([&] { EXPECT_EQ(scanfile(missing.c_str()), -1); }),
              "Can't open " + missing + "\n");
}

} // namespace
