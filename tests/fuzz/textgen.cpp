// Generator of text programs: program k of a run is drawn from the language's grammar with seed
// k and run through velmor-run with a small step budget; when it reaches a result, the printed
// result is run again, and the program is preprocessed into a file and run by its name. A
// finding is a run ended by a signal (a crash or a sanitizer's abort), a sanitizer report, an
// exit status velmor-run never gives, a run that hangs, a result that does not read back to
// itself, or a preprocessed program that gives another result. Each finding is written to the
// work folder as textgen-<k>.vel.
// usage: textgen <velmor-run> <first> <count> [<work folder>]    or    textgen -p <k>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "syntax/words.h"

namespace {

constexpr int BUDGET = 2000;        // reduction steps of one run
constexpr int HANG_SECONDS = 120;   // a run taking longer is a finding
constexpr int MAX_DEPTH = 5;

// Builds one program; the names in scope are the variables a subexpression may use.
struct Generator {
    std::mt19937 rng;
    std::vector<std::string> scope;
    std::vector<std::string> functions;   // defined by a def around the point, arity 1

    explicit Generator(uint32_t seed) : rng(seed) {}

    int below(int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

    std::string fresh_name()
    {
        static const char *const names[] = {"X", "Y", "N", "L", "A", "B", "Xs", "T"};
        return names[below(8)];
    }

    std::string number()
    {
        std::string s = below(4) == 0 ? "~" : "";
        int digits = chance(80) ? 1 + below(3) : 1 + below(40);
        s += std::to_string(1 + below(9));
        for (int i = 1; i < digits; ++i)
            s += static_cast<char>('0' + below(10));
        if (chance(25)) {
            s += '.';
            for (int i = 0, n = 1 + below(6); i < n; ++i)
                s += static_cast<char>('0' + below(10));
        }
        return chance(5) ? "0" : s;
    }

    std::string string_text(bool constructor_name)
    {
        static const char alphabet[] = "abcxyzABZ019 _*-+.,";
        std::string s = "'";
        if (constructor_name)
            s += '_';
        for (int i = 0, n = below(constructor_name ? 4 : 7); i < n; ++i)
            s += alphabet[below(static_cast<int>(sizeof alphabet) - 1)];
        if (chance(5))
            s += "'in`";
        return s + "`";
    }

    std::string atom()
    {
        switch (below(scope.empty() ? 4 : 7)) {
        case 0: return number();
        case 1: return chance(50) ? "true" : "false";
        case 2: return string_text(false);
        case 3: return chance(50) ? "nil" : number();
        default: {
            std::string v = scope[static_cast<size_t>(below(static_cast<int>(scope.size())))];
            return chance(5) ? "\\" + v : v;
        }
        }
    }

    std::string list(int depth)
    {
        int n = below(4);
        if (n == 0)
            return "nil";
        std::string s = "< ";
        if (chance(15)) {
            s += string_text(true);
            if (n == 1)
                return s + " >";
            s += ", ";
            --n;
        }
        for (int i = 0; i < n; ++i)
            s += (i ? ", " : "") + expr(depth);
        return s + " >";
    }

    std::string numbers(int n)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += (i ? ", " : "") + number();
        return s;
    }

    std::string structure()
    {
        int n = 1 + below(3);
        switch (below(3)) {
        case 0: return "vect< " + numbers(n) + " >";
        case 1: return "tvect< " + numbers(n) + " >";
        default: {
            std::string s = "mat ";
            for (int r = 0, rows = 1 + below(2); r < rows; ++r)
                s += (r ? ", < " : "< ") + numbers(n) + " >";
            return s + ".";
        }
        }
    }

    std::string call(int depth)
    {
        for (;;) {
            const functrow &f = ::functions[below(nfunct)];
            std::string name = f.name;
            if (name[0] < 'a' || name[0] > 'z')
                continue;
            std::string s = name + "(";
            for (int i = 0; i < f.arity; ++i)
                s += (i ? ", " : "") + expr(depth);
            return s + ")";
        }
    }

    std::string infix(int depth)
    {
        static const char *const ops[] = {"+", "-", "*", "/", "eq", "ne", "lt", "le", "gt",
                                          "ge", "and", "or"};
        return "( " + expr(depth) + " " + ops[below(12)] + " " + expr(depth) + " )";
    }

