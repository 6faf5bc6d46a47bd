// Counts the allocations made through operator new on the calling thread while an
// allocationCounter lives: a test can say how many allocations a piece of work costs. A program
// that uses it has its operator new and delete replaced by counting ones (over malloc and free).
#pragma once

#include <cstddef>

class allocationCounter {
 public:
  allocationCounter();
  ~allocationCounter();
  allocationCounter(const allocationCounter&) = delete;
  allocationCounter& operator=(const allocationCounter&) = delete;

  // Allocations on this thread since this counter was made.
  size_t made() const;

 private:
  size_t start;
};
