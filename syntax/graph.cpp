// Drawing an expression as a graph: its words are read once, in prefix order, with an explicit
// stack of open constructors, so depth costs no recursion. A constructor becomes a node when
// its last word has been read, looked up by its label and its sub-expressions, so equal parts
// are one node. A string is read as text: it and all it holds is one node.
#include "syntax/graph.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "syntax/display.h"
#include "syntax/syntax.h"
#include "syntax/walk.h"

namespace {

constexpr const char *PLACE = "\xC2\xB7";   // `·`: where a sub-expression stands in a label

struct Node {
    std::string label;
    bool leaf;
    std::vector<int> kids;      // sub-expression nodes in argument order
};

// A piece of a constructor's text: literal text, or the place of its sub-expression `kid`.
struct Piece {
    std::string text;
    int kid;
};

// An open constructor while its sub-expressions are read.
struct Open {
    std::vector<Piece> pieces;
    std::vector<int> types;             // position type of each sub-expression
    std::vector<int> kids;              // their nodes; -1 for an empty parameter list
    std::vector<std::string> texts;     // their texts, when the constructor is read as text
    bool as_text;                       // a string, or inside one
};

struct Graph {
    std::vector<Node> nodes;
    std::unordered_map<std::string, int> known;     // what makes a node -> the node
    std::vector<Open> open;
    int root = -1;
};

const char *separator(unsigned hole_flags)
{
    if (hole_flags & HF_NOSEP)
        return "";
    return small & SMALL_SMALL ? ", " : " , ";
}

// The pieces of a constructor of n sub-expressions laid out by a kwtb row, and the type of each
// sub-expression's position: a line break reads as a blank, a list hole takes the elements up
// to the one that flag 0x01 leaves to the next escape, parted as the listing parts them.
void lay_out(int row, int n, Open &o)
{
    std::string literal;
    auto place = [&](int type) {
        if (!literal.empty())
            o.pieces.push_back({literal, -1});
        literal.clear();
        o.pieces.push_back({"", static_cast<int>(o.types.size())});
        o.types.push_back(type);
    };
    for (const char *p = kwtb[row].fmt; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c != static_cast<unsigned char>(FMT_HOLE)) {
            if (c == '\n' || isprintch(c))
                literal += c == '\n' ? ' ' : static_cast<char>(c);
            continue;
        }
        int type = static_cast<unsigned char>(p[1]);
        unsigned flags = static_cast<unsigned char>(p[2]);
        p += FMT_HOLE_LEN - 1;
        int due = static_cast<int>(o.types.size());
        int elements = flags & HF_LIST ? n - due - static_cast<int>(flags & HF_LASTNEXT) : 1;
        for (int i = 0; i < elements && due + i < n; ++i) {
            if (i > 0)
                literal += separator(flags);
            place(type);
        }
    }
    if (!literal.empty())
        o.pieces.push_back({literal, -1});
    while (static_cast<int>(o.types.size()) < n)
        place(ET_EXPR);
}

// The row's format has a list hole without separators: a string or a string pattern.
bool holds_string(int row)
{
    for (const char *p = kwtb[row].fmt; *p; ++p)
        if (*p == FMT_HOLE) {
            if ((static_cast<unsigned char>(p[2]) & (HF_LIST | HF_NOSEP)) == (HF_LIST | HF_NOSEP))
                return true;
            p += FMT_HOLE_LEN - 1;
        }
    return false;
}

// Runs of blanks as one blank, none at the ends.
std::string squeeze(const std::string &text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' '))
            out += c;
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// A constructor's text: its sub-expressions' own texts, or as a label with their places (an
// empty parameter list, which has no node, is a blank there, as in the listing).
std::string text_of(const Open &o)
{
    std::string text;
    for (const Piece &piece : o.pieces) {
        if (piece.kid < 0)
            text += piece.text;
        else if (o.as_text || o.kids[static_cast<size_t>(piece.kid)] < 0)
            text += o.texts[static_cast<size_t>(piece.kid)];
        else
            text += PLACE;
    }
    return o.as_text ? text : squeeze(text);
}

// A name or constant: a node of its own wherever it stands, so the picture keeps the tree's
// leaves where they belong.
int leaf(Graph &g, const std::string &label)
{
    g.nodes.push_back({label, true, {}});
    return static_cast<int>(g.nodes.size()) - 1;
}

// A constructor with its sub-nodes: the node drawn already for an equal part, or a new one.
// Parts are equal when their labels are, their names and constants read the same, and their
// other sub-expressions are the same nodes.
int compound(Graph &g, const std::string &label, const std::vector<int> &kids)
{
    std::string key = label;
    for (int kid : kids) {
        std::string same = kid < 0 ? "" : g.nodes[static_cast<size_t>(kid)].leaf ?
                           "L" + g.nodes[static_cast<size_t>(kid)].label : "C" + std::to_string(kid);
        key += '\0' + std::to_string(same.size()) + ':' + same;
    }
    auto [at, added] = g.known.try_emplace(key, static_cast<int>(g.nodes.size()));
    if (added)
        g.nodes.push_back({label, false, kids});
    return at->second;
}

