// The memo of the parser's finished readings. An attempt re-reads the text from its start, and
// up to the choice point it varies it reads exactly as the attempt before: every reading of one
// expression that finished before that point is kept (the words it left on B, what it added
// to the arity of the enclosing constructor, where it stopped and its answer) and given back
// instead of being read again. Varying a choice point forgets the readings that reached it.
#pragma once
#include "syntax/words.h"

// What getexp notes when a reading starts, to keep it when it ends.
struct MemoStart {
    int level;      // the choice point before the reading
    long pos;       // its text position
    int depth;      // readers active around it
    const edword *blink;    // B's segment then (its link) and the words in it
    int32_t bcount;
    long arity;     // arity of the enclosing constructor on M before it
};

// Gives back the kept reading of an expression of type t at *p, if there is one: its words
// pushed, *p advanced, the answer in *answer.
bool memo_replay(int t, const char **p, int close, int *answer);
MemoStart memo_start(const char *p);
// Keeps the reading that started at start and ended at p with answer.
void memo_keep(const MemoStart &start, int t, const char *p, int close, int answer);
// Comma-separated lists: the elements read so far, kept at every comma, are given back at once
// to a list that starts where one was read before. memo_list notes the start (-1: not kept);
// memo_list_resume pushes the kept elements and answers whether there were any, *p after
// their last comma; memo_list_mark keeps the elements read when a comma has been passed.
int memo_list(int t, const char *p, int close);
bool memo_list_resume(int list, const char **p);
void memo_list_mark(int list, const char *p);
// Forgets the readings that reached choice point d or beyond; memo_forget_all every one.
void memo_forget_from(int d);
void memo_forget_all();
