// Boehm GC set-up and allocation.
#include "interp/runtime/gc.h"

#include "interp/runtime/sched.h"

#ifndef GC_THREADS
#define GC_THREADS
#endif
#include <gc/gc.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace zerl::rt {

void gc_init() {
  static std::once_flag once;
  std::call_once(once, [] {
    GC_INIT();
    GC_allow_register_threads();
    // A failed allocation ends the run with Go's message; the collector's own warnings would
    // only add lines Go does not print.
    GC_set_warn_proc(GC_ignore_warn_proc);
    // An interpreter allocates fast; a larger heap and divisor trade memory for fewer collections.
    GC_set_free_space_divisor(2);
    if (!std::getenv("GC_INITIAL_HEAP_SIZE")) GC_expand_hp(64 << 20);
    install_fault_handler();
  });
}

namespace {

// Bytes this thread may allocate before the sampler looks again (see set_alloc_sampler).
thread_local int64_t tl_sample_budget = 0;
AllocSampler g_sampler = nullptr;

[[gnu::noinline, gnu::cold]] void sample_alloc(void* p, size_t size) {
  if (AllocSampler s = __atomic_load_n(&g_sampler, __ATOMIC_ACQUIRE))
    tl_sample_budget = s(p, size, tl_sample_budget);
  else
    tl_sample_budget = INT64_MAX / 2;
}

}  // namespace

void set_alloc_sampler(AllocSampler s) { __atomic_store_n(&g_sampler, s, __ATOMIC_RELEASE); }

void* gc_alloc(size_t size, bool has_pointers) {
  size_t n = size ? size : 1;
  void* p = has_pointers ? GC_MALLOC(n) : GC_MALLOC_ATOMIC(n);
  if (!p) {
    // Out of memory is fatal in Go as well.
    static const char msg[] = "fatal error: runtime: out of memory\n";
    (void)!write(2, msg, sizeof msg - 1);
    std::_Exit(2);
  }
  if (!has_pointers) __builtin_memset(p, 0, n);  // atomic memory is not cleared by the collector
  if ((tl_sample_budget -= int64_t(size)) < 0) [[unlikely]]
    sample_alloc(p, size);
  return p;
}

void gc_register_thread() {
  GC_stack_base sb;
  if (GC_get_stack_base(&sb) == GC_SUCCESS) GC_register_my_thread(&sb);
}

void gc_unregister_thread() { GC_unregister_my_thread(); }

[[gnu::noinline]] void gc_clear_stack(size_t bytes) {
  auto* buf = static_cast<char*>(__builtin_alloca(bytes));
  std::memset(buf, 0, bytes);
  asm volatile("" : : "r"(buf) : "memory");
}

void gc_collect() {
  gc_clear_stack(64 << 10);  // the collector's frames start out clean
  GC_gcollect();
}

size_t gc_heap_size() { return GC_get_heap_size(); }

RootList::~RootList() {
  if (slots_) GC_FREE(slots_);
}

void* RootList::alloc(size_t size, bool has_pointers) {
  void* p = gc_alloc(size, has_pointers);
  std::lock_guard lk(mu_);
  if (len_ == cap_) {
    size_t cap = cap_ ? cap_ * 2 : 64;
    auto** s = static_cast<void**>(GC_MALLOC_UNCOLLECTABLE(cap * sizeof(void*)));
    if (len_) std::memcpy(s, slots_, len_ * sizeof(void*));
    if (slots_) GC_FREE(slots_);
    slots_ = s;
    cap_ = cap;
  }
  slots_[len_++] = p;
  return p;
}

}  // namespace zerl::rt