    // A construct that binds names: the names are in scope inside it only.
    std::string binding(int depth)
    {
        size_t outer = scope.size();
        std::string s;
        switch (below(5)) {
        case 0: {
            std::string x = fresh_name(), y = fresh_name();
            s = "sub [ " + x + (chance(40) ? ", " + y : "") + " ] in ";
            scope.push_back(x);
            if (s.find(',') != std::string::npos)
                scope.push_back(y);
            s += expr(depth);
            if (chance(70)) {
                size_t params = scope.size() - outer;
                scope.resize(outer);
                std::string args;
                for (size_t i = 0; i < params; ++i)
                    args += (i ? ", " : "") + expr(depth);
                s = "ap " + s + " to [ " + args + " ]";
            }
            break;
        }
        case 1: {
            std::string x = fresh_name();
            s = "let " + x + " = " + expr(depth);
            scope.push_back(x);
            s += " in " + expr(depth);
            break;
        }
        case 2: {
            std::string f = chance(50) ? "F" : "G", x = fresh_name();
            scope.push_back(f);
            scope.push_back(x);
            std::string body = "if ( " + x + " le 0 ) then " + expr(depth) + " else " + f + " [ ( " +
                               x + " - 1 ) ]";
            scope.pop_back();
            s = "def " + f + " [ " + x + " ] = " + body + " in " + f + " [ " + number() + " ]";
            break;
        }
        case 3: s = "ap " + cases(depth) + " to [ " + expr(depth) + " ]"; break;
        default: {
            static const char *const cons[] = {"Pair", "Leaf", "Node", "_k", "K1"};
            int n = below(3);
            s = std::string(cons[below(5)]) + "{";
            for (int i = 0; i < n; ++i)
                s += (i ? ", " : " ") + expr(depth);
            s += n ? " }" : "}";
            break;
        }
        }
        scope.resize(outer);
        return s;
    }

    std::string pattern(std::vector<std::string> &bound)
    {
        switch (below(6)) {
        case 0: return number();
        case 1: return "nil";
        case 2: return ".";
        case 3: {
            std::string a = fresh_name(), b = fresh_name();
            bound.push_back(a);
            bound.push_back(b);
            return "< " + a + ", " + b + " >";
        }
        case 4: {
            std::string t = fresh_name();
            bound.push_back(t);
            return "< ., as ... " + t + " >";
        }
        default: {
            std::string x = fresh_name();
            bound.push_back(x);
            return x;
        }
        }
    }

    std::string cases(int depth)
    {
        std::string s = "case ";
        for (int i = 0, n = 1 + below(3); i < n; ++i) {
            std::vector<std::string> bound;
            std::string p = pattern(bound);
            size_t outer = scope.size();
            scope.insert(scope.end(), bound.begin(), bound.end());
            std::string guard = chance(60) ? "true" : expr(depth);
            s += (i ? ", when " : "when ") + p + " guard " + guard + " do " + expr(depth);
            scope.resize(outer);
        }
        if (chance(40))
            s += " otherwise " + expr(depth);
        return s + " end";
    }

    std::string expr(int depth)
    {
        ++depth;
        if (depth >= MAX_DEPTH || chance(25))
            return atom();
        switch (below(7)) {
        case 0: return list(depth);
        case 1: return structure();
        case 2: return call(depth);
        case 3: return infix(depth);
        case 4: return "if " + expr(depth) + " then " + expr(depth) + " else " + expr(depth);
        default: return binding(depth);
        }
    }
};

std::string program(uint32_t k)
{
    Generator g(k);
    return g.expr(0) + "\n";
}

struct Run {
    int status = -1;    // exit status, or -1 after a signal
    int signal = 0;
    bool hung = false;
    std::string out, err;
};

std::string slurp(const std::filesystem::path &file)
{
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// velmor-run with the arguments in the folder, its output in files beside it.
Run run_in(const std::string &binary, const std::filesystem::path &folder, std::vector<std::string> args)
{
    Run r;
    args.insert(args.begin(), binary);
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0 || !std::freopen("out", "w", stdout) || !std::freopen("err", "w", stderr))
            _exit(126);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    auto start = std::chrono::steady_clock::now();
    int wstatus = 0;
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(HANG_SECONDS)) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            r.hung = true;
            break;
        }
        usleep(2000);
    }
    if (WIFEXITED(wstatus))
        r.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        r.signal = WTERMSIG(wstatus);
    r.out = slurp(folder / "out");
    r.err = slurp(folder / "err");
    return r;
}

