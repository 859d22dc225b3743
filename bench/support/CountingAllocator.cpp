/*
 * Replaces the plain and nothrow forms of global operator new with one path that counts the call,
 * prints a backtrace while tracing is on, and takes the block from malloc. The matching deletes go
 * straight to free and leave the count alone, so a stretch of work is measured as the difference
 * between two readings.
 */
#include "bench/support/CountingAllocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> s_allocations{0};
std::atomic<bool> s_isTracing{false};
// Per thread, so that a trace on one thread doesn't suppress those of others.
thread_local bool s_isInTrace = false;

void TraceAllocation(std::size_t size)
{
    // The backtrace machinery may allocate itself the first time.
    if (s_isInTrace)
        return;
    s_isInTrace = true;
    // A stack buffer and direct descriptor writes keep the trace's own output off the heap.
    char line[64];
    const int length = std::snprintf(line, sizeof line, "--- operator new(%zu)\n", size);
    if (length > 0 && write(2, line, static_cast<size_t>(length)) < 0)
        s_isTracing = false;
    void* frames[24];
    const int count = backtrace(frames, 24);
    backtrace_symbols_fd(frames, count, 2);
    s_isInTrace = false;
}

void* CountedAllocate(std::size_t size)
{
    ++s_allocations;
    if (s_isTracing)
        TraceAllocation(size);
    // malloc(0) may return null, which the check below would take for exhausted memory, so a
    // request for 0 bytes asks for 1.
    void* block = std::malloc(size ? size : 1);
    if (!block) {
        std::fputs("benchmark: out of memory\n", stderr);
        std::abort();
    }
    return block;
}

}

namespace Tovu {

long GetAllocationCount()
{
    return s_allocations;
}

void SetAllocationTracing(bool isTracing)
{
    s_isTracing = isTracing;
}

}

void* operator new(std::size_t size)
{
    return CountedAllocate(size);
}
void* operator new[](std::size_t size)
{
    return CountedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocate(size);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
// The size goes unused: free needs only the pointer.
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
