#pragma once
// Counts heap allocations made by this process. The benchmarks read it
// around a steady-state frame to show that the frame allocates nothing.

#include <atomic>
#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

// While on, every allocation writes its call stack to stderr: for finding
// what allocates in a frame that should not (the benchmarks turn it on for
// the fight's frames when MF_ALLOC_BACKTRACE is set).
void SetAllocationBacktraces(bool on);

// Allocations made between construction and Count().
class AllocationScope {
 public:
  AllocationScope() : start_(AllocationCount()) {}
  std::uint64_t Count() const { return AllocationCount() - start_; }

 private:
  std::uint64_t start_;
};

}  // namespace bench
