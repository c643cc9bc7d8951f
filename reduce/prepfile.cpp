// The preprocessed-expression file: OS_send writes a descriptor graph, OS_receive reads one back.
// Both walk the graph with an explicit task stack, never by recursion, in the same depth-first
// order, so that a descriptor's table position is the same on both sides. The reader treats the
// file as hostile: it checks every position against the table's fill, every count against the
// heap, every class, type and instruction word against what the writer produces, and each
// descriptor's own consistency before the engine or a release may see it.
#include "reduce/prepfile.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>
#include "reduce/callouts.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/loadstore.h"
#include "reduce/words.h"

TransferFn write_n_ints = w_n_ints;
TransferFn read_n_ints = r_n_ints;

namespace {

constexpr const char *NO_SPACE_FOR_DATA = "ERROR : no space in heap for the data !";  // reader
constexpr uint32_t NEW_ITEM = 0xFFFFFFFFu;     // item word of a descriptor written here first
constexpr uint32_t STATICS = 9;                // table positions 0..8
constexpr uint32_t READER_TABLE = 500;         // the reader's first table size
constexpr uint32_t TABLE_LIMIT = 0xFFFF;       // a list's dim is 16 bits
// A pointer slot not read yet: a constant, which no release and no walk takes for a pointer.
constexpr uint32_t PENDING = 0x00000003;

struct TransferError {};  // the message is printed; the transfer answers -1

[[noreturn]] void transfer_error(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
    std::fflush(stdout);
    throw TransferError{};
}

// A descriptor (given by its header) whose words or content contradict each other.
[[noreturn]] void inconsistent(uint32_t header)
{
    transfer_error("ERROR : descriptor of class %d and type %d is inconsistent !",
                   static_cast<int8_t>((header >> 8) & 0xFF), static_cast<int8_t>(header & 0xFF));
}

// A compiled pattern vector that contradicts itself at word position.
[[noreturn]] void code_inconsistent(uint32_t position)
{
    transfer_error("ERROR : code-vector inconsistent at position %d !", position);
}

uint32_t *table_words(uint32_t table) { return heap_at(list_data(table)); }

// The positions of the descriptor operands of a compiled pattern vector (v, c words), after
// checking that its program is one the matching machine runs within the vector.
std::vector<std::pair<uint32_t, int>> code_operands(const uint32_t *v, uint32_t c)
{
    if (c < 6 || v[0] != c)
        code_inconsistent(0);
    // The patterns of a clause are as many as a when's arity can count.
    if (v[1] == 0 || v[1] > 0xFFFF)
        code_inconsistent(1);
    uint32_t m = v[4], k = v[2];
    if (m == 0 || m >= c || k != 5 + m || k >= c || v[k] != c - k - 1)
        code_inconsistent(2);
    uint32_t end = 5 + m;
    std::vector<char> boundary(end + 1, 0);
    std::vector<std::pair<uint32_t, uint32_t>> jumps;
    std::vector<std::pair<uint32_t, int>> operands;
    bool after_in_test = false;
    bool in_slice = false;  // a slice is opened and closed again before the next one opens
    uint32_t last = 5, p = 5;
    while (p < end) {
        PmInstr s = red_match.pm_instr(v[p]);
        if (!s.known)
            transfer_error("ERROR : unknown matchcode (%8.8x) at position %d !", v[p], p);
        if ((s.after_in_test && !after_in_test) || p + s.operands >= end ||
            (s.distance && (v[p + 2] == 0 || v[p + 2] > end)) || (s.slice != 0 && in_slice != (s.slice < 0)))
            code_inconsistent(p);
        if (s.slice != 0)
            in_slice = s.slice > 0;
        boundary[p] = 1;
        if (s.desc_class != 0)
            operands.push_back({p + 1, s.desc_class});
        if (s.fixed_jump != 0)
            jumps.push_back({p, p + s.fixed_jump});
        if (s.distance)
            jumps.push_back({p, p + v[p + 2]});
        after_in_test = s.is_in_test;
        last = p;
        p += 1u + s.operands;
    }
    if (p != end || !red_match.pm_instr(v[last]).is_end || in_slice)
        code_inconsistent(last);
    for (auto [from, to] : jumps)
        if (to >= end || !boundary[to])
            code_inconsistent(from);
    return operands;
}

// ---------------------------------------------------------------------------------------------
// The writer. Descriptors are numbered in the order their items are written; content is written
// straight from the heap, which does not move: nothing is allocated once the table exists.
// ---------------------------------------------------------------------------------------------

struct WriteTask {
    enum Kind { Item, Words, Inline } kind;
    uint32_t a = 0;        // Item: the word; Words: heap offset of the first word
    uint32_t n = 0;        // Words: count
    uint32_t inline_word = 0;  // Inline: the word (n = 1), or the first of four, the others 0
};

// Words go to and come from the file through a buffer of this many words, so that a graph of
// many small descriptors costs a few system calls, not several per descriptor.
constexpr uint32_t BUFFER_WORDS = 4096;

struct Writer {
    int fd = -1;
    std::vector<uint32_t> out;                         // words not yet written
    uint32_t table = 0;
    uint32_t fill = 0;
    uint32_t size = 0;
    std::unordered_map<uint32_t, uint32_t> position;  // descriptor -> table position
    std::vector<WriteTask> tasks;                      // a stack: the last task runs first
};

void flush(Writer &w)
{
    if (w.out.empty())
        return;
    int n = static_cast<int>(w.out.size());
    int done = write_n_ints(w.fd, w.out.data(), n);
    if (done != n)
        transfer_error("ERROR : wrote only %d of %d ints of data !", done, n);
    w.out.clear();
}

void put_words(Writer &w, const uint32_t *words, uint32_t n)
{
    w.out.insert(w.out.end(), words, words + n);
    if (w.out.size() >= BUFFER_WORDS)
        flush(w);
}

void put_word(Writer &w, uint32_t word) { put_words(w, &word, 1); }

// The content of one descriptor, in file order; pushed reversed so that it runs in order.
struct Content {
    std::vector<WriteTask> list;
    void words(uint32_t data, uint32_t n) { list.push_back({WriteTask::Words, data, n}); }
    void item(uint32_t word) { list.push_back({WriteTask::Item, word}); }
    void inline4(uint32_t first) { list.push_back({WriteTask::Inline, 0, 0, first}); }
    // The pointer words among n words at data.
    void pointers(uint32_t data, uint32_t n, uint32_t from = 0)
    {
        for (uint32_t i = from; i < n; ++i)
            if (rw_desc(heap_at(data)[i]))
                item(heap_at(data)[i]);
    }
    // A counted vector [c, w1 .. wc]; names_to > 0 limits the items to words 2..names_to.
    void counted(uint32_t vec, uint32_t header, uint32_t names_to = 0)
    {
        if (vec == 0)
            return;
        uint32_t c = heap_at(vec)[0];
        if (c + 1 > heap_capacity(vec))
            inconsistent(header);
        words(vec, c + 1);
        if (names_to > 0)
            pointers(vec, std::min(names_to, c) + 1, 2);
        else
            pointers(vec, c + 1, 1);
    }
    void code(uint32_t vec, uint32_t header)
    {
        uint32_t c = heap_at(vec)[0];
        if (c == 0 || c > heap_capacity(vec))
            inconsistent(header);
        single(c);
        words(vec, c);
        auto operands = code_operands(heap_at(vec), c);
        if (heap_at(vec)[3] != 0)
            item(heap_at(vec)[3]);
        for (auto [pos, cls] : operands) {
            uint32_t d = heap_at(vec)[pos];
            if (is_mvt_class(cls) && rw_desc(d) && !red_match.pm_mvt_type_known(desc_type(d)))
                transfer_error("unknown mvt - type");
            item(d);
        }
        pointers(vec, c, heap_at(vec)[2] + 1);
    }
    // One word written as it stands (the count in front of a code vector).
    void single(uint32_t word) { list.push_back({WriteTask::Inline, 0, 1, word}); }
};

// The content of a descriptor of the expression class, by its type.
void send_expression_content(uint32_t d, Content &c)
{
    const Descriptor &x = desc_at(d);
    switch (desc_type(d)) {
    case TY_SUB:
        c.counted(x.w2, x.header, sub_nargs(d) + 1);
        c.counted(x.w3, x.header);
        break;
    case TY_COND:
    case TY_LREC:
        c.counted(x.w2, x.header);
        c.counted(x.w3, x.header);
        break;
    case TY_EXPR:
    case TY_NAME:
    case TY_SWITCH:
    case TY_FNAME:
        c.counted(x.w3, x.header);
        break;
    case TY_MATCH:
        if (x.w1 != 0)
            c.code(x.w1, x.header);
        c.counted(x.w2, x.header);
        c.counted(x.w3, x.header);
        break;
    case TY_NOMAT:
        c.counted(x.w1, x.header);
        c.item(x.w3);
        break;
    case TY_LREC_IND:
        c.item(x.w2);
        c.item(x.w3);
        break;
    case TY_CLOS:
        c.counted(x.w2, x.header);
        c.item(x.w3);
        break;
    case TY_PCLOS:
        c.counted(x.w3, x.header);
        break;
    default:
        break;
    }
}

// The tasks that write the content of d after its four words: its blocks and the items they
// and its fields refer to, in the order the reader reads them.
void send_content(uint32_t d, Content &c)
{
    const Descriptor &x = desc_at(d);
    int cls = desc_class(d);
    int ty = desc_type(d);
    switch (cls) {
    case C_SCALAR:
        break;
    case C_DIGIT:
        if (x.w3 != 0)
            c.words(x.w3, dig_n(d));
        break;
    case C_LIST:
        if (x.w2 != 0) {
            c.inline4(list_offset(d));
            c.item(x.w2);
        } else if (x.w3 != 0) {
            c.words(x.w3, list_dim(d));
            c.pointers(x.w3, list_dim(d));
        }
        break;
    case C_MATRIX:
    case C_VECTOR:
    case C_TVECTOR:
        if (x.w2 != 0) {
            c.inline4(0);
            c.item(x.w2);
        } else if (x.w3 != 0) {
            uint32_t n = mvt_rows(d) * mvt_cols(d);
            c.words(x.w3, ty == TY_REAL ? 2 * n : n);
            if (owns_elements(ty))
                c.pointers(x.w3, n);
        }
        break;
    case C_EXPRESSION:
        send_expression_content(d, c);
        break;
    case C_VARIABLE:
        if (ty == TY_VAR)
            c.item(x.w3);
        break;
    default:
        transfer_error("ERROR : descriptor %08x has unknown class %d !", d, cls);
    }
}

void send_item(Writer &w, uint32_t d)
{
    if (!rw_desc(d) || d < red.heap.StHeapD || d > red.heap.EnHeapD || ref_count(d) == 0)
        transfer_error("ERROR : descriptor %08x has unknown class %d !", d, 0);
    auto found = w.position.find(d);
    if (found != w.position.end()) {
        put_word(w, found->second);
        return;
    }
    if (w.fill >= w.size)
        transfer_error("ERROR : can't allocate heapspace for %d elements !", static_cast<int>(w.fill + 1));
    table_words(w.table)[w.fill] = d;
    w.position[d] = w.fill++;
    put_word(w, NEW_ITEM);
    const Descriptor &x = desc_at(d);
    uint32_t four[4] = {x.header, x.w1, x.w2, x.w3};
    put_words(w, four, 4);
    Content c;
    send_content(d, c);
    for (auto it = c.list.rbegin(); it != c.list.rend(); ++it)
        w.tasks.push_back(*it);
}

void run_writer(Writer &w)
{
    while (!w.tasks.empty()) {
        WriteTask t = w.tasks.back();
        w.tasks.pop_back();
        switch (t.kind) {
        case WriteTask::Item:
            send_item(w, t.a);
            break;
        case WriteTask::Words:
            put_words(w, heap_at(t.a), t.n);
            break;
        case WriteTask::Inline: {
            if (t.n == 1) {
                put_word(w, t.inline_word);
                break;
            }
            uint32_t four[4] = {t.inline_word, 0, 0, 0};
            put_words(w, four, 4);
            break;
        }
        }
    }
}

// The nine static descriptors in their table order.
void enter_statics(uint32_t table)
{
    const uint32_t statics[STATICS] = {red.heap.dig0, red.heap.dig1, red.heap.nil, red.heap.nilstring, red.heap.nilmat, red.heap.nilvect, red.heap.niltvect, red.heap.digPI, red.heap.digRG};
    for (uint32_t i = 0; i < STATICS; ++i)
        table_words(table)[i] = statics[i];
}

// Moves n words with read or write until all are moved or the file ends or fails; answers the
// whole words moved.
template <typename Transfer>
int move_words(Transfer transfer, int fd, uint32_t *words, int n)
{
    size_t want = static_cast<size_t>(n) * 4, done = 0;
    auto *bytes = reinterpret_cast<unsigned char *>(words);
    while (done < want) {
        ssize_t k = transfer(fd, bytes + done, want - done);
        if (k <= 0)
            break;
        done += static_cast<size_t>(k);
    }
    return static_cast<int>(done / 4);
}

} // namespace

