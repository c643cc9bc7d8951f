// Patterns and arguments drawn at random from the pattern forms (lists and strings with every
// kind of skip, as, list lengths, type names, character sets) against lists, strings, numbers
// and unevaluated applications: every request ends with a value or one of the compiler's
// messages, and leaves a sound heap. The draw is seeded, so a failure repeats.
#include <random>
#include "reduce/request.h"

namespace {

class Draw {
public:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    std::string pattern(int depth, bool string)
    {
        switch (pick(depth > 2 ? 4 : 9)) {
        case 0: return "x";
        case 1: return std::to_string(pick(3));
        case 2: return "#06050003";                    // .
        case 3: return "nil";
        case 4:
        case 5: {
            int n = pick(5);
            std::string s = (string ? "str" : "list") + std::to_string(n);
            for (int i = 0; i < n; ++i)
                s += " " + element(depth + 1, string);
            return s;
        }
        case 6: return "#000200a8 " + pattern(depth + 1, string) + " y";  // as p y
        case 7: return "#000200b8 n l";                                   // list n l
        default: return "#000200a8 #01030003 b";                          // as bool b
        }
    }

    std::string element(int depth, bool string)
    {
        switch (pick(10)) {
        case 0: return "#07050003";                    // ...
        case 1: return "#08050003";                    // $
        case 2: return "#0d050003";                    // .+
        case 3: return "#000200a8 #07050003 s";        // as ... s
        case 4: return "#000200a8 #08050003 s";        // as $ s
        case 5: {
            const char *skips[] = {"#07050003", "#08050003", "#0d050003", "#06050003"};
            return std::string("#0002001e ") + skips[pick(4)] + " str2 a b";  // in skip 'ab`
        }
        default: return pattern(depth, string);
        }
    }

    std::string argument(int depth)
    {
        switch (pick(depth > 2 ? 4 : 7)) {
        case 0: return std::to_string(pick(3));
        case 1: return "nil";
        case 2: return "str2 a b";
        case 3: return "ap2 1 f";                      // an application that stays unreduced
        default: {
            int n = 1 + pick(5);
            std::string s = "list" + std::to_string(n);
            for (int i = 0; i < n; ++i)
                s += " " + argument(depth + 1);
            return s;
        }
        }
    }

private:
    std::mt19937 rng{12345};
};

TEST(RandomPatterns, EveryRequestEndsWithAValueOrTheCompilersMessage)
{
    Unit unit;
    Draw draw;
    for (int round = 0; round < 3000; ++round) {
        bool string = draw.pick(4) == 0;
        std::string program = "ap2 " + draw.argument(0) + " case3 when3 " + draw.pattern(0, string) +
                              " true 1 when3 " + draw.pattern(0, !string) + " true 2 end";
        Answer a = unit.run(program, 1000);
        ASSERT_EQ(heap_check(), "") << program;
        if (a.errorflag != 0) {
            EXPECT_EQ(a.errmes, "pm_pattern: unzulaessiger Ausdruck im Pattern") << program;
        }
    }
}

} // namespace
