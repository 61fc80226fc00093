#pragma once

// The heap in use and the number of allocations made, for figures per loaded task. Under
// AddressSanitizer the sanitizer's allocator answers (it replaces malloc, so mallinfo2 knows
// nothing); otherwise glibc's mallinfo2 gives the bytes in use, chunk overhead included, and no
// allocation count.

#include <cstddef>
#include <cstdint>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORLOTASK_BENCH_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORLOTASK_BENCH_ASAN 1
#endif

#ifdef ORLOTASK_BENCH_ASAN
#include <sanitizer/allocator_interface.h>

#include <atomic>
#else
#include <malloc.h>
#endif

namespace orlo::bench {

struct THeapSnapshot {
    std::size_t BytesInUse = 0;
    std::uint64_t Allocations = 0; // 0 where it cannot be counted
};

#ifdef ORLOTASK_BENCH_ASAN
namespace detail {
inline std::atomic<std::uint64_t> allocations{0};
inline void CountAllocation(const volatile void*, std::size_t)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
}
inline void IgnoreFree(const volatile void*) {}
} // namespace detail

inline THeapSnapshot HeapNow()
{
    static const bool hooked =
        __sanitizer_install_malloc_and_free_hooks(detail::CountAllocation, detail::IgnoreFree) != 0;
    return {__sanitizer_get_current_allocated_bytes(), hooked ? detail::allocations.load() : 0};
}
#else
inline THeapSnapshot HeapNow()
{
    return {mallinfo2().uordblks, 0};
}
#endif

} // namespace orlo::bench