int w_n_ints(int fd, uint32_t *words, int n) { return move_words(::write, fd, words, n); }

int r_n_ints(int fd, uint32_t *words, int n) { return move_words(::read, fd, words, n); }

uint32_t OS_create_list(uint32_t n)
{
    uint32_t d = new_desc_with(make_header(1, C_LIST, TY_NIL));
    if (d == 0) {
        std::printf("ERROR : can't allocate list-descriptor !\n");
        std::fflush(stdout);
        return 0;
    }
    if (n > TABLE_LIMIT || !newheap(n, &list_data(d))) {
        std::printf("ERROR : can't allocate heapspace for %d elements !\n", static_cast<int>(n));
        std::fflush(stdout);
        list_data(d) = 0;
        ref_release(d);
        return 0;
    }
    for (uint32_t i = 0; i < n; ++i)
        table_words(d)[i] = 0;
    desc_at(d).w1 = pack16(0, n);
    return d;
}

void release_list(uint32_t list)
{
    if (list == 0)
        return;
    freeheap(list_data(list));
    list_data(list) = 0;
    ref_release(list);
}

int OS_send(int fd, uint32_t expr)
{
    Writer w;
    w.fd = fd;
    w.size = std::min<uint32_t>(inq_desmax() + STATICS, TABLE_LIMIT);
    w.table = OS_create_list(w.size);
    if (w.table == 0)
        return -1;
    enter_statics(w.table);
    for (uint32_t i = 0; i < STATICS; ++i)
        if (table_words(w.table)[i] != 0)
            w.position.emplace(table_words(w.table)[i], i);
    w.fill = STATICS;
    int answer = 1;
    try {
        put_word(w, 0);
        w.tasks.push_back({WriteTask::Item, expr});
        run_writer(w);
        flush(w);
    } catch (const TransferError &) {
        answer = -1;
    }
    release_list(w.table);
    return answer;
}

