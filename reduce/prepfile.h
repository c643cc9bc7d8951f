// Preprocessed-expression files: a descriptor graph written as 32-bit words in the machine's byte
// order (OS_send) and read back (OS_receive). Word 0 is a format flag (0 from the writer); then
// one descriptor item: -1 and a new descriptor's four words and content, or the table position
// n >= 0 of a descriptor written before (positions 0..8 are the nine static descriptors).
#pragma once
#include <cstdint>

// Move n words to or from a file descriptor; answer the number of whole words moved.
using TransferFn = int (*)(int fd, uint32_t *words, int n);
extern TransferFn write_n_ints;  // w_n_ints unless a test puts another in
extern TransferFn read_n_ints;   // r_n_ints unless a test puts another in
int w_n_ints(int fd, uint32_t *words, int n);
int r_n_ints(int fd, uint32_t *words, int n);

// The serialisation table: a list descriptor of n zero elements, or 0 when the heap is full (after
// the transfer's message). release_list frees it without touching the descriptors it lists.
uint32_t OS_create_list(uint32_t n);
void release_list(uint32_t list);

// Writes the graph of expr to fd: 1, or -1 after an ERROR message on standard output.
int OS_send(int fd, uint32_t expr);
// Reads one graph from fd into *result (one reference): 1, or -1 after an ERROR message, with
// everything read so far released.
int OS_receive(int fd, uint32_t *result);
