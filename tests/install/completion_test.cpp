// The installed bash completion, loaded the way bash-completion loads it from the prefix (or
// sourced by hand where bash-completion is missing): the options of velmor and velmor-run, the
// file an option names, and expression files (.ed) or programs as text (.vel) elsewhere.
#include <gtest/gtest.h>

#include "support/installed.h"

#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using velmor_test::RunResult;
using velmor_test::run_program;
using velmor_test::write_file;

// Loads the completions, then prints, one line per call of `words`, the sorted completions of
// the command line whose last word is being completed.
const std::string SCRIPT = R"(
completions=$PREFIX/share/bash-completion/completions
if [ -f /usr/share/bash-completion/bash_completion ]; then
    . /usr/share/bash-completion/bash_completion
    XDG_DATA_DIRS=$PREFIX/share __load_completion velmor
    XDG_DATA_DIRS=$PREFIX/share __load_completion velmor-run
else
    . "$completions/velmor"
    . "$completions/velmor-run"
fi
words() {
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    local function
    function=$(complete -p "$1" | sed -E 's/.* -F ([^ ]+) .*/\1/')
    "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}
)";

TEST(Completion, OptionsAndFilesOfBothPrograms)
{
    fs::path dir = velmor_test::scratch_dir(velmor_test::test_name());
    fs::path prefix = velmor_test::install_prefix(dir);
    fs::path work = dir / "work";
    fs::create_directories(work / "lib");
    for (const char *file : {"sum.ed", "fac.ed", "fac.vel", "notes.txt"})
        write_file(work / file, "");
    struct Case {
        std::string words;      // the command line, its last word being completed
        std::string expected;
    } cases[] = {
        {"velmor -", "-C -P -b -c -h -i -n -o -p -t -x -y"},
        {"velmor-run -", "-d -e -g -h -i -p -s -t -v -w -x"},
        {"velmor-run -p -", ""},
        {"velmor ''", "fac.ed lib sum.ed"},
        {"velmor -t f", "fac.ed"},
        {"velmor-run ''", "fac.vel lib"},
        {"velmor -o n", "notes.txt"},
        {"velmor-run -i n", "notes.txt"},
        {"velmor-run -s ''", ""},
        {"velmor-run -e ''", ""},
    };
    std::string script = SCRIPT;
    for (const Case &c : cases)
        script += "words " + c.words + "\n";
    RunResult r = run_program("/bin/bash", "bash", work, {"--norc", "--noprofile", "-c", script},
                              {{"PREFIX", prefix.string()}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::istringstream lines(r.out);
    for (const Case &c : cases) {
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, c.expected) << c.words;
    }
}

}  // namespace
