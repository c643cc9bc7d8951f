// The command line through the real editor: F8, a command typed by its abbreviation, and what
// the screen and the files show afterwards. One test per command group: reductions with
// parameters, the parameter setters, files of another kind, display switches, printing, shell
// commands, cat, the text editor of doC, unknown and unimplemented commands, search and replace.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <fstream>

#include "session_fixture.h"

namespace {

// Drives the built editor through its command line and judges it by what a user would see: the
// message in row 0, the expression from row 3 down, the cursor, and files left in the session's
// directory. Each test opens its own session, so parameters and the expression carry over between
// the commands of one session but not between tests. Short answers go through answer(), which also
// clears the message; tests that use command() directly wait for the screen themselves and send
// the Home key, so that a later wait cannot be met by an old message.
struct Commands : e2e::EditorSession {
    using e2e::EditorSession::EditorSession;

    // The message a command leaves, then a key to clear it.
    std::string answer(const std::string &line)
    {
        // The wait below accepts whatever text row 0 holds beyond column 10, so a message still
        // standing from an earlier command could be taken for this one's answer.
        command(line);
        // "Please wait" stands while a command works; its answer follows
        wait([&] { return row(0).size() > 10 && row(0).find("Please wait") == std::string::npos; });
        // "Message : " fills the first 10 columns. The cut that follows needs three blanks because
        // a message may itself hold two, as in "Wrote 1 expression  to prog.red". After a timeout
        // the row's text is returned as it stands, or an empty string, and the caller's comparison
        // fails.
        std::string text = row(0).size() > 10 ? row(0).substr(10) : "";
        text = text.substr(0, text.find("   "));    // the status field at the right end
        bytes(e2e::HOME_KEY);
        // A cleared row is either no longer than the label or has the blanks before the status
        // field starting right behind "Message :", at column 9.
        wait([&] { return row(0).size() <= 10 || row(0).find("  ") == 9; });
        return text;
    }
    bool wait_expr(const std::string &text) { return wait_row(3, text); }
};

TEST(CommandLine, AnswersOfTheGroupsOfCommands)
{
    // One session serves the whole table, so the order of the rows matters: "ms many" answers 500
    // and "mult -2" answers 7 because "ms 500" and "m 7" came before them. A refused value leaves
    // the old one standing and the answer reports that.
    Commands s;
    struct Case {
        // A std::string because some rows build over-long arguments at run time; a pointer into
        // such a temporary would dangle once the table is initialised.
        std::string line;
        const char *message;
    } cases[] = {
        {"transl x", "Illegal parameter x"},
        {"special 10 1 0 0 0 x", "Illegal parameter x"},
        {"transl", "Can't reduce #"},
        {"xyz 1", "Command \"xyz 1\" not found"},
        {"exi", "Command \"exi\" not found"},
        {"font", "Command \"font\" not implemented yet"},
        {"m 7", "mult_precision = 7"},
        {"ms 500", "mstacksize = 500"},
        {"parms 5", "heapdes = 5"},
        {"ms many", "mstacksize = 500"},
        {"precision -20", "precision = 5"},
        {"mult -2", "mult_precision = 7"},
        {"base 9", "base = 10000"},
        {"base 10", "base = 10"},
        {"betac on", "beta_count = on"},
        {"beta_c off", "beta_count = off"},
        {"double 1", "double definition allowed = on"},
        {"cur off", "Cursormode is expressionoriented"},
        {"vertical on", "vertical display is on"},
        {"vertical off", "vertical display is off"},
        {"width 20", "Width = 130"},
        {"width 72", "Width = 72"},
        {"size", "Window size is 24 x 80"},
        {"pp listing", "Wrote Prettyprint to listing.pp"},
        {"prot out", "Protocoll on"},
        {"prep a b", "Invalid Parameters"},
        {"cmd", "No system-command received"},
        {"reduce x", "Invalid Parameters"},
        {"reduce 10 -1", "Invalid Parameters"},
        {"lib 3 /tmp/", "Protocoll-Lib is \"/tmp/\""},
        {"lib 1 " + std::string(128, 'd'), "Invalid Parameter"},
        {"ext 4 .toolong", "Invalid Parameter"},
        {"save " + std::string(300, 'n'), "Invalid Parameter"},
        {"help " + std::string(60, 'k'), "Invalid Parameter"},
        {"", "No command received"},
        {"initf my.init", "Initfilename is \"my.init\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(s.answer(c.line), c.message) << c.line;
    // A directory and a name within their limits whose path is longer than a file name may be.
    s.command("lib 0 /" + std::string(120, 'd') + "/");
    // The directory has 122 characters and the name 200, so the joined path has at least 322
    // although neither part is refused alone.
    EXPECT_EQ(s.answer("save " + std::string(200, 'n')), "Invalid Parameter");
}

TEST(CommandLine, ReduceWithParametersSetsThePrecisionFirst)
{
    Commands s;
    s.enter("( 1 / 3 )");
    s.command("reduce 100 12 12");
    // Twelve threes show that the new precision was in force before the division ran; a setter
    // applied afterwards would leave fewer places.
    EXPECT_TRUE(s.wait_expr("0.333333333333")) << s.screen();
    EXPECT_TRUE(s.wait_text("Performed 1 reduction step")) << s.screen();
    s.bytes(e2e::HOME_KEY);
    // Without an argument the setter only reports, which shows that the value given to reduce
    // outlasts that reduction.
    EXPECT_EQ(s.answer("precision"), "precision = 12");
}

TEST(CommandLine, CallReducesInTheMainLoopAndApplicationsBecomeCalls)
{
    Commands s;
    s.enter("( 6 * 7 )");
    s.command("call");
    EXPECT_TRUE(s.wait_expr("42")) << s.screen();
    s.bytes(e2e::HOME_KEY);
    s.enter("ap f to [ x ]");
    // The count takes in the function as well as its arguments: one argument gives 2.
    EXPECT_EQ(s.answer("arity"), "arity = 2");
    s.key("Right");
    // What apply may work on depends on the cursor: one step to the right it is refused, and the
    // expression must survive that for the conversions below.
    EXPECT_EQ(s.answer("apply"), "Wrong position ?");
    s.key("Right");
    s.command("function");
    EXPECT_TRUE(s.wait_expr("F [ X ]")) << s.screen();
    s.command("apply");
    // The application is laid out over two rows, so its second half is read from row 4 once row 3
    // has changed.
    EXPECT_TRUE(s.wait_expr("ap F")) << s.screen();
    EXPECT_EQ(s.row(4), "to [ X ]");
}

TEST(CommandLine, ExitAndQuitgraphEndTheRun)
{
    // Each of these lines ends the process, so each needs a session of its own.
    for (const char *line : {"exit", "quitg", "exitgraph"}) {
        Commands s;
        s.command(line);
        EXPECT_TRUE(s.wait_end()) << line << ": " << s.screen();
        EXPECT_EQ(s.status(), "0") << line;
    }
}

TEST(CommandLine, AnOverLongLineIsRefused)
{
    Commands s;
    s.key("F8");
    EXPECT_TRUE(s.wait_text("Please enter command :")) << s.screen();
    // Typed by hand after F8 because the refusal appears while the line is still being entered.
    s.type(std::string(1200, 'q'));
    s.key("Enter");
    EXPECT_TRUE(s.wait_text("Line too long (999 characters at most)")) << s.screen();
    s.key("C-c");                       // the interrupt key gives the line up
    EXPECT_TRUE(s.wait_text("No command received")) << s.screen();
    s.bytes(e2e::HOME_KEY);
    // A further command must work normally, with nothing left over from the 1200 typed characters.
    EXPECT_EQ(s.answer("size"), "Window size is 24 x 80");
}

TEST(CommandLine, StoreAndLoadAReductionFile)
{
    Commands s;
    s.enter("( 2 * 21 )");
    EXPECT_EQ(s.answer("store prog"), "Wrote 1 expression  to prog.red");
    EXPECT_TRUE(std::filesystem::exists(s.dir() + "/prog.red"));
    // Replaces the stored expression, so that the wait after load can only be met by what came
    // from the file.
    s.enter("nil");
    s.command("load prog");
    EXPECT_TRUE(s.wait_expr("( 2 * 21 )")) << s.screen();
    s.bytes(e2e::HOME_KEY);
    s.command("r");
    EXPECT_TRUE(s.wait_expr("42")) << s.screen();
}

TEST(CommandLine, ShellCommandAndCatShowTheirOutput)
{
    e2e::Options opt;
    opt.files = {{"note.txt", "first line\nsecond line\n"}};
    Commands s(opt);
    // The redirection and the semicolon need a shell: the first echo must land in the file and the
    // second on the screen.
    s.command("cmd echo hello from the shell > out.txt; echo shown");
    EXPECT_TRUE(s.wait_text("Hit <CR> to continue")) << s.screen();
    EXPECT_NE(s.screen().find("shown"), std::string::npos) << s.screen();
    s.key("Enter");
    // The message label in row 0 is the sign that the editor has redrawn its screen and can take
    // the next command.
    EXPECT_TRUE(s.wait([&] { return s.row(0).rfind("Message :", 0) == 0; })) << s.screen();
    EXPECT_EQ(read_file(s.dir() + "/out.txt"), "hello from the shell\n");
    s.command("cat note.txt");
    // The prompt comes after the output, so rows 0 and 1 are complete once it is seen.
    EXPECT_TRUE(s.wait_text("Hit <CR> to continue")) << s.screen();
    EXPECT_EQ(s.row(0), "first line");
    EXPECT_EQ(s.row(1), "second line");
    s.key("Enter");
    EXPECT_TRUE(s.wait([&] { return s.row(0).rfind("Message :", 0) == 0; })) << s.screen();
    s.command("cat missing.txt");
    EXPECT_TRUE(s.wait_text("cat: Can't open  missing.txt")) << s.screen();
    EXPECT_NE(s.screen().find("Error occurred"), std::string::npos);
    s.key("Enter");
}

TEST(CommandLine, ShellAndScreenSwitchComeBackToTheEditor)
{
    Commands s;
    s.enter("( 1 + 2 )");
    // Asks for both rows at once, since the label alone could appear before the expression is
    // redrawn.
    auto editor_back = [&] {
        return s.wait([&] { return s.row(0).rfind("Message :", 0) == 0 && s.row(3) == "( 1 + 2 )"; });
    };
    s.command("shell");
    // The editor's screen must be gone before typing, or the keys would go to the editor instead
    // of the shell.
    EXPECT_TRUE(s.wait([&] { return s.row(0).rfind("Message :", 0) != 0; })) << s.screen();
    s.type("echo from the shell > sh.txt; exit");
    s.key("Enter");
    EXPECT_TRUE(editor_back()) << s.screen();
    EXPECT_EQ(read_file(s.dir() + "/sh.txt"), "from the shell\n");
    s.command("scr");
    EXPECT_TRUE(s.wait([&] { return s.row(0).rfind("Message :", 0) != 0; })) << s.screen();
    s.key("Enter");
    EXPECT_TRUE(editor_back()) << s.screen();
    s.command("refresh");
    EXPECT_TRUE(editor_back()) << s.screen();
}

// The Document file's name holds a semicolon, a blank and a command substitution: the editor
// gets it as one argument and nothing of it runs.
TEST(CommandLine, DocHandsTheFileNameToTheEditorWhole)
{
    // Writes each argument it receives on a line of its own, so a file name split at its blank
    // would show up as two lines.
    std::string editor = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> args.txt; done\n";
    std::string init;
    {
        // An init file whose Document library holds the awkward characters.
        std::string tmp = std::string(VELMOR_TEST_TMP) + "/doc_init";
        std::filesystem::create_directories(tmp);
        std::ofstream(tmp + "/q.hlp") << "# 0\n";
        // The program writes the init file itself and the test then changes one line of it, so no
        // copy of the format has to be kept here.
        std::system(("cd " + shell_quote(tmp) + " && FHELPFILE=q.hlp " + shell_quote(VELMOR_BIN) +
                     " -n -p > /dev/null").c_str());
        init = read_file(tmp + "/red.init");
        std::string from = "Document-Lib is \"\"";
        size_t at = init.find(from);
        ASSERT_NE(at, std::string::npos) << init;
        init.replace(at, from.size(), "Document-Lib is \"my docs;$(touch pwned)/\"");
    }
    e2e::Options opt;
    // EDITOR holds a command with an argument of its own, so it has to be split into words while
    // the file name must not be.
    opt.env = "EDITOR='sh ./ed.sh'";
    opt.files = {{"red.init", init}, {"ed.sh", editor}};
    Commands s(opt);
    s.command("doc notes");
    EXPECT_TRUE(s.wait([&] { return !read_file(s.dir() + "/args.txt").empty(); })) << s.screen();
    EXPECT_EQ(read_file(s.dir() + "/args.txt"), "my docs;$(touch pwned)/notes.doc\n");
    // The substitution would create this file in the session's directory if a shell ever expanded
    // the name.
    EXPECT_FALSE(std::filesystem::exists(s.dir() + "/pwned"));
}

TEST(CommandLine, DocWithoutEditorSaysSo)
{
    e2e::Options opt;
    opt.env = "EDITOR=";
    Commands s(opt);
    EXPECT_EQ(s.answer("doc"), "can't get EDITOR from environment");
}

TEST(SearchReplace, EveryModeOnASmallProgram)
{
    Commands s;
    // A number limits the replacements, and an unknown mode acts like all. In ask mode, "nyq" on
    // three occurrences skips the first, replaces the second and stops at the third, giving 1;
    // "na" skips one and replaces the remaining two. A # in the pattern matches any operand, so (
    // a + 1 ) and ( b + 1 ) go but ( c + 2 ) stays. Replacing a by < a > counts once: the inserted
    // text is not searched again.
    struct Case {
        const char *program;
        const char *line;
        const char *keys;           // answers to the questions of ask mode
        const char *result;
        const char *report;
    } cases[] = {
        {"< a, b, a, c >", "replace a;x;all", "", "< X , B , X , C >", "2 substitutions done !"},
        {"< a, b, a, c >", "replace a;x;1", "", "< X , B , A , C >", "1 substitutions done !"},
        {"< a, b, a, a >", "replace a;x;2", "", "< X , B , X , A >", "2 substitutions done !"},
        {"< a, b, a, c >", "replace a;x;whatever", "", "< X , B , X , C >", "2 substitutions done !"},
        {"< a, b, a, a >", "replace a;x;ask", "nyq", "< A , B , X , A >", "1 substitutions done !"},
        {"< a, b, a, a >", "replace a;x;ask", "q", "< A , B , A , A >", "0 substitutions done !"},
        {"< a, b, a, a >", "replace a;x;ask", "na", "< A , B , X , X >", "2 substitutions done !"},
        {"< ( a + 1 ), ( b + 1 ), ( c + 2 ) >", "replace ( # + 1 );0;all", "", "< 0 , 0 , ( C + 2 ) >",
         "2 substitutions done !"},
        {"< a, b >", "replace a;< a >;all", "", "< < A > , B >", "1 substitutions done !"},
        {"< a, a, b >", "replace a;xy;all", "", "< Xy , Xy , B >", "2 substitutions done !"},
        {"< a, b >", "replace z;y;all", "", "< A , B >", "0 substitutions done !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        s.enter(c.program);
        s.command(c.line);
        for (const char *k = c.keys; *k; ++k) {
            EXPECT_TRUE(s.wait_text("Replace this expression (y/n/q/a)?")) << s.screen();
            // The same question is asked at every occurrence, so only a moved cursor shows that
            // the key was taken; otherwise the next round could match the old question and send
            // its key too early.
            std::string at = s.cursor();
            s.type(std::string(1, *k));
            // The question goes, or comes again at the next occurrence.
            s.wait([&] {
                return s.row(0).find("(y/n/q/a)") == std::string::npos || s.cursor() != at;
            });
        }
        EXPECT_TRUE(s.wait_text(c.report)) << s.screen();
        EXPECT_EQ(s.row(3), c.result);
        // Several rows end with the same report, so it must be cleared before the next row waits
        // for it.
        s.bytes(e2e::HOME_KEY);
    }
}

TEST(SearchReplace, PartsAskedForWhenNotGivenAndOverLongPartsRefused)
{
    Commands s;
    s.enter("< a, b, a >");
    s.command("replace");
    EXPECT_TRUE(s.wait_text("Please enter search expression :")) << s.screen();
    s.type("b");
    s.key("Enter");
    EXPECT_TRUE(s.wait_text("Please enter replace expression :")) << s.screen();
    s.type("c");
    s.key("Enter");
    EXPECT_TRUE(s.wait_text("Please enter search/replace modus (ask,all,number) :")) << s.screen();
    EXPECT_NE(s.screen().find(": all"), std::string::npos) << "all is proposed: " << s.screen();
    // Enter alone accepts the proposed mode.
    s.key("Enter");
    EXPECT_TRUE(s.wait_text("1 substitutions done !")) << s.screen();
    EXPECT_EQ(s.row(3), "< A , C , A >");
    s.bytes(e2e::HOME_KEY);
    EXPECT_EQ(s.answer("replace " + std::string(256, 'a') + ";b;all"), "Invalid Parameters");
    // The refusal must come before any replacement, so the expression is still the one left by the
    // dialogue above.
    EXPECT_EQ(s.row(3), "< A , C , A >");
}

TEST(SearchReplace, FindNextAndCompare)
{
    Commands s;
    s.enter("< a, b, a >");
    s.command("finde a");
    // The cursor reads as column, then row. In "< A , B , A >" the two occurrences stand at
    // columns 2 and 10 of row 3.
    EXPECT_TRUE(s.wait_cursor("2 3")) << "on the first a: " << s.cursor();
    s.command("next");
    EXPECT_TRUE(s.wait_cursor("10 3")) << "on the second a: " << s.cursor();
    s.command("next");
    EXPECT_TRUE(s.wait_text("Expression does not exist")) << s.screen();
    // The search does not wrap round to the first occurrence, and a failed one leaves the cursor
    // where it was.
    EXPECT_EQ(s.cursor(), "10 3");
    s.command("find");
    EXPECT_TRUE(s.wait_cursor("10 3")) << "finD finds the one at the cursor: " << s.cursor();
    EXPECT_EQ(s.answer("comp"), "Expressions are identical");
    // answer() has already cleared the message with its own Home key, so this one reaches the
    // editor with no message standing, and comp answers differently after it.
    s.bytes(e2e::HOME_KEY);
    EXPECT_EQ(s.answer("comp"), "Expressions are not identical");
}

// An occurrence beyond the shown part of the expression: the display is redrawn around it.
TEST(SearchReplace, AnOccurrenceOutOfSightIsBroughtIntoView)
{
    e2e::Options opt;
    opt.columns = 40;
    opt.lines = 7;
    Commands s(opt);
    std::string list = "< ";
    for (int i = 1; i <= 100; ++i)
        list += std::to_string(i) + ", ";
    // The typed list has 398 characters while the terminal has 40 x 7 = 280 cells, so its end
    // cannot be on the screen at first.
    s.enter(list + "zz >");
    EXPECT_EQ(s.screen().find("Z"), std::string::npos) << "zz is out of sight: " << s.screen();
    s.command("finde zz");
    EXPECT_TRUE(s.wait_text("Z")) << s.screen();
    int col = 0, row = 0;
    std::sscanf(s.cursor().c_str(), "%d %d", &col, &row);
    // Names are shown with a capital first letter only, so a Z under the cursor means it stands on
    // the start of the occurrence.
    EXPECT_EQ(s.row(row).substr(static_cast<size_t>(col), 1), "Z") << s.cursor() << "\n" << s.screen();
}

}  // namespace