// A part has been read whole (its node, or -1 inside a string or for an empty parameter list):
// it goes to the open constructor, and each constructor thereby complete closes in turn.
void finished(Graph &g, int part, std::string text)
{
    for (;;) {
        if (g.open.empty()) {
            g.root = part;
            return;
        }
        Open &o = g.open.back();
        o.kids.push_back(part);
        o.texts.push_back(std::move(text));
        if (o.kids.size() < o.types.size())
            return;
        text = text_of(o);
        bool inside_text = g.open.size() > 1 && g.open[g.open.size() - 2].as_text;
        if (inside_text)
            part = -1;
        else
            part = o.as_text ? leaf(g, text) : compound(g, text, o.kids);
        g.open.pop_back();
    }
}

// The text of an atom in a position of type t: its characters, or the printable characters of
// its row's format; `%` when it has no row.
std::string atom_text(int t, edword first, edstack &rest)
{
    std::string text;
    if (ischarword(first)) {
        text += static_cast<char>(wordchar(first));
        walk_atom(first, popping<popnf>(&rest),
                  [&text](edword w) { text += static_cast<char>(wordchar(w)); });
        return text;
    }
    int row = encsearch(t, first, kwtb, kwtblen);
    if (row < 0)
        return "%";
    for (const char *p = kwtb[row].fmt; *p; ++p)
        if (isprintch(static_cast<unsigned char>(*p)))
            text += *p;
    return text;
}

// Reads the expression on top of st into g.
void read_graph(Graph &g, const edstack *st)
{
    edstack rest = *st;
    int t = -1;
    while (g.root < 0) {
        edword w = popnf(&rest);
        if (w == 0)
            return;
        if (t < 0)
            t = etype(w);
        else {
            const Open &o = g.open.back();
            t = o.types[o.kids.size()];
        }
        bool in_text = !g.open.empty() && g.open.back().as_text;
        if (!isconstr(w)) {
            std::string text = clearmarks(w) == NOPAR ? " " : atom_text(t, w, rest);
            finished(g, in_text || clearmarks(w) == NOPAR ? -1 : leaf(g, text), text);
            continue;
        }
        int row = encsearch(t, w, kwtb, kwtblen);
        int n = static_cast<int>(arity(w));
        Open o;
        o.as_text = in_text || (row >= 0 && holds_string(row));
        if (row >= 0)
            lay_out(row, n, o);
        else {
            o.pieces.push_back({"~", -1});
            o.types.assign(static_cast<size_t>(n), ET_EXPR);
        }
        if (n > 0) {
            g.open.push_back(std::move(o));
            continue;
        }
        std::string text = text_of(o);
        finished(g, in_text ? -1 : leaf(g, text), text);
    }
}

// A label as a dot string: quotes and backslashes escaped.
std::string quoted(const std::string &label)
{
    std::string q = "\"";
    for (char c : label) {
        if (c == '"' || c == '\\')
            q += '\\';
        q += c;
    }
    return q + '"';
}

// The nodes in drawing order: depth first from the root, sub-expressions in argument order,
// each node where it is first reached.
std::vector<int> drawing_order(const Graph &g)
{
    std::vector<int> order;
    std::vector<bool> reached(g.nodes.size(), false);
    std::vector<int> due;
    if (g.root >= 0)
        due.push_back(g.root);
    while (!due.empty()) {
        int id = due.back();
        due.pop_back();
        if (reached[static_cast<size_t>(id)])
            continue;
        reached[static_cast<size_t>(id)] = true;
        order.push_back(id);
        const std::vector<int> &kids = g.nodes[static_cast<size_t>(id)].kids;
        for (auto kid = kids.rbegin(); kid != kids.rend(); ++kid)
            if (*kid >= 0 && !reached[static_cast<size_t>(*kid)])
                due.push_back(*kid);
    }
    return order;
}

}  // namespace

int graph_stream(FILE *out, const edstack *st, const char *name)
{
    Graph g;
    read_graph(g, st);
    std::vector<int> order = drawing_order(g);
    std::vector<int> number(g.nodes.size(), 0);
    for (size_t i = 0; i < order.size(); ++i)
        number[static_cast<size_t>(order[i])] = static_cast<int>(i) + 1;
    std::fprintf(out, "digraph %s {\n    ordering=out;\n    node [fontname=\"monospace\"];\n",
                 name);
    for (int id : order) {
        const Node &n = g.nodes[static_cast<size_t>(id)];
        std::fprintf(out, "    n%d [label=%s%s];\n", number[static_cast<size_t>(id)],
                     quoted(n.label).c_str(), n.leaf ? ", shape=box" : "");
    }
    for (int id : order)
        for (int kid : g.nodes[static_cast<size_t>(id)].kids)
            if (kid >= 0)
                std::fprintf(out, "    n%d -> n%d;\n", number[static_cast<size_t>(id)],
                             number[static_cast<size_t>(kid)]);
    std::fputs("}\n", out);
    std::fflush(out);
    return std::ferror(out) ? -1 : 0;
}
