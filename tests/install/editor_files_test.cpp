// The installed editor support for programs written as text: Vim finds the file type of a .vel
// file and highlights it with the installed syntax file without an error; the installed nanorc
// keeps nano's rules and its patterns pick out the same words; both name every predefined
// function of the parser's table.
#include <gtest/gtest.h>

#include "support/installed.h"
#include "syntax/words.h"

#include <regex.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using velmor_test::RunResult;
using velmor_test::read_file;
using velmor_test::run_program;
using velmor_test::write_file;

// Both highlighting tests read this text. The probes search it for first occurrences, so a word
// added near the top can move a probe to another place.
const std::string SAMPLE =
    "/* 'a comment` */\n"
    "def LEN [ L ] = if ( L eq nil ) then 0 else ( 1 + LEN [ lcut(1, L) ] )\n"
    "in < LEN [ < 1, 2 > ], ~3.5e~2, 'it \"'s`, 'outer 'inner` still`, X1 >\n";

// Where a probe stands in SAMPLE and the highlight group it must get ("" none).
struct Probe {
    // Both this and a non-empty `after` have to occur in SAMPLE, because place() uses the offsets
    // unchecked.
    std::string text;       // the first occurrence in SAMPLE, or one after `after`
    std::string group;
    std::string after = "";
};
// Several probes sit where a simple pattern would go wrong: "comment" is in a string inside a
// comment, "still" follows the end of a nested string, and "1 >" points at the digit of the name
// X1, which must not count as a number.
const Probe PROBES[] = {
    {"/*", "velmorComment"},
    {"comment", "velmorString"},
    {"def", "velmorKeyword"},
    {"LEN", ""},
    {"eq", "velmorFunction"},
    {"nil", "velmorConstant"},
    {"lcut", "velmorFunction"},
    {"~3.5e~2", "velmorNumber"},
    {"\"'", "velmorEscape"},
    {"s`", "velmorString", "\"'"},
    {"still", "velmorString"},
    {"1 >", "", "X"},
};

// Line and column (from 1) of a probe in SAMPLE.
std::pair<int, int> place(const Probe &p)
{
    size_t at = SAMPLE.find(p.text, p.after.empty() ? 0 : SAMPLE.find(p.after));
    size_t line_start = SAMPLE.rfind('\n', at);
    line_start = line_start == std::string::npos ? 0 : line_start + 1;
    int line = 1 + static_cast<int>(std::count(SAMPLE.begin(), SAMPLE.begin() + at, '\n'));
    return {line, static_cast<int>(at - line_start) + 1};
}

TEST(EditorFiles, VimDetectsAndHighlightsWithoutAnError)
{
    if (system("command -v vim >/dev/null") != 0)
        GTEST_SKIP() << "vim is not installed";
    fs::path dir = velmor_test::scratch_dir(velmor_test::test_name());
    fs::path prefix = velmor_test::install_prefix(dir);
    write_file(dir / "sample.vel", SAMPLE);
    std::ostringstream script;
    // The installed directory goes to the front of the runtime path before file type detection is
    // switched on, so that its files are found when sample.vel is opened.
    script << "set runtimepath^=" << (prefix / "share/vim/vimfiles").string() << "\n"
           << "filetype on\nsyntax on\nedit sample.vel\nlet out = [&filetype]\n";
    for (const Probe &p : PROBES) {
        auto [line, col] = place(p);
        // synID takes a line and a byte column, both from 1; its last argument 1 looks through
        // transparent items to the group they reveal. The name is that of the syntax group itself,
        // not of a group it is linked to.
        script << "call add(out, synIDattr(synID(" << line << ", " << col << ", 1), 'name'))\n";
    }
    script << "call add(out, v:errmsg)\ncall writefile(out, 'result.txt')\nqall!\n";
    write_file(dir / "check.vim", script.str());
    // Vim runs without a vimrc or viminfo, and HOME is the scratch directory, so the user's own
    // settings cannot change the result. Input from /dev/null keeps it from waiting at a prompt.
    RunResult r = run_program("/bin/sh", "sh", dir,
                              {"-c", "vim -u NONE -i NONE -N -es -S check.vim </dev/null"},
                              {{"HOME", dir.string()}});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::istringstream result(read_file(dir / "result.txt"));
    std::string filetype, group, errmsg;
    std::getline(result, filetype);
    EXPECT_EQ(filetype, "velmor");
    // result.txt has the file type first, then one line for each probe in the order of PROBES,
    // then the error message; reading must follow that order. A probe without a group gives an
    // empty line.
    for (const Probe &p : PROBES) {
        std::getline(result, group);
        EXPECT_EQ(group, p.group) << p.text;
    }
    std::getline(result, errmsg);
    EXPECT_EQ(errmsg, "");
}

