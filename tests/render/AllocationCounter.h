#pragma once
// Heap allocations made by the render benchmark's process so far.

#include <cstdint>

namespace render_bench {

std::uint64_t AllocationCount();

}  // namespace render_bench
