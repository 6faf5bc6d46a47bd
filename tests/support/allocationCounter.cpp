// Replaces the global operator new and delete of the programs that count allocations.
#include "tests/support/allocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local size_t counting = 0;  // live counters on this thread
thread_local size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting > 0) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

allocationCounter::allocationCounter() : start(allocations) { ++counting; }
allocationCounter::~allocationCounter() { --counting; }
size_t allocationCounter::made() const { return allocations - start; }
