// gatekeep run as a real process: copies of the wrapper start a stand-in tool that reports its
// argument vector and environment, a tool that does not exist, and a file without execute rights.
// Each run gets its own temporary directory for the captured standard output and error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Outcome {
    int status;       // exit status, or -1 when the process did not exit normally
    std::string out;  // everything written to standard output
    std::string err;  // everything written to standard error
};

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string
// instead of an error.
std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Null-terminated vector of pointers into strings, as execve takes it.
std::vector<char*> c_vector(std::vector<std::string>& strings)
{
    // The pointers borrow the storage of the caller's strings, which must stay alive and unchanged
    // until the process is started. No strings at all give a vector holding just the null pointer,
    // which is how a test asks for an argument count of 0.
    std::vector<char*> vector;
    for (std::string& s : strings)
        vector.push_back(s.data());
    vector.push_back(nullptr);
    return vector;
}

// Starts program with exactly the argument vector argv (argument 0 included) and environment env.
Outcome run(const char* program, std::vector<std::string> argv, std::vector<std::string> env = {})
{
    std::string dir_template = std::string(GATEKEEP_TEST_TMP) + "/run-XXXXXX";
    // mkdtemp replaces the six X in place and returns a pointer into dir_template, so that string
    // must outlive the last use of dir, the removal at the end.
    const char* dir = mkdtemp(dir_template.data());
    if (dir == nullptr)
        throw std::runtime_error("mkdtemp failed");
    const std::filesystem::path out_path = std::filesystem::path(dir) / "out";
    const std::filesystem::path err_path = std::filesystem::path(dir) / "err";

    posix_spawn_file_actions_t actions;
    // The actions are carried out in the child, in this order, so the test's own descriptors stay
    // as they are. Output goes to files because nobody reads while the parent waits: a full pipe
    // would block the child and waitpid would never return.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv_vector = c_vector(argv);
    std::vector<char*> env_vector = c_vector(env);
    pid_t pid = 0;
    // The program is taken as a path, without a search through PATH. The child gets exactly env,
    // so the default is an empty environment and not the test's own. The result is an error
    // number, not -1 with errno.
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv_vector.data(), env_vector.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error(std::string("cannot start ") + program);
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);

    // The files are read after the child has ended, when they are complete, and before their
    // directory is removed. A child ended by a signal gives -1, which matches none of the statuses
    // expected below.
    Outcome result{WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1, read_file(out_path), read_file(err_path)};
    std::filesystem::remove_all(dir);
    return result;
}

// What the stand-in tool prints when it is started with argv and no environment.
std::string tool_report(const std::vector<std::string>& argv)
{
    std::string report = "argc=" + std::to_string(argv.size()) + "\n";
    for (std::size_t i = 0; i < argv.size(); ++i)
        report += "argv[" + std::to_string(i) + "]=" + argv[i] + "\n";
    return report;
}

// The three statuses must stay distinct, since they tell whether the tool ran, an option was
// refused or the start failed.
constexpr int standin_status = 42;
constexpr int refused_status = 3;
constexpr int failed_start_status = 255;

std::string refusal(const std::string& name, const std::string& argument)
{
    // The message carries argument 0 as given and the whole argument, not just its letter: "./gk"
    // with "-xrev" begins "./gk: illegal suid option: -xrev".
    return name + ": illegal suid option: " + argument + "\nAccess denied!\n";
}

TEST(GatekeepStart, NoArgumentsStartsToolWithArgumentZeroOnly)
{
    Outcome r = run(GATEKEEP_TO_STANDIN, {"gatekeep"});
    EXPECT_EQ(r.status, standin_status);
    EXPECT_EQ(r.out, tool_report({"gatekeep"}));
    EXPECT_EQ(r.err, "");
}

