// Uniting two lists by extending the longer one into room left in its vector (listgrowth.cpp).
#pragma once
#include <cstdint>

// The united list of a and b (lists of one type with at most MAX_DIM elements together, not
// both empty), with its own reference; a shortage jumps to the interrupt point.
uint32_t united_with_room(uint32_t a, uint32_t b);
