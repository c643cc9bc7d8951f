// The answers of kept readers to text left over: for each reader frame the last few characters
// that reached it (with B's top and the place) and what the attempt then answered. A reader
// that passes text left over up reads no text and calls no reader; it looks at the text only
// through the literals of its format, so a place whose next bytes, as many as the longest
// literal and one more, are the same is the same to it.
#include "syntax/parse_leftover.h"
#include <algorithm>
#include <array>
#include <vector>
#include "syntax/parser.h"

namespace {

struct Seen {
    long pos;           // where
    int answer;         // the character that reached the reader
    edword btop;        // B's top then
    int result;         // what the attempt answered
};

constexpr size_t SEEN_KEPT = 8;     // characters kept for each reader

// The slots are filled in turn; a new record fills none, so that making records for many frames
// costs nothing until one learns an answer.
struct Reader {
    Reader() : next(0), filled(0) {}
    std::array<Seen, SEEN_KEPT> seen;
    size_t next;        // the slot to fill next
    size_t filled;      // slots filled
};

// A kept frame the present character has reached, nothing read since.
struct Passing {
    size_t frame;
    int answer;
    edword btop;
};

std::vector<Reader> readers;        // by frame, up to the last frame that learnt an answer
std::vector<Passing> passing;       // the frames the present character reached,
long passingpos;                    // at this place

size_t lookahead()
{
    static const size_t bytes = [] {
        size_t longest = 0;
        for (int i = 0; i < kwtblen; ++i)
            for (const char *f = kwtb[i].fmt; *f != 0;) {
                size_t n = 0;
                while (static_cast<unsigned char>(f[n]) > 0x20)
                    ++n;
                longest = std::max(longest, n);
                f += n == 0 ? 1 : n;
            }
        return longest + 2;
    }();
    return bytes;
}

bool sametext(long a, long b)
{
    const char *x = parser.text + a, *y = parser.text + b;
    for (size_t i = 0; i < lookahead(); ++i) {
        if (x[i] != y[i])
            return false;
        if (x[i] == 0)
            return true;
    }
    return true;
}

bool isleftover(int a) { return a > 0 && a != ','; }

// The frames the character passed through learn what the attempt answered; only then do they
// get their records, so that text read on costs no memory here.
void learn(int result)
{
    for (const Passing &g : passing) {
        if (readers.size() <= g.frame)
            readers.resize(g.frame + 1);
        Reader &r = readers[g.frame];
        r.seen[r.next] = {passingpos, g.answer, g.btop, result};
        r.next = (r.next + 1) % SEEN_KEPT;
        r.filled = std::min(r.filled + 1, SEEN_KEPT);
    }
    passing.clear();
}

} // namespace

bool leftover_known(size_t frame, int a, long pos, int *result)
{
    if (!isleftover(a) || (!passing.empty() && pos != passingpos))
        passing.clear();
    if (!isleftover(a))
        return false;
    edword btop = topof(&B);
    if (frame < readers.size()) {
        const Reader &r = readers[frame];
        for (size_t i = 0; i < r.filled; ++i) {
            const Seen &s = r.seen[i];
            if (s.answer == a && s.btop == btop && sametext(s.pos, pos)) {
                *result = s.result;
                learn(s.result);
                return true;
            }
        }
    }
    passing.push_back({frame, a, btop});
    passingpos = pos;
    return false;
}

void leftover_read() { passing.clear(); }

void leftover_answered(int a, long pos)
{
    if (a != 0 && a != ',' && pos == passingpos)
        learn(a);
    passing.clear();
}

void leftover_forget(size_t frames)
{
    readers.resize(std::min(readers.size(), frames));
    passing.clear();
}