namespace {

// ---------------------------------------------------------------------------------------------
// The reader. Every descriptor in the table holds one reference of the table's, given up at the
// end; every slot a descriptor is read into holds one more. A slot waits as PENDING until its
// item is read, so a release after a failure finds only whole references.
// ---------------------------------------------------------------------------------------------

enum class Slot : uint8_t {
    Root,     // the graph's root
    Field,    // word `field` of `owner`
    Element,  // element `index` of the block in word `field` of `owner`
    Operand,  // a descriptor operand of a code vector: kept alive by the pattern expression
    Held      // held by the reader until the owner's check (the parent of a shared vector)
};

struct ReadTask {
    enum Kind { Item, Counted, Code, Check, Mark, Done } kind;
    Slot slot = Slot::Root;
    uint32_t owner = 0;
    uint8_t field = 0;
    uint32_t index = 0;     // Element: the element; Operand: position; Counted: 1 = expression
    int want = 0;           // Operand: the class; Counted: names up to this index
    uint32_t range = 0;     // Operand, Mark: index into Reader::ranges
};

struct Reader {
    int fd = -1;
    std::vector<uint32_t> in = std::vector<uint32_t>(BUFFER_WORDS);  // words read ahead
    uint32_t in_next = 0, in_fill = 0;                  // the next of them, and their count
    uint32_t flag = 0;
    uint32_t table = 0;
    uint32_t fill = 0;
    uint32_t root = 0;
    uint32_t word_limit = 0;                            // words the heap can ever hold
    std::vector<uint32_t> held;                         // parents waiting for their check
    std::vector<std::pair<uint32_t, uint32_t>> ranges;  // table positions of pattern expressions
    std::vector<ReadTask> tasks;
    // A descriptor whose content is still being read lies on the path from the root to the item
    // being read; a reference to it closes a cycle. Only a cycle through a link that no release
    // follows (a recursive group's) is sound: any other would never be freed, or would loop.
    std::vector<uint32_t> open_at;  // by table position: links of that kind above it, or DONE
    uint32_t group_links = 0;       // such links on the current path
    std::vector<char> otherwise;    // by table position: a MATCH without a pattern
};

constexpr uint32_t DONE = 0xFFFFFFFFu;

uint32_t &field_of(uint32_t d, uint8_t field)
{
    Descriptor &x = desc_at(d);
    return field == 1 ? x.w1 : field == 2 ? x.w2 : x.w3;
}

// n words of the file, through the read-ahead buffer; the end of the file before the last of
// them ends the transfer.
void take_words(Reader &r, uint32_t *words, uint32_t n)
{
    uint32_t got = 0;
    while (got < n) {
        if (r.in_next == r.in_fill) {
            int k = read_n_ints(r.fd, r.in.data(), static_cast<int>(r.in.size()));
            if (k <= 0)
                transfer_error("ERROR : read only %d of %d ints of data !", static_cast<int>(got),
                               static_cast<int>(n));
            r.in_next = 0;
            r.in_fill = static_cast<uint32_t>(k);
        }
        uint32_t k = std::min(n - got, r.in_fill - r.in_next);
        std::copy_n(r.in.data() + r.in_next, k, words + got);
        r.in_next += k;
        got += k;
    }
}

void get_words(Reader &r, uint32_t *words, uint32_t n)
{
    if (n == 0)
        return;
    if (r.flag != 0) {
        uint32_t block[2];
        take_words(r, block, 2);
    }
    take_words(r, words, n);
}

uint32_t get_word(Reader &r)
{
    uint32_t w;
    get_words(r, &w, 1);
    return w;
}

// Words read from the file before anything of them reaches the heap, after checking that n is
// a count the heap could ever hold.
std::vector<uint32_t> read_buffer(Reader &r, uint32_t n, const char *message)
{
    if (n >= r.word_limit)
        transfer_error("%s", message);
    std::vector<uint32_t> buffer(n);
    get_words(r, buffer.data(), n);
    return buffer;
}

// Puts the checked words into a new heap block for word `field` of d, zeroed beyond them.
void store_block(uint32_t d, uint8_t field, const std::vector<uint32_t> &words, const char *message)
{
    if (!newheap(static_cast<uint32_t>(words.size()), &field_of(d, field)))
        transfer_error("%s", message);
    uint32_t data = field_of(d, field);
    uint32_t *v = heap_at(data);
    for (uint32_t i = 0; i < heap_capacity(data); ++i)
        v[i] = i < words.size() ? words[i] : 0;
}

void append(Reader &r, uint32_t d)
{
    uint32_t size = list_dim(r.table);
    if (r.fill >= size) {
        uint32_t bigger = OS_create_list(size + size / 2);
        if (bigger == 0)
            throw TransferError{};
        for (uint32_t i = 0; i < r.fill; ++i)
            table_words(bigger)[i] = table_words(r.table)[i];
        release_list(r.table);
        r.table = bigger;
    }
    table_words(r.table)[r.fill++] = d;
}

// A MATCH without a pattern is the otherwise clause of a case and stands nowhere but in the
// last clause place of a case's vector; anywhere else the matching machine would run it.
bool otherwise_place(const ReadTask &t)
{
    return t.slot == Slot::Element && t.field == 3 && desc_class(t.owner) == C_EXPRESSION &&
           desc_type(t.owner) == TY_SWITCH && t.index == sw_nclauses(t.owner);
}

// A link of a recursive group: an LREC_IND's LREC and body, the elements of an LREC's vectors.
bool group_link(const ReadTask &t)
{
    if (t.slot != Slot::Field && t.slot != Slot::Element)
        return false;
    int ty = desc_type(t.owner);
    return desc_class(t.owner) == C_EXPRESSION && (ty == TY_LREC_IND || ty == TY_LREC);
}

bool is(uint32_t w, int cls, int type) { return rw_desc(w) && desc_class(w) == cls && desc_type(w) == type; }

bool known_type(int cls, int ty)
{
    switch (cls) {
    case C_SCALAR:
        return ty == TY_INTEGER || ty == TY_REAL;
    case C_DIGIT:
        return ty == TY_DIGIT;
    case C_LIST:
        return ty == TY_UNDEF || ty == TY_NIL || ty == TY_STRING;
    case C_MATRIX:
    case C_VECTOR:
    case C_TVECTOR:
        return red_match.pm_mvt_type_known(ty);
    case C_EXPRESSION:
        switch (ty) {
        case TY_SUB: case TY_COND: case TY_EXPR: case TY_NAME: case TY_SWITCH: case TY_MATCH:
        case TY_NOMAT: case TY_LREC: case TY_LREC_IND: case TY_FNAME: case TY_CLOS: case TY_PCLOS:
            return true;
        default:
            return false;
        }
    case C_VARIABLE:
        return ty == TY_VAR;
    default:
        return false;
    }
}

ReadTask item_task(Slot slot, uint32_t owner, uint8_t field, uint32_t index = 0)
{
    ReadTask t{ReadTask::Item, slot, owner, field, index};
    return t;
}

ReadTask counted_task(uint32_t owner, uint8_t field, bool expression, int names_to = 0)
{
    ReadTask t{ReadTask::Counted, Slot::Root, owner, field, expression ? 1u : 0u, names_to};
    return t;
}

// Puts the tasks of one descriptor's content on the stack so that they run in the given order.
void push_in_order(Reader &r, std::initializer_list<ReadTask> tasks)
{
    for (auto it = std::rbegin(tasks); it != std::rend(tasks); ++it)
        r.tasks.push_back(*it);
}

// The pointer words among words [from, to) of the buffer become PENDING, each with the task that
// reads its item into element i of the block that word `field` of d will hold; all_pointers:
// every one of them must be a pointer.
std::vector<ReadTask> pointer_slots(uint32_t d, uint8_t field, std::vector<uint32_t> &words, uint32_t from,
                                    uint32_t to, bool all_pointers)
{
    std::vector<ReadTask> slots;
    for (uint32_t i = from; i < to; ++i) {
        if (rw_desc(words[i])) {
            words[i] = PENDING;
            slots.push_back(item_task(Slot::Element, d, field, i));
        } else if (all_pointers) {
            inconsistent(desc_at(d).header);
        }
    }
    return slots;
}

void push_slots(Reader &r, const std::vector<ReadTask> &slots)
{
    for (auto it = slots.rbegin(); it != slots.rend(); ++it)
        r.tasks.push_back(*it);
}

// The markers that only the passes push on their stacks never stand in a stored expression.
bool marker(uint32_t w)
{
    if (rw_return(w))
        return true;
    if (!rw_constructor(w))
        return false;
    uint32_t code = con_code(w);
    return code == PM_MATCH_MARK || code == PM_LIST_MARK || code == PM_NOMAT_MARK || (w & 0xFF) == SUBMARK ||
           (w & 0xFF) == LREC_BODIES_MARK;
}

// A word that stands for one whole value when pushed alone: no constructor with subexpressions
// and no character that another one continues.
bool single_word(uint32_t w)
{
    return w != 0 && !(rw_constructor(w) && con_arity(w) > 0) && !(rw_char(w) && rw_char_more(w)) && !marker(w);
}

// A list's element vector, or the elements of a matrix, vector or tvector, read with the header.
void read_elements(Reader &r, uint32_t d, uint32_t n, uint32_t words, const char *message, bool pointers,
                   bool all_pointers)
{
    std::vector<uint32_t> buffer = read_buffer(r, words, message);
    std::vector<ReadTask> slots;
    if (pointers) {
        for (uint32_t i = 0; i < n; ++i)
            if (!single_word(buffer[i]))
                inconsistent(desc_at(d).header);
        slots = pointer_slots(d, 3, buffer, 0, n, all_pointers);
    }
    store_block(d, 3, buffer, message);
    push_slots(r, slots);
}

// A digit number: its header words and its digits, which must be of the unit's radix and
// normalised as every number is made (no zero digit at either end but zero's one): arithmetic
// on others runs past its numbers.
void read_digit(Reader &r, uint32_t d, const Descriptor &x)
{
    Descriptor &y = desc_at(d);
    uint32_t n = lo16(x.w1);
    if (n == 0 || x.w3 == 0)
        inconsistent(x.header);
    y.w1 = x.w1;
    y.w2 = x.w2;
    read_elements(r, d, n, n, NO_SPACE_FOR_DATA, false, false);
    const uint32_t *digits = heap_at(dig_data(d));
    if (std::any_of(digits, digits + n, [](uint32_t digit) { return digit >= static_cast<uint32_t>(red.kept.base); }) ||
        (n > 1 && (digits[0] == 0 || digits[n - 1] == 0)))
        inconsistent(x.header);
}

// A list: its own element vector, or the parent whose vector it shares (read and checked first).
void read_list(Reader &r, uint32_t d, const Descriptor &x, const ReadTask &check)
{
    Descriptor &y = desc_at(d);
    uint32_t dim = lo16(x.w1);
    if (x.w2 != 0) {
        uint32_t four[4];
        get_words(r, four, 4);
        if (four[0] != hi16(x.w1) || four[1] != 0 || four[2] != 0 || four[3] != 0)
            inconsistent(x.header);
        y.w1 = x.w1;
        push_in_order(r, {item_task(Slot::Held, d, 2), check});
        return;
    }
    if ((x.w3 == 0) != (dim == 0))
        inconsistent(x.header);
    y.w1 = x.w1;
    if (dim > 0)
        read_elements(r, d, dim, dim, "ERROR : no space in heap for the list !", true, false);
}

// A matrix, vector or tvector: its elements, or the parent whose elements it shares.
void read_mvt(Reader &r, uint32_t d, const Descriptor &x, const ReadTask &check)
{
    int cls = desc_class(d), ty = desc_type(d);
    Descriptor &y = desc_at(d);
    uint32_t rows = hi16(x.w1), cols = lo16(x.w1), n = rows * cols;
    if (n >= r.word_limit / 2)
        transfer_error(NO_SPACE_FOR_DATA);
    if ((cls == C_VECTOR && n != 0 && rows != 1) || (cls == C_TVECTOR && n != 0 && cols != 1) ||
        (ty == TY_NIL && (n != 0 || x.w2 != 0)))
        inconsistent(x.header);
    y.w1 = x.w1;
    if (x.w2 != 0) {
        uint32_t four[4];
        get_words(r, four, 4);
        if (four[0] != 0 || four[1] != 0 || four[2] != 0 || four[3] != 0)
            inconsistent(x.header);
        push_in_order(r, {item_task(Slot::Held, d, 2), check});
        return;
    }
    if ((x.w3 == 0) != (n == 0))
        inconsistent(x.header);
    if (n > 0) {
        r.tasks.push_back(check);
        read_elements(r, d, n, ty == TY_REAL ? 2 * n : n, NO_SPACE_FOR_DATA,
                      owns_elements(ty), true);
    }
}

// A descriptor of the expression class: the words that are no heap field are taken as they are,
// the others are read as the tasks its type asks for.
void read_expression_content(Reader &r, uint32_t d, const Descriptor &x, const ReadTask &check)
{
    int ty = desc_type(d);
    Descriptor &y = desc_at(d);
    auto present = [](uint32_t w) { return w != 0; };
    switch (ty) {
    case TY_SUB:
        y.w1 = x.w1;
        if (present(x.w2) && present(x.w3))
            push_in_order(r, {counted_task(d, 2, false, static_cast<int>(sub_nargs(d) + 1)), counted_task(d, 3, true), check});
        else if (present(x.w2))
            push_in_order(r, {counted_task(d, 2, false, static_cast<int>(sub_nargs(d) + 1)), check});
        else
            inconsistent(x.header);
        return;
    case TY_COND:
        y.w1 = x.w1;
        if (!present(x.w2) || !present(x.w3))
            inconsistent(x.header);
        push_in_order(r, {counted_task(d, 2, true), counted_task(d, 3, true), check});
        return;
    case TY_EXPR:
    case TY_NAME:
    case TY_FNAME:
    case TY_SWITCH:
        if (!present(x.w3))
            inconsistent(x.header);
        y.w1 = x.w1;
        y.w2 = x.w2;
        if (ty == TY_SWITCH && (!rw_constructor(x.w1) || !rw_case_family(x.w1) || hi16(x.w2) == 0))
            inconsistent(x.header);
        push_in_order(r, {counted_task(d, 3, ty == TY_EXPR), check});
        return;
    case TY_MATCH: {
        std::vector<ReadTask> parts;
        if (present(x.w1))
            parts.push_back({ReadTask::Code, Slot::Root, d, 1});
        if (present(x.w2))
            parts.push_back(counted_task(d, 2, true));
        if (present(x.w3))
            parts.push_back(counted_task(d, 3, true));
        parts.push_back(check);
        push_slots(r, parts);
        return;
    }
    case TY_NOMAT:
        y.w2 = x.w2;
        if (!present(x.w1))
            inconsistent(x.header);
        push_in_order(r, {counted_task(d, 1, false), item_task(Slot::Field, d, 3), check});
        return;
    case TY_LREC:
        y.w1 = x.w1;
        if (!present(x.w2) || !present(x.w3))
            inconsistent(x.header);
        // Like every group the preprocessor makes, the LREC keeps one reference of its own for
        // as long as the heap lives: its functions refer to it without owning it.
        ref_inc(d);
        push_in_order(r, {counted_task(d, 2, false), counted_task(d, 3, false), check});
        return;
    case TY_LREC_IND:
        y.w1 = x.w1;
        push_in_order(r, {item_task(Slot::Field, d, 2), item_task(Slot::Field, d, 3), check});
        return;
    case TY_CLOS:
        y.w1 = x.w1;
        if (!present(x.w2))
            inconsistent(x.header);
        push_in_order(r, {counted_task(d, 2, false), item_task(Slot::Field, d, 3), check});
        return;
    case TY_PCLOS:
        y.w1 = x.w1;
        y.w2 = x.w2;
        if (!present(x.w3))
            inconsistent(x.header);
        push_in_order(r, {counted_task(d, 3, false), check});
        return;
    default:
        inconsistent(x.header);
    }
}

// The content of a new descriptor whose four words the file gave as x.
void read_content(Reader &r, uint32_t d, const Descriptor &x)
{
    Descriptor &y = desc_at(d);
    ReadTask check{ReadTask::Check, Slot::Root, d};
    switch (desc_class(d)) {
    case C_SCALAR:
        y.w1 = x.w1;
        y.w2 = x.w2;
        return;
    case C_DIGIT:
        read_digit(r, d, x);
        return;
    case C_LIST:
        read_list(r, d, x, check);
        return;
    case C_MATRIX:
    case C_VECTOR:
    case C_TVECTOR:
        read_mvt(r, d, x, check);
        return;
    case C_VARIABLE:
        y.w2 = x.w2;
        push_in_order(r, {item_task(Slot::Field, d, 3), check});
        return;
    default:
        read_expression_content(r, d, x, check);
    }
}

// A name's characters: one atom of letters of at most NAME_LIMIT characters, an FNAME's first
// one the at-sign.
void check_name(uint32_t d, const std::vector<uint32_t> &v)
{
    uint32_t n = v[0];
    if (n == 0 || n > static_cast<uint32_t>(NAME_LIMIT))
        inconsistent(desc_at(d).header);
    for (uint32_t i = 1; i <= n; ++i)
        if (!rw_char(v[i]) || (v[i] & 0x12) != 0 || rw_char_more(v[i]) != (i < n))
            inconsistent(desc_at(d).header);
    if ((rw_char_code(v[1]) == 0x40) != (desc_type(d) == TY_FNAME))
        inconsistent(desc_at(d).header);
}

// The operands that the engine takes off E as single words are single words: the values of a
// SNAP or CONDSNAP (all but its last operand), the descriptor of an LREC and a comment.
bool engine_operands(const std::vector<uint32_t> &v)
{
    for (size_t i = 1; i < v.size(); ++i) {
        uint32_t w = v[i];
        if (!rw_constructor(w))
            continue;
        uint32_t code = con_code(w), k = con_arity(w);
        size_t singles = code == SNAP || code == CONDSNAP ? k - std::min(k, 1u)
                         : (code == LREC || code == COMMENT) && k > 0 ? 1 : 0;
        for (size_t j = i + 1; j <= i + singles; ++j)
            if (j >= v.size() || !single_word(v[j]))
                return false;
    }
    return true;
}

// The conditional a CONDSNAP in the expression vector v chooses a branch of: the operand after
// its values, each one word.
bool condsnaps_sound(const uint32_t *v)
{
    for (uint32_t i = 1; i <= v[0]; ++i)
        if (rw_constructor(v[i]) && con_code(v[i]) == CONDSNAP &&
            (con_arity(v[i]) == 0 || i + con_arity(v[i]) > v[0] ||
             !is(v[i + con_arity(v[i])], C_EXPRESSION, TY_COND)))
            return false;
    return true;
}

// An expression vector holds exactly one expression in prefix order (its first word on top of E
// when loaded): every constructor is followed by as many expressions as its arity says, an atom
// of characters ends with its last character, and no word is 0.
bool whole_expression(const std::vector<uint32_t> &v)
{
    uint64_t open = 1;
    bool in_atom = false;
    for (size_t i = 1; i < v.size(); ++i) {
        uint32_t w = v[i];
        if (w == 0 || open == 0 || (in_atom && !rw_char(w)) || marker(w))
            return false;
        in_atom = rw_char(w) && rw_char_more(w);
        if (in_atom)
            continue;
        --open;
        if (rw_constructor(w))
            open += con_arity(w);
    }
    return open == 0 && !in_atom && engine_operands(v);
}

void read_counted(Reader &r, const ReadTask &t)
{
    const char *message = "ERROR : no space in heap for the heap-elements !";
    uint32_t c = get_word(r);
    if (c >= r.word_limit)
        transfer_error("%s", message);
    std::vector<uint32_t> v(c + 1);
    v[0] = c;
    get_words(r, v.data() + 1, c);
    uint32_t header = desc_at(t.owner).header;
    if (t.index == 1 && !whole_expression(v))
        inconsistent(header);
    int ty = desc_type(t.owner);
    // A case's vector: [count, clauses 1..n, the recursive case's name, the abstraction the case
    // was merged with or 0]. Its release counts on that layout, so it is checked before it is
    // stored, like every count a release reads.
    uint32_t extra = con_code(sw_constructor(t.owner)) == CASEREC ? 3u : 2u;
    if (ty == TY_SWITCH && c < sw_nclauses(t.owner) + extra)
        inconsistent(header);
    std::vector<ReadTask> slots;
    if (ty == TY_NAME || ty == TY_FNAME) {
        check_name(t.owner, v);
    } else if (t.want > 0) {  // a SUB's names vector: only the names are descriptors
        // [count, nest, names 2..nargs+1, and from nest on the arities of the abstractions
        // merged into this one, which share out its names]
        uint32_t last = static_cast<uint32_t>(t.want);
        uint32_t nest = c >= 1 ? v[1] : 0;
        if (c < last || (nest != 0 && (nest <= last || nest > c)))
            inconsistent(header);
        if (nest != 0) {
            uint64_t shared_out = 0;
            for (uint32_t i = nest; i <= c; ++i) {
                if (v[i] == 0)
                    inconsistent(header);
                shared_out += v[i];
            }
            if (shared_out != last - 1)
                inconsistent(header);
        }
        slots = pointer_slots(t.owner, t.field, v, 2, last + 1, true);
    } else {
        slots = pointer_slots(t.owner, t.field, v, 1, c + 1, false);
    }
    store_block(t.owner, t.field, v, message);
    push_slots(r, slots);
}

void read_code(Reader &r, const ReadTask &t)
{
    const char *message = "ERROR : no space in heap for the code-vector !";
    uint32_t c = get_word(r);
    if (c < 6)
        code_inconsistent(0);
    std::vector<uint32_t> v = read_buffer(r, c, message);
    auto operands = code_operands(v.data(), c);
    uint32_t header = desc_at(t.owner).header;
    if (!rw_desc(v[3]))
        inconsistent(header);
    v[3] = PENDING;
    uint32_t range = static_cast<uint32_t>(r.ranges.size());
    r.ranges.push_back({r.fill, r.fill});
    std::vector<ReadTask> order;
    order.push_back(item_task(Slot::Element, t.owner, 1, 3));
    order.push_back({ReadTask::Mark, Slot::Root, 0, 0, 0, 0, range});
    for (auto [pos, cls] : operands) {
        if (!rw_desc(v[pos]))
            inconsistent(header);
        v[pos] = PENDING;
        order.push_back({ReadTask::Item, Slot::Operand, t.owner, 1, pos, cls, range});
    }
    for (uint32_t i = v[2] + 1; i < c; ++i) {
        if (!rw_desc(v[i]))
            inconsistent(header);
        v[i] = PENDING;
        order.push_back(item_task(Slot::Element, t.owner, 1, i));
    }
    store_block(t.owner, 1, v, message);
    push_slots(r, order);
}

// The elements a matrix, vector or tvector owns are of the class its type says.
bool elements_sound(uint32_t d)
{
    const Descriptor &x = desc_at(d);
    int ty = desc_type(d);
    if (x.w3 == 0 || !owns_elements(ty) || !is_mvt_class(desc_class(d)))
        return true;
    int want = ty == TY_STRING ? C_LIST : ty == TY_DIGIT ? C_DIGIT : C_MATRIX;
    for (uint32_t i = 0; i < mvt_rows(d) * mvt_cols(d); ++i)
        if (!rw_desc(heap_at(x.w3)[i]) || desc_class(heap_at(x.w3)[i]) != want)
            return false;
    return true;
}

// A structure that shares the vector of the parent the reader holds for it takes the parent
// over and points into its vector.
void share_parent(Reader &r, uint32_t d)
{
    Descriptor &x = desc_at(d);
    int cls = desc_class(d);
    if (r.held.empty() || x.w2 != 0 || x.w3 != 0)
        return;
    uint32_t parent = r.held.back();
    r.held.pop_back();
    x.w2 = parent;  // owned from here on, whatever the check finds
    bool sound = desc_class(parent) == cls && desc_type(parent) == desc_type(d) &&
                 desc_at(parent).w2 == 0 && desc_at(parent).w3 != 0;
    if (cls == C_LIST)
        sound = sound && list_offset(d) + list_dim(d) <= list_dim(parent);
    else
        sound = sound && desc_at(parent).w1 == x.w1;
    if (!sound) {
        x.w2 = 0;
        ref_release(parent);
        inconsistent(x.header);
    }
    x.w3 = desc_at(parent).w3 + (cls == C_LIST ? 4 * list_offset(d) : 0);
    ++red.heap.idcnt;
}

// A case: its clauses are MATCHes (the last place empty without an otherwise clause), a
// recursive one names itself, and the otherwise function is an abstraction or nothing.
bool switch_sound(uint32_t d)
{
    const Descriptor &x = desc_at(d);
    const uint32_t *v = heap_at(x.w3);
    uint32_t n = sw_nclauses(d);
    bool recursive = con_code(x.w1) == CASEREC;
    if ((recursive && !rw_desc(v[n + 1])) || !(v[v[0] - 1] == 0 || is(v[v[0] - 1], C_EXPRESSION, TY_SUB)))
        return false;
    for (uint32_t i = 1; i <= n; ++i)
        if (!is(v[i], C_EXPRESSION, TY_MATCH) && !(i == n && v[i] == 0))
            return false;
    return true;
}

// A clause: every clause, the otherwise clause too, has a body; its code vector holds the
// pattern expression and the names it binds.
bool match_sound(uint32_t d)
{
    const Descriptor &x = desc_at(d);
    if (x.w3 == 0)
        return false;
    if (x.w1 == 0)
        return true;
    const uint32_t *v = heap_at(x.w1);
    if (!is(v[3], C_EXPRESSION, TY_EXPR))
        return false;
    for (uint32_t i = v[2] + 1; i < v[0]; ++i)
        if (!is(v[i], C_EXPRESSION, TY_NAME))
            return false;
    return true;
}

// A lone when's NOMAT (clause index 65535 or 65534) keeps [2, guard, argument], a case's
// [3, guard, body, argument] with the index of a clause of its case.
bool nomat_sound(uint32_t d)
{
    const Descriptor &x = desc_at(d);
    const uint32_t *v = heap_at(x.w1);
    uint32_t index = hi16(x.w2), kind = lo16(x.w2);
    bool lone = index >= 65534;
    bool sound = kind >= 1 && kind <= 4 && v[0] == (index == 65535 ? 2u : 3u) &&
                 (lone ? is(x.w3, C_EXPRESSION, TY_MATCH)
                       : is(x.w3, C_EXPRESSION, TY_SWITCH) && index <= sw_nclauses(x.w3));
    for (uint32_t i = 1; sound && i <= v[0]; ++i)
        sound = v[i] == 0 || rw_desc(v[i]);
    return sound && single_word(v[v[0]]);
}

// The words of the vector v from index first to its last (v[0]) stand for one value each.
bool single_words_from(const uint32_t *v, uint32_t first)
{
    return std::all_of(v + first, v + v[0] + 1, single_word);
}

// A closure is over a function the engine closes over: an abstraction, a conditional, or a case.
bool closure_sound(uint32_t d)
{
    const Descriptor &x = desc_at(d);
    const uint32_t *v = heap_at(x.w2);
    if (v[0] < clos_missing(d) + clos_ntilde(d) ||
        !(is(x.w3, C_EXPRESSION, TY_SUB) || is(x.w3, C_EXPRESSION, TY_COND) || is(x.w3, C_EXPRESSION, TY_NOMAT) ||
          is(x.w3, C_EXPRESSION, TY_SWITCH) || is(x.w3, C_EXPRESSION, TY_MATCH)))
        return false;
    return single_words_from(v, clos_missing(d) + 1);
}

// A primitive closure holds its function word and the arguments it has.
bool pclos_sound(uint32_t d)
{
    const Descriptor &x = desc_at(d);
    const uint32_t *v = heap_at(x.w3);
    if (v[0] == 0 || !rw_func(v[1]) || rw_func_arity(v[1]) != v[0] || pclos_missing(d) > v[0] ||
        rw_func_code(v[1]) != x.w2)
        return false;
    return single_words_from(v, pclos_missing(d) + 1);
}

// A descriptor of the expression class, by its type. In the expression vectors (a body, the
// branches, a clause's guard and body) every CONDSNAP must be followed by its conditional.
bool expression_sound(uint32_t d)
{
    const Descriptor &x = desc_at(d);
    auto sound_when_present = [](uint32_t block) { return block == 0 || condsnaps_sound(heap_at(block)); };
    switch (desc_type(d)) {
    case TY_EXPR:
        return sound_when_present(x.w3);
    case TY_COND:
        return sound_when_present(x.w2) && sound_when_present(x.w3);
    case TY_SUB: {
        if (!sound_when_present(x.w3))
            return false;
        const uint32_t *v = heap_at(x.w2);
        for (uint32_t i = 2; i <= sub_nargs(d) + 1; ++i)
            if (!is(v[i], C_EXPRESSION, TY_NAME))
                return false;
        return true;
    }
    case TY_SWITCH:
        return switch_sound(d);
    case TY_MATCH:
        return match_sound(d) && sound_when_present(x.w2) && sound_when_present(x.w3);
    case TY_NOMAT:
        return nomat_sound(d);
    case TY_LREC:
        if (heap_at(x.w2)[0] != lrec_n(d) || heap_at(x.w3)[0] != lrec_n(d) || lrec_n(d) == 0)
            return false;
        for (uint32_t i = 1; i <= lrec_n(d); ++i)
            if (!is(heap_at(x.w2)[i], C_EXPRESSION, TY_NAME) || !single_word(heap_at(x.w3)[i]))
                return false;
        return true;
    case TY_LREC_IND:
        return is(x.w2, C_EXPRESSION, TY_LREC) && x.w1 != 0 && x.w1 <= lrec_n(x.w2) && rw_desc(x.w3);
    case TY_CLOS:
        return closure_sound(d);
    case TY_PCLOS:
        return pclos_sound(d);
    default:
        return true;
    }
}

// Checks a descriptor once everything it refers to is read; ends the sharing of a parent's vector.
void check_descriptor(Reader &r, uint32_t d)
{
    int cls = desc_class(d);
    bool sound;
    if (cls == C_LIST || is_mvt_class(cls)) {
        if (!elements_sound(d))
            inconsistent(desc_at(d).header);
        share_parent(r, d);
        return;
    }
    if (cls == C_VARIABLE)
        sound = is(desc_at(d).w3, C_EXPRESSION, TY_NAME);
    else
        sound = expression_sound(d);
    if (!sound)
        inconsistent(desc_at(d).header);
}

// Puts d (with the reference the caller took) where the task says.
void place(Reader &r, const ReadTask &t, uint32_t d)
{
    switch (t.slot) {
    case Slot::Root:
        r.root = d;
        return;
    case Slot::Field:
        field_of(t.owner, t.field) = d;
        return;
    case Slot::Element:
    case Slot::Operand:
        heap_at(field_of(t.owner, t.field))[t.index] = d;
        return;
    case Slot::Held:
        r.held.push_back(d);
        return;
    }
}

void read_item(Reader &r, const ReadTask &t)
{
    uint32_t n = get_word(r);
    if (n != NEW_ITEM) {
        if (n >= r.fill || table_words(r.table)[n] == 0)
            transfer_error("ERROR : table position %d not in the table of %d entries !", static_cast<int>(n),
                           static_cast<int>(r.fill));
        uint32_t d = table_words(r.table)[n];
        if (n >= STATICS && r.otherwise[n - STATICS] && !otherwise_place(t))
            inconsistent(desc_at(d).header);
        if (n >= STATICS && r.open_at[n - STATICS] != DONE &&
            r.group_links + (group_link(t) ? 1 : 0) <= r.open_at[n - STATICS])
            inconsistent(desc_at(d).header);
        if (t.slot == Slot::Operand) {
            auto [lo, hi] = r.ranges[t.range];
            if ((n >= STATICS && (n < lo || n >= hi)) || desc_class(d) != t.want)
                inconsistent(desc_at(t.owner).header);
            place(r, t, d);  // the pattern expression holds it
            return;
        }
        ref_inc(d);
        place(r, t, d);
        return;
    }
    if (t.slot == Slot::Operand)
        inconsistent(desc_at(t.owner).header);
    uint32_t four[4];
    get_words(r, four, 4);
    Descriptor x{four[0], four[1], four[2], four[3]};
    int cls = static_cast<int8_t>((x.header >> 8) & 0xFF), ty = static_cast<int8_t>(x.header & 0xFF);
    if (cls < 1 || cls > 9 || cls == 5)
        transfer_error("ERROR : descriptor %08x has unknown class %d !", x.header, cls);
    if (!known_type(cls, ty))
        transfer_error("ERROR : descriptor %08x has unknown type %d !", x.header, ty);
    bool otherwise = cls == C_EXPRESSION && ty == TY_MATCH && x.w1 == 0;
    if (otherwise && !otherwise_place(t))
        inconsistent(x.header);
    uint32_t d = new_desc_with(make_header(1, cls, ty));
    if (d == 0)
        transfer_error("ERROR : can't allocate descriptors anymore !");
    try {
        append(r, d);
    } catch (...) {
        ref_release(d);
        throw;
    }
    ref_inc(d);
    place(r, t, d);
    bool link = group_link(t);
    r.group_links += link ? 1 : 0;
    r.open_at.push_back(r.group_links);
    r.otherwise.push_back(otherwise ? 1 : 0);
    r.tasks.push_back({ReadTask::Done, Slot::Root, 0, 0, r.fill - 1, link ? 1 : 0});
    read_content(r, d, x);
}

void run_reader(Reader &r)
{
    while (!r.tasks.empty()) {
        ReadTask t = r.tasks.back();
        r.tasks.pop_back();
        switch (t.kind) {
        case ReadTask::Item:
            read_item(r, t);
            break;
        case ReadTask::Counted:
            read_counted(r, t);
            break;
        case ReadTask::Code:
            read_code(r, t);
            break;
        case ReadTask::Check:
            check_descriptor(r, t.owner);
            break;
        case ReadTask::Mark:
            r.ranges[t.range].second = r.fill;
            break;
        case ReadTask::Done:
            r.open_at[t.index - STATICS] = DONE;
            r.group_links -= static_cast<uint32_t>(t.want);
            break;
        }
    }
}

// A group's function enters the group's body of its index. This holds only once the whole graph
// is read: the bodies of a group are still pending while its functions are read.
void check_groups(const Reader &r)
{
    for (uint32_t i = STATICS; i < r.fill; ++i) {
        uint32_t d = table_words(r.table)[i];
        if (is(d, C_EXPRESSION, TY_LREC_IND) &&
            heap_at(lrec_bodies(lind_lrec(d)))[lind_index(d)] != lind_body(d))
            inconsistent(desc_at(d).header);
    }
}

// Gives up the table's references and the table itself.
void drop_table(Reader &r)
{
    for (uint32_t i = 0; i < r.fill; ++i)
        ref_release_word(table_words(r.table)[i]);
    release_list(r.table);
}

// The limit of a count: the words the heap can ever hold, and no more than the file has (the
// heap may grow to far more than any file holds).
uint32_t words_within(int fd, uint32_t heap_words)
{
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return heap_words;
    return static_cast<uint32_t>(std::min<off_t>(heap_words, st.st_size / 4 + 1));
}

} // namespace

int OS_receive(int fd, uint32_t *result)
{
    *result = 0;
    Reader r;
    r.fd = fd;
    r.word_limit = words_within(fd, red.heap.StHeapD / 4);
    r.table = OS_create_list(READER_TABLE);
    if (r.table == 0)
        return -1;
    enter_statics(r.table);
    for (uint32_t i = 0; i < STATICS; ++i)
        ref_inc_word(table_words(r.table)[i]);
    r.fill = STATICS;
    try {
        r.flag = get_word(r);
        r.tasks.push_back(item_task(Slot::Root, 0, 0));
        run_reader(r);
        check_groups(r);
    } catch (const TransferError &) {
        for (uint32_t d : r.held)
            ref_release(d);
        ref_release_word(r.root);
        drop_table(r);
        return -1;
    }
    drop_table(r);
    *result = r.root;
    return 1;
}
