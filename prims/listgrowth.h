// Uniting two lists in place when one of them is held only by the application (listgrowth.cpp).
#pragma once
#include <cstdint>

// The united list of a and b (lists of one type, at most MAX_DIM elements together) built by
// growing one of them, with its own reference; 0 when neither may grow and a copy is needed.
uint32_t united_in_place(uint32_t a, uint32_t b);
