// Known searches: a log of the outcomes of every attempt of the element in order, the searches
// still open (one per choice point first reached and not yet left) and the searches complete,
// by situation, as ranges of the log. A search is kept only when it failed throughout, no matrix
// reader read in it (those look at the stacks below the choice point) and nothing nested too
// deep (the message would name that place).
#include "syntax/parse_search.h"
#include <vector>
#include "syntax/parseint.h"

namespace {

struct SituationHash {
    size_t operator()(const Situation &s) const
    {
        return hashvalues({s.waiting, s.pos, s.t, s.close, s.depth});
    }
};

struct Open {
    int level;
    int frame;          // the kept frame waiting for its expression
    Situation s;        // waiting still unnumbered
    size_t first;
    long epoch;         // matrix readings and readings from the start before it opened
};

long epoch = 0;
std::vector<LoggedOutcome> outcomes;
std::vector<Open> open;
ElementTable<Situation, KnownSearch, SituationHash> known;
const KnownSearch *stopped = nullptr;
int stoppedlevel = -1;

} // namespace

void search_begin()
{
    outcomes.clear();
    open.clear();
    known.renew();
    stopped = nullptr;
}

bool search_reached(int level, int frame, long pos, int t, int close, int depth)
{
    Situation s{-1, pos, t, close, depth};
    if (!known->empty()) {
        s.waiting = parse_waiting(frame);
        auto it = known->find(s);
        if (it != known->end()) {
            stopped = &it->second;
            stoppedlevel = level;
            return true;
        }
    }
    open.push_back({level, frame, s, outcomes.size(), epoch});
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
        Open &o = open.back();
        if (o.epoch == epoch && parser.toodeep < 0) {
            o.s.waiting = parse_waiting(o.frame);
            known->try_emplace(o.s, KnownSearch{o.first, outcomes.size(), from < o.level});
        }
        open.pop_back();
    }
}

void search_matrix() { ++epoch; }

void search_restart() { ++epoch; }

const LoggedOutcome &search_logged(size_t i) { return outcomes[i]; }
