// velmor-run -g: the result, or with a step budget the partial result, as a Graphviz graph of
// its tree, which dot renders.
#include <gtest/gtest.h>

#include "control/velmor_process.h"

#include <string>

using namespace velmor_test;

namespace {

// One shared list drawn once and reached twice; names and constants each a node where they
// stand; the listing's text on every node, a `·` for each sub-expression; edges in argument
// order.
TEST(Graph, SharedPartsOnceAndEdgesInArgumentOrder)
{
    auto dir = scratch_dir(test_name());
    RunResult r = run_text(dir, {"-g", "-e", "let A = < 1, ( 2 + X ) > in < A, ( X + X ), A >"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "digraph result {\n"
              "    ordering=out;\n"
              "    node [fontname=\"monospace\"];\n"
              "    n1 [label=\"< \xC2\xB7 , \xC2\xB7 , \xC2\xB7 >\"];\n"
              "    n2 [label=\"< \xC2\xB7 , \xC2\xB7 >\"];\n"
              "    n3 [label=\"1\", shape=box];\n"
              "    n4 [label=\"( \xC2\xB7 \xC2\xB7 \xC2\xB7 )\"];\n"
              "    n5 [label=\"2\", shape=box];\n"
              "    n6 [label=\"+\", shape=box];\n"
              "    n7 [label=\"X\", shape=box];\n"
              "    n8 [label=\"( \xC2\xB7 \xC2\xB7 \xC2\xB7 )\"];\n"
              "    n9 [label=\"X\", shape=box];\n"
              "    n10 [label=\"+\", shape=box];\n"
              "    n11 [label=\"X\", shape=box];\n"
              "    n1 -> n2;\n"
              "    n1 -> n8;\n"
              "    n1 -> n2;\n"
              "    n2 -> n3;\n"
              "    n2 -> n4;\n"
              "    n4 -> n5;\n"
              "    n4 -> n6;\n"
              "    n4 -> n7;\n"
              "    n8 -> n9;\n"
              "    n8 -> n10;\n"
              "    n8 -> n11;\n"
              "}\n");
}

TEST(Graph, NodeTextsAsTheListingShowsThem)
{
    auto dir = scratch_dir(test_name());
    struct Case {
        std::string program;
        std::vector<std::string> lines;     // lines the graph must hold
    } cases[] = {
        // a call: the function is its first sub-expression
        {"plus(X, Y)", {"n1 [label=\"\xC2\xB7( \xC2\xB7 , \xC2\xB7 )\"];",
                        "n2 [label=\"plus\", shape=box];", "n1 -> n2;"}},
        // a string is one node with its whole text as the listing writes it (a backslash as
        // `"\`), quotes and backslashes escaped for dot
        {"< 'say \"\"hi\"\" \\`, ~3.5 >",
         {"n2 [label=\"'say \\\"\\\"hi\\\"\\\" \\\"\\\\`\", shape=box];",
          "n3 [label=\"~3.5\", shape=box];"}},
        // an empty parameter list has no node and no place
        {"F { }", {"n1 [label=\"\xC2\xB7{ }\"];", "n1 -> n2;\n}"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        RunResult r = run_text(dir, {"-g", "-s", "1", "-e", c.program});
        for (const std::string &line : c.lines)
            EXPECT_NE(r.out.find("\n    " + line + "\n"), std::string::npos) << line << "\n" << r.out;
    }
}

TEST(Graph, PartialResultRendersWithDot)
{
    auto dir = scratch_dir(test_name());
    RunResult r = run_text(dir, {"-g", "-s", "4",
                                 std::string(VELMOR_SOURCE_DIR) + "/examples/partial.vel"});
    EXPECT_EQ(r.status, 3) << "the budget ran out: the partial result is drawn";
    EXPECT_NE(r.out.find("[label=\"ap \xC2\xB7 to [ \xC2\xB7 ]\"]"), std::string::npos) << r.out;
    if (system("command -v dot >/dev/null") != 0)
        GTEST_SKIP() << "dot (graphviz) is not installed: the graph is not rendered";
    write_file(dir / "partial.dot", r.out);
    RunResult svg = run_program("/bin/sh", "sh", dir, {"-c", "dot -Tsvg partial.dot"});
    EXPECT_EQ(svg.status, 0) << svg.err;
    EXPECT_EQ(svg.err, "");
    EXPECT_NE(svg.out.find("then \xC2\xB7 else \xC2\xB7"), std::string::npos);
    EXPECT_NE(svg.out.find(">FAC</text>"), std::string::npos);
}

TEST(Graph, RefusedWithOptionsThatPrintNoListing)
{
    auto dir = scratch_dir(test_name());
    for (const char *other : {"-x", "-p"}) {
        SCOPED_TRACE(other);
        std::vector<std::string> args{"-g", other};
        if (std::string(other) == "-p")
            args.push_back("Lib.pre");
        args.insert(args.end(), {"-e", "1"});
        RunResult r = run_text(dir, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("-g"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "Lib.pre"));
}

}  // namespace

namespace {

// -T with -g: one graph for every step, named after it, the last one the result's.
TEST(Graph, OneGraphForEveryStep)
{
    auto dir = scratch_dir(test_name());
    RunResult r = run_text(dir, {"-T", "-g", "-e", "( ( 1 + 2 ) * 3 )"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("digraph step_0 {\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("digraph step_1 {\n"), std::string::npos) << r.out;
    size_t last = r.out.find("digraph step_2 {\n");
    ASSERT_NE(last, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(last), "digraph step_2 {\n"
                                  "    ordering=out;\n"
                                  "    node [fontname=\"monospace\"];\n"
                                  "    n1 [label=\"9\", shape=box];\n"
                                  "}\n");
    EXPECT_EQ(r.out.find("digraph step_3"), std::string::npos);
}

}  // namespace