// What is wrong with a run, or empty.
std::string fault(const Run &r)
{
    if (r.hung)
        return "no end within " + std::to_string(HANG_SECONDS) + " s";
    if (r.signal != 0)
        return "ended by signal " + std::to_string(r.signal);
    if (r.err.find("runtime error") != std::string::npos || r.err.find("Sanitizer") != std::string::npos)
        return "sanitizer report";
    if (r.status != 0 && r.status != 1 && r.status != 3)
        return "exit status " + std::to_string(r.status);
    return "";
}

int by_status[4];   // programs ended with status 0 to 3

// velmor-run -x with the budget on the file `in` of the folder.
Run run_text(const std::string &binary, const std::filesystem::path &folder, const std::string &in)
{
    return run_in(binary, folder, {"-x", "-s", std::to_string(BUDGET), in});
}

// Runs program k; answers what is wrong with it, or empty.
std::string check(const std::string &binary, const std::filesystem::path &folder, uint32_t k)
{
    std::ofstream(folder / "p.vel") << program(k);
    Run first = run_text(binary, folder, "p.vel");
    if (first.status >= 0 && first.status < 4)
        ++by_status[first.status];
    std::string why = fault(first);
    if (!why.empty() || first.status != 0)
        return why;
    // A result reduced as far as it goes is printed so that it reads back to itself.
    std::ofstream(folder / "r.vel") << first.out;
    Run again = run_text(binary, folder, "r.vel");
    why = fault(again);
    if (!why.empty())
        return "the result: " + why;
    if (again.status == 0 && again.out != first.out)
        return "the result does not read back to itself:\n" + first.out + "reads back as\n" + again.out;
    if (again.status == 1)
        return "the result does not read back: " + again.err;
    // The program preprocessed into a file and used by its name gives the same result.
    Run written = run_in(binary, folder, {"-p", "P.pre", "p.vel"});
    why = fault(written);
    if (!why.empty() || written.status != 0)
        return why.empty() ? "" : "preprocessing: " + why;
    Run used = run_in(binary, folder, {"-x", "-s", std::to_string(BUDGET), "-e", "!p"});
    why = fault(used);
    if (!why.empty())
        return "the preprocessed program: " + why;
    if (used.status == 0 && used.out != first.out)
        return "the preprocessed program gives\n" + used.out + "instead of\n" + first.out;
    return "";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "-p") {
        std::fputs(program(static_cast<uint32_t>(std::stoul(argv[2]))).c_str(), stdout);
        return 0;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: textgen <velmor-run> <first> <count> [<work folder>] | textgen -p <k>\n");
        return 2;
    }
    std::string binary = std::filesystem::absolute(argv[1]);
    uint32_t first = static_cast<uint32_t>(std::stoul(argv[2]));
    uint32_t count = static_cast<uint32_t>(std::stoul(argv[3]));
    std::filesystem::path work = argc > 4 ? std::filesystem::path(argv[4]) : std::filesystem::temp_directory_path();
    std::filesystem::path folder = work / ("textgen-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    int findings = 0;
    for (uint32_t k = first; k < first + count; ++k) {
        std::string why = check(binary, folder, k);
        if (why.empty())
            continue;
        ++findings;
        std::ofstream(work / ("textgen-" + std::to_string(k) + ".vel")) << program(k);
        std::printf("program %u: %s\n", k, why.c_str());
        std::fflush(stdout);
    }
    std::filesystem::remove_all(folder);
    std::printf("%u programs from %u (%d results, %d partial, %d refused), %d finding%s\n", count, first,
                by_status[0], by_status[3], by_status[1], findings, findings == 1 ? "" : "s");
    return findings == 0 ? 0 : 1;
}