TEST(GatekeepStart, AcceptedArgumentsAreHandedOnUnchanged)
{
    const std::vector<std::vector<std::string>> cases = {
        {"-l1.5", "-u", "-q", "file.c"},                   // only the second character counts
        {"-i", "-I"},                                      // both cases of i are permitted
        {"-I", "-c", "-i", "-l", "-m", "-n", "-q", "-t", "-u"},  // every permitted letter
        {"-mfix -x and -L in the message", "-t-text", "-nname:1.2", "-c# "},
        {"", "a b", "x-y", "L", "; rm -rf /", "$(id)", "/etc/passwd"},  // operands are never refused
        {"file1", "-l", "file2", "-u1.3", "file3"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        std::vector<std::string> argv = {"gatekeep"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        Outcome r = run(GATEKEEP_TO_STANDIN, argv);
        // Each case needs at least one argument, because the first one serves as the label here.
        SCOPED_TRACE(argv[1]);
        EXPECT_EQ(r.status, standin_status);
        EXPECT_EQ(r.out, tool_report(argv));
        EXPECT_EQ(r.err, "");
    }
}

TEST(GatekeepStart, ArgumentZeroIsHandedOnAsTheToolsOwnName)
{
    // The path and the space must come back as one entry: argument 0 is neither split nor
    // shortened, and it has no say in which tool is started.
    Outcome r = run(GATEKEEP_TO_STANDIN, {"/usr/local/bin/rcs lock", "-l", "f"});
    EXPECT_EQ(r.status, standin_status);
    EXPECT_EQ(r.out, tool_report({"/usr/local/bin/rcs lock", "-l", "f"}));
}

TEST(GatekeepStart, ToolSeesAnEmptyEnvironment)
{
    const std::vector<std::string> env = {"RCSINIT=-x", "PATH=/tmp/evil:/bin", "HOME=/tmp/evil",
                                          "TZ=UTC", "LD_LIBRARY_PATH=/tmp/evil", "IFS=/"};
    Outcome r = run(GATEKEEP_TO_STANDIN, {"gatekeep", "-q", "f"}, env);
    EXPECT_EQ(r.status, standin_status);
    // A variable handed on would add a line such as "env=RCSINIT=-x" and break the equality.
    EXPECT_EQ(r.out, tool_report({"gatekeep", "-q", "f"}));
}

TEST(GatekeepStart, ToolNeverSeesAnEmptyArgumentVector)
{
    // Some systems start a program without argument 0; gatekeep must not pass that on.
    Outcome r = run(GATEKEEP_TO_STANDIN, {});
    // rfind with position 0 looks only at the start of the text, so it gives 0 just when the
    // report begins with "argc=0". A refusal is accepted as well.
    if (r.status == standin_status)
        EXPECT_NE(r.out.rfind("argc=0\n", 0), 0u) << r.out;
    else
        EXPECT_EQ(r.status, refused_status);
}

TEST(GatekeepRefusal, RefusedOptionsStopWithTheMessageAndStartNothing)
{
    // Includes the bare dash, the capitals of the permitted l, m and u, a space as second
    // character and a byte above 127, which is negative where char is signed.
    const std::vector<std::string> refused = {"-", "-o1.2", "-e", "-a", "-L", "-s", "-x",
                                              "-M", "-U", "-1", "--", "-?", "- l", "-\xe9"};
    for (const std::string& argument : refused) {
        SCOPED_TRACE(argument);
        Outcome r = run(GATEKEEP_TO_STANDIN, {"gatekeep", argument, "file"});
        EXPECT_EQ(r.status, refused_status);
        EXPECT_EQ(r.err, refusal("gatekeep", argument));
        EXPECT_EQ(r.out, "");
    }
}

TEST(GatekeepRefusal, RefusalAfterAcceptedArgumentsNamesTheFirstRefusedOnly)
{
    // -y and -L would be refused too, but the expected text names -xrev alone.
    Outcome r = run(GATEKEEP_TO_STANDIN, {"./gk", "-l", "file", "-q", "-xrev", "-y", "-L"});
    EXPECT_EQ(r.status, refused_status);
    EXPECT_EQ(r.err, refusal("./gk", "-xrev"));
    EXPECT_EQ(r.out, "");
}

TEST(GatekeepRefusal, InstalledProgramFiltersAlike)
{
    Outcome r = run(GATEKEEP_BIN, {"gatekeep", "-u", "-o1.2"});
    EXPECT_EQ(r.status, refused_status);
    EXPECT_EQ(r.err, refusal("gatekeep", "-o1.2"));
    EXPECT_EQ(r.out, "");
}

TEST(GatekeepFailedStart, ToolThatCannotBeStartedGives255AndTheReason)
{
    // The reasons are the system's texts for ENOENT and EACCES. In both cases the wrapper itself
    // starts, so run() does not throw and the failure shows in its status and standard error.
    const struct {
        const char* wrapper;
        std::string tool;
        const char* reason;
    } cases[] = {
        {GATEKEEP_TO_MISSING, std::string(GATEKEEP_TEST_TMP) + "/no-such-tool", "No such file or directory"},
        {GATEKEEP_TO_NOT_EXECUTABLE, std::string(GATEKEEP_TEST_TMP) + "/not-executable-tool", "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wrapper);
        Outcome r = run(c.wrapper, {"gatekeep", "-l", "file"});
        EXPECT_EQ(r.status, failed_start_status);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "gatekeep: can't start " + c.tool + ": " + c.reason + "\n");
    }
}

TEST(GatekeepFailedStart, RefusalComesBeforeTheStart)
{
    // With a tool that does not exist, an attempted start would give 255; status 3 shows that the
    // options are checked first.
    Outcome r = run(GATEKEEP_TO_MISSING, {"gatekeep", "-s"});
    EXPECT_EQ(r.status, refused_status);
    EXPECT_EQ(r.err, refusal("gatekeep", "-s"));
}

} // namespace
