// Counts every heap allocation of the process by replacing the global
// allocation functions. Linked into each benchmark program, so that the
// benchmarks can show a steady-state frame allocating nothing.

#include <execinfo.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"

namespace {
std::atomic<std::uint64_t> gAllocations{0};
std::atomic<bool> gBacktraces{false};
thread_local bool tInBacktrace = false;

// Writes the calling stack to stderr; backtrace() may itself allocate the
// first time it runs, hence the guard against recursion.
void WriteBacktrace(std::size_t size) {
  if (tInBacktrace) return;
  tInBacktrace = true;
  void* frames[24];
  const int depth = backtrace(frames, 24);
  char line[64];
  const int n = snprintf(line, sizeof line, "-- allocation of %zu bytes\n", size);
  if (n > 0) (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(n));
  backtrace_symbols_fd(frames, depth, STDERR_FILENO);
  tInBacktrace = false;
}

void Count(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (gBacktraces.load(std::memory_order_relaxed)) WriteBacktrace(size);
}
}  // namespace

namespace bench {
std::uint64_t AllocationCount() {
  return gAllocations.load(std::memory_order_relaxed);
}
void SetAllocationBacktraces(bool on) {
  gBacktraces.store(on, std::memory_order_relaxed);
}
}  // namespace bench

void* operator new(std::size_t size) {
  Count(size);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  Count(size);
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return operator new(size, align);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