// The double-quoted arguments of a nanorc line from `from` on; a quote ends an argument only
// before a blank or the end of the line, as nano reads it.
std::vector<std::string> quoted_arguments(const std::string &line, size_t from)
{
    std::vector<std::string> args;
    for (size_t open = line.find('"', from); open != std::string::npos;
         open = line.find('"', open)) {
        size_t close = open + 1;
        // A quote followed by anything but a blank belongs to the argument, so the search goes on
        // behind it: "a"b" "c" gives a"b and c.
        while ((close = line.find('"', close)) != std::string::npos &&
               close + 1 < line.size() && line[close + 1] != ' ')
            ++close;
        if (close == std::string::npos) {
            ADD_FAILURE() << "unclosed argument: " << line;
            break;
        }
        args.push_back(line.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return args;
}

// Nothing frees the compiled expression by itself. Copies in a vector share its memory, so regfree
// is called once for each expression, on the kept copy or on the local one.
struct Rule {
    regex_t re;
    std::string source;
};

TEST(EditorFiles, NanorcKeepsNanosRulesAndItsPatternsPickTheWords)
{
    fs::path dir = velmor_test::scratch_dir(velmor_test::test_name());
    fs::path prefix = velmor_test::install_prefix(dir);
    std::istringstream nanorc(read_file(prefix / "share/nano/velmor.nanorc"));
    const std::string colour = "(bright)?(white|black|red|blue|green|yellow|magenta|cyan|normal)";
    regex_t colour_form;
    // The form is a foreground colour and, after a comma, an optional background: brightred,black
    // passes, while ,black alone does not.
    ASSERT_EQ(regcomp(&colour_form, ("^" + colour + "(," + colour + ")?$").c_str(),
                      REG_EXTENDED | REG_NOSUB), 0);
    std::vector<Rule> rules;
    bool saw_syntax = false;
    for (std::string line; std::getline(nanorc, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::string command = line.substr(0, line.find(' '));
        SCOPED_TRACE(line);
        if (command == "syntax") {
            EXPECT_EQ(quoted_arguments(line, 0), std::vector<std::string>{"\\.vel$"});
            saw_syntax = true;
        } else if (command == "comment") {
            EXPECT_EQ(quoted_arguments(line, 0).size(), 1u);
        } else if (command == "color") {
            // The colour starts at 6, behind "color ". In a line that begins with color green, the
            // next blank is at 11, which leaves the 5 letters of green.
            size_t colour_end = line.find(' ', 6);
            std::string colour = line.substr(6, colour_end - 6);
            EXPECT_EQ(regexec(&colour_form, colour.c_str(), 0, nullptr, 0), 0) << colour;
            std::vector<std::string> regexes = quoted_arguments(line, colour_end);
            EXPECT_FALSE(regexes.empty());
            // A region rule gives its patterns as start="..." and end="..."; quoted_arguments
            // finds both, since it looks only for the quotes.
            bool region = line.find(" start=\"", colour_end) != std::string::npos;
            EXPECT_TRUE(!region || line.find(" end=\"") != std::string::npos);
            for (const std::string &source : regexes) {
                Rule rule{{}, source};
                ASSERT_EQ(regcomp(&rule.re, source.c_str(), REG_EXTENDED), 0) << source;
                // Region patterns are only checked to compile, because the coloured text lies
                // between two matches and a single expression cannot show it. The others stay
                // compiled for the word checks below.
                if (!region)
                    rules.push_back(rule);
                else
                    regfree(&rule.re);
            }
        } else {
            ADD_FAILURE() << "not a nanorc command: " << command;
        }
    }
    EXPECT_TRUE(saw_syntax);
    regfree(&colour_form);

    // What some rule colours whole in a line, and what no rule touches.
    auto coloured = [&rules](const std::string &line, const std::string &word) {
        size_t at = line.find(word);
        for (Rule &rule : rules) {
            regmatch_t m[1];
            // Each search starts behind the previous match, and the offsets in m count from there.
            // An empty match at the start moves on by one character, as the loop would otherwise
            // never end.
            for (size_t from = 0; regexec(&rule.re, line.c_str() + from, 1, m, 0) == 0;
                 from += static_cast<size_t>(m[0].rm_eo > 0 ? m[0].rm_eo : 1)) {
                size_t start = from + static_cast<size_t>(m[0].rm_so);
                size_t end = from + static_cast<size_t>(m[0].rm_eo);
                // The match must cover the whole first occurrence of the word; one that covers
                // only part of it does not count.
                if (start <= at && end >= at + word.size())
                    return true;
                // At the end of the line an empty match can still succeed; stopping here keeps the
                // next step from going past the terminating null.
                if (from >= line.size())
                    break;
            }
        }
        return false;
    };
    const std::string line = SAMPLE.substr(SAMPLE.find("def"));
    // The string is asked for only up to the first closing quote: a regular expression cannot
    // count nested quotes, so the word "still", which Vim must highlight, is not asked for here.
    for (const char *word : {"def", "eq", "nil", "lcut", "~3.5e~2", "'outer 'inner`"})
        EXPECT_TRUE(coloured(line, word)) << word;
    for (const char *word : {"LEN", "X1"})
        EXPECT_FALSE(coloured(line, word)) << word;
    for (Rule &rule : rules)
        regfree(&rule.re);
}

// The syntax files come from the syntax table at build time: every predefined function and
// interaction the parser knows by a plain name is highlighted by both.
TEST(EditorFiles, EveryPredefinedFunctionIsHighlighted)
{
    std::string vim = read_file(fs::path(VELMOR_BUILD_DIR) / "editors/vim/syntax/velmor.vim");
    std::string nano = read_file(fs::path(VELMOR_BUILD_DIR) / "editors/nano/velmor.nanorc");
    // The 14 characters of the group name are cut off but the blank after them is kept, and a
    // blank is added at the end. Every name then stands between blanks, and a search for one
    // cannot succeed inside a longer name.
    std::string vim_functions;
    std::istringstream lines(vim);
    for (std::string l; std::getline(lines, l);)
        if (l.rfind("syntax keyword velmorFunction ", 0) == 0)
            vim_functions += l.substr(l.find("velmorFunction") + 14) + " ";
    auto check = [&](const functrow *rows, int n) {
        for (int i = 0; i < n; ++i) {
            std::string name = rows[i].name;
            // Names with other characters, such as operator signs, are passed over, as the checks
            // below look for whole words.
            if (name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                       "0123456789_") != std::string::npos)
                continue;
            EXPECT_NE(vim_functions.find(" " + name + " "), std::string::npos) << name;
            // In the nanorc a name is one alternative of a group, so it stands between two bars,
            // or first behind the parenthesis, or last before it. The delimiters keep a part of a
            // longer name from counting.
            EXPECT_TRUE(nano.find("|" + name + "|") != std::string::npos ||
                        nano.find("(" + name + "|") != std::string::npos ||
                        nano.find("|" + name + ")") != std::string::npos) << name;
        }
    };
    check(functions, nfunct);
    check(interactions, nintact);
}

}  // namespace
