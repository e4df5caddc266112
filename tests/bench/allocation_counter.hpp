#pragma once
#include <cstdint>

// Heap allocations made by the whole benchmark binary so far, so a benchmark can show that a
// path allocates nothing per item.
std::uint64_t AllocationCount();
