#pragma once

namespace Tovu {

// A benchmark program linked with CountingAllocator.cpp has every global
// operator new counted (and optionally traced) so that it can report the
// heap allocations of the work it measures.

// Calls of operator new since the program started, on any thread.
long GetAllocationCount();
// While on, every allocation also prints a backtrace on standard error
// (link with symbols exported to read the names).
void SetAllocationTracing(bool isTracing);

}
