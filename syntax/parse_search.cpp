// Known searches: a log of the outcomes of every attempt of the element in order, the searches
// still open (one per choice point first reached and not yet left) and the searches complete,
// by situation, as ranges of the log. A search is kept only when it failed throughout, no matrix
// reader read in it (those look at the stacks below the choice point) and nothing nested too
// deep (the message would name that place).
#include "syntax/parse_search.h"
#include <unordered_map>
#include <vector>
#include "syntax/parser.h"

namespace {

struct SituationHash {
    size_t operator()(const Situation &s) const
    {
        return hashvalues({s.waiting, s.pos, s.t, s.close, s.depth});
    }
};

struct Open {
    int level;
    Situation s;
    size_t first;
    long matrixreads;   // matrix readings before it opened
};

long matrixreads = 0;
std::vector<LoggedOutcome> outcomes;
std::vector<Open> open;
std::unordered_map<Situation, KnownSearch, SituationHash> known;
const KnownSearch *stopped = nullptr;
int stoppedlevel = -1;

} // namespace

void search_begin()
{
    outcomes.clear();
    open.clear();
    known.clear();
    stopped = nullptr;
}

bool search_reached(int level, const Situation &s)
{
    auto it = known.find(s);
    if (it != known.end()) {
        stopped = &it->second;
        stoppedlevel = level;
        return true;
    }
    open.push_back({level, s, outcomes.size(), matrixreads});
    return false;
}

const KnownSearch *search_known(int *level)
{
    const KnownSearch *k = stopped;
    stopped = nullptr;
    *level = stoppedlevel;
    return k;
}

void search_outcome(long pos, int code) { outcomes.push_back({pos, code}); }

void search_left(int d, int from)
{
    while (!open.empty() && open.back().level > d) {
        const Open &o = open.back();
        if (o.matrixreads == matrixreads && parser.toodeep < 0)
            known.emplace(o.s, KnownSearch{o.first, outcomes.size(), from < o.level});
        open.pop_back();
    }
}

void search_matrix() { ++matrixreads; }

const LoggedOutcome &search_logged(size_t i) { return outcomes[i]; }
