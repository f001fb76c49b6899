// sync, sync/atomic and time natives: atomics on script memory, sleeping, clocks.
#include <sched.h>
#include <time.h>

#include <atomic>
#include <thread>

#include "interp/vm/native.h"
#include "stdlib/natives.h"
#include "stdlib/time/time.h"

namespace zerl::stdlib {

namespace {
template <class T>
std::atomic_ref<T> at(const void* p) {
  return std::atomic_ref<T>(**static_cast<T* const*>(p));
}
template <class T>
struct PtrVal {
  T* p;
  T v;
};
template <class T>
struct PtrCas {
  T* p;
  T old, nw;
};

void pause(int spins) {
  if (spins < 64)
    sched_yield();
  else
    std::this_thread::sleep_for(std::chrono::microseconds(50));
}

int64_t clock_ns(clockid_t id) {
  timespec ts;
  clock_gettime(id, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
}  // namespace

#define ATOMIC_FAMILY(Name, T)                                                                       \
  vm::register_native("sync/atomic", "Add" Name, [](const void* p, void* r) {                        \
    auto* a = static_cast<const PtrVal<T>*>(p);                                                      \
    *static_cast<T*>(r) = std::atomic_ref<T>(*a->p).fetch_add(a->v) + a->v;                         \
  });                                                                                                \
  vm::register_native("sync/atomic", "Load" Name, [](const void* p, void* r) {                       \
    *static_cast<T*>(r) = at<T>(p).load();                                                           \
  });                                                                                                \
  vm::register_native("sync/atomic", "Store" Name, [](const void* p, void*) {                        \
    auto* a = static_cast<const PtrVal<T>*>(p);                                                      \
    std::atomic_ref<T>(*a->p).store(a->v);                                                           \
  });                                                                                                \
  vm::register_native("sync/atomic", "Swap" Name, [](const void* p, void* r) {                       \
    auto* a = static_cast<const PtrVal<T>*>(p);                                                      \
    *static_cast<T*>(r) = std::atomic_ref<T>(*a->p).exchange(a->v);                                  \
  });                                                                                                \
  vm::register_native("sync/atomic", "CompareAndSwap" Name, [](const void* p, void* r) {             \
    auto* a = static_cast<const PtrCas<T>*>(p);                                                      \
    T expected = a->old;                                                                             \
    *static_cast<bool*>(r) = std::atomic_ref<T>(*a->p).compare_exchange_strong(expected, a->nw);     \
  });

void register_sync_natives() {
  ATOMIC_FAMILY("Int32", int32_t)
  ATOMIC_FAMILY("Int64", int64_t)
  ATOMIC_FAMILY("Uint32", uint32_t)
  ATOMIC_FAMILY("Uint64", uint64_t)
  vm::register_native("sync", "lock", [](const void* p, void*) {
    auto a = at<int32_t>(p);
    for (int spins = 0;; spins++) {
      int32_t z = 0;
      if (a.compare_exchange_weak(z, 1)) return;
      pause(spins);
    }
  });
  vm::register_native("sync", "tryLock", [](const void* p, void* r) {
    int32_t z = 0;
    *static_cast<bool*>(r) = at<int32_t>(p).compare_exchange_strong(z, 1);
  });
  vm::register_native("sync", "unlock", [](const void* p, void* r) {
    *static_cast<bool*>(r) = at<int32_t>(p).exchange(0) == 1;
  });
  vm::register_native("sync", "addWait", [](const void* p, void* r) {
    auto* a = static_cast<const PtrVal<int64_t>*>(p);
    *static_cast<int64_t*>(r) = std::atomic_ref<int64_t>(*a->p).fetch_add(a->v) + a->v;
  });
  vm::register_native("sync", "waitZero", [](const void* p, void*) {
    auto a = at<int64_t>(p);
    for (int spins = 0; a.load() != 0; spins++) pause(spins);
  });
  vm::register_native("sync", "yield", [](const void*, void*) { pause(100); });
  vm::register_native("time", "nowWall", [](const void*, void* r) { *static_cast<int64_t*>(r) = clock_ns(CLOCK_REALTIME); });
  vm::register_native("time", "nowMono", [](const void*, void* r) {
    *static_cast<int64_t*>(r) = clock_ns(CLOCK_MONOTONIC) | 1;  // never 0 (0 means "no reading")
  });
  vm::register_native("time", "sleep", [](const void* p, void*) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(*static_cast<const int64_t*>(p)));
  });
  vm::register_native("time", "durationString", [](const void* p, void* r) {
    *static_cast<rt::GoString*>(r) = vm::gostr(gostd::time::DurationString(*static_cast<const int64_t*>(p)));
  });
}

}  // namespace zerl::stdlib
