// The garbage-collected heap (Boehm GC with thread support).
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace zerl::rt {

// Initialises the collector once (idempotent, thread-safe): thread support, initial heap size and
// free-space divisor tuned for an interpreter's allocation rate.
void gc_init();

// Zeroed memory. has_pointers=false uses atomic (unscanned) memory.
void* gc_alloc(size_t size, bool has_pointers);
inline void* gc_alloc_ptrs(size_t size) { return gc_alloc(size, true); }
inline void* gc_alloc_atomic(size_t size) { return gc_alloc(size, false); }

// The memory profile's sampler. gc_alloc counts each thread's allocated bytes down from a budget;
// the allocation that overdraws it calls the sampler with the object (its base), its requested
// size and the budget left after it (negative); the sampler returns the thread's next budget.
using AllocSampler = int64_t (*)(void* p, size_t size, int64_t left);
void set_alloc_sampler(AllocSampler s);

// Registers the calling thread with the collector (call on a thread's start, before it touches the
// heap) and unregisters it (before it ends). The main thread is registered by gc_init.
void gc_register_thread();
void gc_unregister_thread();

// Collected objects kept alive for as long as the list lives (an interpreter's package variables
// and literals): other references to them keep them alive after it is gone. Thread-safe.
class RootList {
 public:
  RootList() = default;
  ~RootList();
  RootList(const RootList&) = delete;
  RootList& operator=(const RootList&) = delete;
  void* alloc(size_t size, bool has_pointers);  // gc_alloc, and kept

 private:
  void** slots_ = nullptr;  // uncollectable, so scanned
  size_t len_ = 0, cap_ = 0;
  std::mutex mu_;
};

// Zeroes `bytes` of stack below the caller: frames made there later start out clean instead of
// holding dead words of earlier calls, which the collector would take for pointers.
void gc_clear_stack(size_t bytes);

// Runs a full collection (tests and runtime.GC).
void gc_collect();
size_t gc_heap_size();

}  // namespace zerl::rt
