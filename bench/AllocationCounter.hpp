#pragma once

#include <cstdint>

namespace bench {

/// Heap allocations (malloc, calloc, realloc, operator new) made by the process so far.
std::uint64_t allocationCount();
/// Those made by the calling thread so far.
std::uint64_t threadAllocationCount();

}  // namespace bench
