// Counts heap allocations by interposing glibc's allocator entry points: every C++ allocation
// goes through malloc too, so counting here sees them all.
#include "AllocationCounter.hpp"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
}

namespace {
std::atomic<std::uint64_t> g_allocations{0};
// The executable's own thread-local: reached without a call, so safe inside malloc.
thread_local std::uint64_t t_allocations = 0;

void count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
}
}  // namespace

extern "C" void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t n, std::size_t size) {
    count();
    return __libc_calloc(n, size);
}

extern "C" void* realloc(void* p, std::size_t size) {
    count();
    return __libc_realloc(p, size);
}

namespace bench {
std::uint64_t allocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

std::uint64_t threadAllocationCount() {
    return t_allocations;
}
}  // namespace bench
