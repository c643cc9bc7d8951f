// The preload list and the preprocess command. During one reduction red.req.PRE_LIST pairs every at-sign
// name met (an FNAME) with the expression read from the file of that name, so that a file is
// read at most once per reduction and its expression shared by every use; preproc (command 64)
// writes the preprocessed expression on E to a file.
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "reduce/engine.h"
#include "reduce/fatal.h"
#include "reduce/globals.h"
#include "reduce/heap.h"
#include "reduce/loadstore.h"
#include "reduce/prepfile.h"
#include "reduce/reduce.h"
#include "reduce/stacks.h"

namespace {

constexpr uint32_t PRE_STEP = 50;  // elements the list starts with and grows by (2 per pair)

uint32_t *pairs() { return heap_at(list_data(red.req.PRE_LIST)); }

double clock_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Appends (fname, 0) with a reference to fname, extending the list first when it is full.
void append_pair(uint32_t fname)
{
    if (red.req.PRE_LIST == 0 || static_cast<uint32_t>(red.req.anz_PRE) + 2 > list_dim(red.req.PRE_LIST))
        extend_PRE_LIST();
    ref_inc(fname);
    pairs()[red.req.anz_PRE] = fname;
    pairs()[red.req.anz_PRE + 1] = 0;
    red.req.anz_PRE += 2;
}

// The element index of fname's pair, appended when there is none.
uint32_t pair_of(uint32_t fname)
{
    for (int32_t i = 0; i < red.req.anz_PRE; i += 2)
        if (same_characters(pairs()[i], fname))
            return static_cast<uint32_t>(i);
    append_pair(fname);
    return static_cast<uint32_t>(red.req.anz_PRE - 2);
}

// The file name of an at-sign name: its characters after the at-sign, in their external form.
std::string file_name(uint32_t fname)
{
    const uint32_t *v = heap_at(name_vec(fname));
    std::string name;
    for (uint32_t i = 2; i <= v[0]; ++i) {
        uint32_t c = (v[i] & CHAR_MASK & ~1u) == SEP_INT ? rw_char_code(SEP_EXT) : rw_char_code(v[i]);
        name += static_cast<char>(c);
    }
    return name;
}

// Opens the named file for reading when it is a regular file; -1 otherwise (the name stays).
// Opening does not wait for a writer when the name is a pipe.
int open_regular(const std::string &name)
{
    if (name.empty())
        return -1;
    int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Clears the preprocessing flag however preproc's constant pass ends.
struct PreprocFlag {
    PreprocFlag() { red.req.preproc = 1; }
    ~PreprocFlag() { red.req.preproc = 0; }
};

} // namespace

// The list itself is laid out by the first name entered: a reduction without at-sign names
// leaves nothing in the heap.
void start_PRE_LIST()
{
    red.req.PRE_LIST = 0;
    red.req.anz_PRE = 0;
}

void extend_PRE_LIST()
{
    uint32_t old = red.req.PRE_LIST;
    uint32_t size = (old != 0 ? list_dim(old) : 0) + PRE_STEP;
    uint32_t list = new_desc_with(make_header(1, C_LIST, TY_NIL));
    if (list == 0)
        post_mortem(old != 0 ? "extend_PRE_LIST : heap out of space " : "start_PRE_LIST : heap out of space ");
    if (size > 0xFFFF || !newheap(size, &list_data(list))) {
        ref_release(list);
        post_mortem("test_fname : heap out of space ");
    }
    desc_at(list).w1 = pack16(0, size);
    uint32_t *v = heap_at(list_data(list));
    for (uint32_t i = 0; i < size; ++i)
        v[i] = 0;
    if (old != 0) {
        // The pairs move with their references; the old list goes without releasing them.
        for (int32_t i = 0; i < red.req.anz_PRE; ++i)
            heap_at(list_data(list))[i] = heap_at(list_data(old))[i];
        freeheap(list_data(old));
        list_data(old) = 0;
        ref_release(old);
    }
    red.req.PRE_LIST = list;
}

void gen_PRE_LIST(uint32_t fname) { append_pair(fname); }

int test_fname(uint32_t fname)
{
    uint32_t i = pair_of(fname);
    uint32_t expr = pairs()[i + 1];
    if (expr == 0) {
        // Every expansion of a name is a step: a file that names itself ends with the budget.
        int fd = red.kept.redcnt > 0 ? open_regular(file_name(fname)) : -1;
        if (fd < 0) {
            push_stack(red.S_a, fname);
            return 1;
        }
        int answer = OS_receive(fd, &expr);
        ::close(fd);
        if (answer != 1 || !rw_desc(expr) || desc_class(expr) != C_EXPRESSION || desc_type(expr) != TY_EXPR) {
            if (answer == 1)
                ref_release(expr);
            post_mortem(" testf : unable to read preproc. expression from file ");
        }
        pairs()[i + 1] = expr;
    } else if (red.kept.redcnt <= 0) {
        push_stack(red.S_a, fname);
        return 1;
    }
    --red.kept.redcnt;
    ret_pexpr(expr);
    return 0;
}

void preproc(int fd)
{
    red.req.tpre = red.req.tpro = red.req.tpos = red.req.tges = 0;
    red.req.tvorher = clock_seconds();
    if (rw_const_eq(read_stack(red.S_e), UNCHANGED_EXPR))
        post_mortem("preproc: wegschreiben bereits verpointerter Ausdruecke nicht moeglich");
    red.req.test_pre = 0;
    {
        PreprocFlag flag;
        ea_create();
    }
    red.req.tpre = clock_seconds();
    if (red.req.test_pre)
        post_mortem("preproc : Expression contains free variables ");
    uint32_t expr = st_expr();
    if (expr == 0)
        post_mortem("preproc : heap out of space ");
    int answer = OS_send(fd, expr);
    ref_release(expr);
    if (answer <= 0)
        post_mortem(" preproc : can't write preproc. expression to file ");
    red.req.tpro = red.req.tpre;
    red.req.tpos = clock_seconds() - red.req.tpro;
    red.req.tpro = red.req.tpro - red.req.tpre;
    red.req.tpre = red.req.tpre - red.req.tvorher;
    red.req.tges = red.req.tpre + red.req.tpro + red.req.tpos;
}
