// sync, sync/atomic and time natives: atomics on script memory, locks and waits that park in the
// runtime (interp/runtime/sema.h), clocks, sleeping and the runtime's timers.
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstring>

#include "interp/runtime/chan.h"
#include "interp/runtime/panic.h"
#include "interp/runtime/sched.h"
#include "interp/runtime/sema.h"
#include "interp/runtime/timer.h"
#include "interp/vm/chan.h"
#include "interp/vm/native.h"
#include "stdlib/bind.h"
#include "stdlib/natives.h"
#include "stdlib/time/time.h"

namespace zerl::stdlib {

namespace {

template <class T>
std::atomic_ref<T> at(const void* params) {
  // The first argument is itself a pointer, so params is dereferenced twice: once for the address,
  // once for the object there. That object must be aligned as atomic_ref requires for T.
  return std::atomic_ref<T>(**static_cast<T* const*>(params));
}
// Argument block of an address and an operand. For a 4-byte T the operand sits at offset 8, right
// after the pointer.
template <class T>
struct PtrVal {
  T* p;
  T v;
};
// For int32_t, old and nw lie at offsets 8 and 12; for int64_t, at 8 and 16. T must therefore
// match the script's type exactly.
template <class T>
struct PtrCas {
  T* p;
  T old, nw;
};
// T decides how many bytes are written to the result slot, so a deduced bool writes one byte and
// an int32_t four.
template <class T>
void ret(void* r, T v) {
  *static_cast<T*>(r) = v;
}

// The wait calls take an unsigned word. Viewing an int32_t as uint32_t is allowed by the aliasing
// rules and keeps the same address.
const uint32_t* word(const void* p) { return reinterpret_cast<const uint32_t*>(p); }

// ---- sync ----

// state: 0 unlocked, 1 locked, 2 locked with waiters.
void mutex_lock(const void* p, void*) {
  auto s = at<int32_t>(p);
  // A failed exchange stores the value it saw in c, which is why c is set back to 0 before each
  // new try.
  int32_t c = 0;
  if (s.compare_exchange_strong(c, 1)) return;
  // Spinning ends early when c is 2: others are already waiting, so the lock is unlikely to come
  // free at once.
  for (int spin = 0; spin < 100 && c == 1; spin++) {  // a short spin: most critical sections are short
    __builtin_ia32_pause();
    c = 0;
    if (s.compare_exchange_strong(c, 1)) return;
  }
  // The exchange both announces a waiter and tries for the lock. If it returns 0 the lock is now
  // held, and the loop below is skipped.
  if (c != 2) c = s.exchange(2);
  while (c != 0) {
    rt::wait_on(word(*static_cast<int32_t* const*>(p)), 2, rt::WaitReason::Semacquire);
    // The lock is retaken as 2, not 1, because this thread cannot tell whether others still sleep.
    // Storing 1 would make the next unlock skip its wake and strand them; a needless 2 costs just
    // one extra wake.
    c = s.exchange(2);
  }
}

void mutex_unlock(const void* p, void* r) {
  // The state is cleared before the wake, so a woken thread can find 0. The old value tells
  // whether anyone needs waking.
  int32_t prev = at<int32_t>(p).exchange(0);
  if (prev == 2) rt::wake_on(word(*static_cast<int32_t* const*>(p)), 1);
  // False reports an unlock of a mutex that was not locked.
  ret(r, prev != 0);
}

void sem_acquire(const void* p, void*) {
  auto* addr = *static_cast<uint32_t* const*>(p);
  std::atomic_ref<uint32_t> s(*addr);
  for (;;) {
    uint32_t v = s.load();
    // The count is lowered only from a positive value, so the unsigned word cannot wrap below
    // zero. A weak exchange may fail for no reason; the loop then reloads and tries again.
    if (v > 0) {
      if (s.compare_exchange_weak(v, v - 1)) return;
      continue;
    }
    rt::wait_on(addr, 0, rt::WaitReason::Semacquire);
  }
}

struct SemRelease {
  uint32_t* s;
  int32_t n;
};
void sem_release(const void* p, void*) {
  auto* a = static_cast<const SemRelease*>(p);
  // The units are added before the wake, or a woken thread could see 0 and go back to waiting.
  std::atomic_ref<uint32_t>(*a->s).fetch_add(uint32_t(a->n));
  rt::wake_on(a->s, a->n);
}

// Waiters sleep on gen rather than n, since n also changes on adds that do not reach zero.
struct WaitGroup {
  int64_t n;
  uint32_t gen;  // bumped whenever n drops to zero
  uint32_t pad;
};
struct WgAdd {
  WaitGroup* wg;
  int64_t delta;
};
void wg_add(const void* p, void* r) {
  auto* a = static_cast<const WgAdd*>(p);
  // fetch_add returns the old value, so delta is added once more to get the new one: 3 with delta
  // -1 gives v = 2.
  int64_t v = std::atomic_ref<int64_t>(a->wg->n).fetch_add(a->delta) + a->delta;
  // False tells the caller that the counter went negative; no waiter is woken on this path.
  if (v < 0) return ret(r, false);
  // A delta of 0 on an idle group also yields 0, but nothing dropped to zero, so gen stays put.
  if (v == 0 && a->delta != 0) {
    // gen moves before the wake, so a waiter that was about to sleep holds an outdated number.
    std::atomic_ref<uint32_t>(a->wg->gen).fetch_add(1);
    rt::wake_on(&a->wg->gen, -1);
  }
  ret(r, true);
}
void wg_wait(const void* p, void*) {
  auto* wg = *static_cast<WaitGroup* const*>(p);
  for (;;) {
    // gen must be read before n. In the other order, n could be seen as 1, drop to zero and bump
    // gen, and the waiter would then sleep on the new gen, waiting for a bump that has already
    // happened.
    uint32_t g = std::atomic_ref<uint32_t>(wg->gen).load();
    if (std::atomic_ref<int64_t>(wg->n).load() == 0) return;
    rt::wait_on(&wg->gen, g, rt::WaitReason::Semacquire);
  }
}

// The ticket comes from an earlier notifyAdd on the same list.
struct NotifyWait {
  uint32_t* list;
  uint32_t ticket;
};

// ---- time's timers ----

// time.runtimeTimer: the runtime's Timer, then the func of an AfterFunc timer.
struct GoTimer {
  // Must stay the first member: run_func gets a pointer to t and casts it back to the whole
  // GoTimer.
  rt::Timer t;
  void* f;
};

// A script's Time has the core's layout.
using GoTime = gostd::time::Time;

// The time is taken when the timer fires. The send does not wait for a receiver, so a full channel
// cannot hold up the code that runs timers.
void send_time(rt::Timer* t, int64_t) {
  GoTime now = gostd::time::Now();
  try {
    rt::chan_try_send(static_cast<rt::Chan*>(t->arg), &now);  // dropped when nobody took the last one
  } catch (rt::GoPanic&) {
    // a closed channel: nothing to deliver to
  }
}

// f is started on its own goroutine with no arguments, so a slow function does not delay other
// timers.
void run_func(rt::Timer* t, int64_t) { vm::go_start(reinterpret_cast<GoTimer*>(t)->f, nullptr, 0); }

struct StartTimer {
  GoTimer* t;
  int64_t kind;  // 0: send the time on arg, 1: run f on a goroutine
};

}  // namespace

// Go's Add returns the new value, hence the second + a->v: adding 3 to 5 returns 8. The macro used
// at the end may be defined further down, since it is expanded only where the family is used.
#define ATOMIC_FAMILY(Name, T)                                                                       \
  stdlib::native("sync/atomic", "Add" Name, [](const void* p, void* r) {                        \
    auto* a = static_cast<const PtrVal<T>*>(p);                                                      \
    ret<T>(r, std::atomic_ref<T>(*a->p).fetch_add(a->v) + a->v);                                     \
  });                                                                                                \
  ATOMIC_LOAD_STORE(Name, T)
// Kept apart from Add so that pointers, which have no addition here, can use it alone. The compare
// works on a copy of old because a failed exchange overwrites its expected value, and the
// arguments are const.
#define ATOMIC_LOAD_STORE(Name, T)                                                                   \
  stdlib::native("sync/atomic", "Load" Name, [](const void* p, void* r) { ret<T>(r, at<T>(p).load()); }); \
  stdlib::native("sync/atomic", "Store" Name, [](const void* p, void*) {                        \
    auto* a = static_cast<const PtrVal<T>*>(p);                                                      \
    std::atomic_ref<T>(*a->p).store(a->v);                                                           \
  });                                                                                                \
  stdlib::native("sync/atomic", "Swap" Name, [](const void* p, void* r) {                       \
    auto* a = static_cast<const PtrVal<T>*>(p);                                                      \
    ret<T>(r, std::atomic_ref<T>(*a->p).exchange(a->v));                                             \
  });                                                                                                \
  stdlib::native("sync/atomic", "CompareAndSwap" Name, [](const void* p, void* r) {             \
    auto* a = static_cast<const PtrCas<T>*>(p);                                                      \
    T expected = a->old;                                                                             \
    ret<bool>(r, std::atomic_ref<T>(*a->p).compare_exchange_strong(expected, a->nw));               \
  });

void register_sync_natives() {
  register_time_natives();
  // The macros end in their own semicolons, so none follow here.
  ATOMIC_FAMILY("Int32", int32_t)
  ATOMIC_FAMILY("Int64", int64_t)
  ATOMIC_FAMILY("Uint32", uint32_t)
  ATOMIC_FAMILY("Uint64", uint64_t)
  ATOMIC_FAMILY("Uintptr", uint64_t)
  ATOMIC_LOAD_STORE("Pointer", void*)
  stdlib::native("sync/atomic", "sameType", [](const void* p, void* r) {
    // The two interface arguments lie side by side and are read as an array. Only their type words
    // are compared; the values play no part.
    auto* a = static_cast<const rt::GoEface*>(p);
    ret(r, a[0].type == a[1].type);
  });
  stdlib::native("sync/atomic", "spinLock", [](const void* p, void*) {
    auto l = at<int32_t>(p);
    for (int spins = 0;; spins++) {
      int32_t z = 0;
      if (l.compare_exchange_weak(z, 1)) return;
      // The first 65 failed tries repeat at once; from the 66th on, the thread yields so that the
      // holder can run.
      if (spins > 64) sched_yield();
    }
  });
  // A plain store is enough, as contenders for this lock poll it and none sleeps.
  stdlib::native("sync/atomic", "spinUnlock", [](const void* p, void*) { at<int32_t>(p).store(0); });

  stdlib::native("sync", "mutexLock", mutex_lock);
  stdlib::native("sync", "mutexTryLock", [](const void* p, void* r) {
    int32_t z = 0;
    // Only 0 can become 1, so a failed try leaves a 2 in place and the waiters stay recorded.
    ret(r, at<int32_t>(p).compare_exchange_strong(z, 1));
  });
  stdlib::native("sync", "mutexUnlock", mutex_unlock);
  stdlib::native("sync", "semAcquire", sem_acquire);
  stdlib::native("sync", "semRelease", sem_release);
  stdlib::native("sync", "atomicAdd", [](const void* p, void* r) {
    auto* a = static_cast<const PtrVal<int32_t>*>(p);
    ret<int32_t>(r, std::atomic_ref<int32_t>(*a->p).fetch_add(a->v) + a->v);
  });
  stdlib::native("sync", "casInt32", [](const void* p, void* r) {
    auto* a = static_cast<const PtrCas<int32_t>*>(p);
    int32_t expected = a->old;
    ret(r, std::atomic_ref<int32_t>(*a->p).compare_exchange_strong(expected, a->nw));
  });
  stdlib::native("sync", "atomicLoad", [](const void* p, void* r) { ret(r, at<uint32_t>(p).load()); });
  stdlib::native("sync", "atomicStore", [](const void* p, void*) {
    auto* a = static_cast<const PtrVal<uint32_t>*>(p);
    std::atomic_ref<uint32_t>(*a->p).store(a->v);
  });
  stdlib::native("sync", "wgAdd", wg_add);
  stdlib::native("sync", "wgWait", wg_wait);
  stdlib::native("sync", "notifyAdd", [](const void* p, void* r) {
    ret(r, rt::notify_add(*static_cast<uint32_t* const*>(p)));
  });
  stdlib::native("sync", "notifyWait", [](const void* p, void*) {
    auto* a = static_cast<const NotifyWait*>(p);
    rt::notify_wait(a->list, a->ticket);
  });
  stdlib::native("sync", "notifyOne", [](const void* p, void*) { rt::notify_one(*static_cast<uint32_t* const*>(p)); });
  stdlib::native("sync", "notifyAll", [](const void* p, void*) { rt::notify_all(*static_cast<uint32_t* const*>(p)); });
  stdlib::native("sync", "fatal", [](const void* p, void*) {
    rt::fatal_error(std::string(vm::sv(*static_cast<const rt::GoString*>(p))));
  });

  // The setting is kept for scripts; goroutines are threads and all of them run in parallel.
  stdlib::native("runtime", "GOMAXPROCS", [](const void* p, void* r) {
    // hardware_concurrency may return 0 when the number is unknown, so the start value is at least
    // 1.
    static std::atomic<int64_t> procs{int64_t(std::max(1u, std::thread::hardware_concurrency()))};
    int64_t n = *static_cast<const int64_t*>(p);
    // A value below 1 only queries. Starting from 8, passing 4 returns 8, and passing 0 then
    // returns 4.
    ret(r, n >= 1 ? procs.exchange(n) : procs.load());
  });

  stdlib::native("time", "runtimeNano", [](const void*, void* r) { ret(r, rt::mono_now()); });
  stdlib::native("time", "sleep", [](const void* p, void*) { rt::sleep_ns(*static_cast<const int64_t*>(p)); });
  stdlib::native("time", "durationString", [](const void* p, void* r) {
    ret(r, vm::gostr(gostd::time::DurationString(*static_cast<const int64_t*>(p))));
  });
  stdlib::native("time", "startTimer", [](const void* p, void*) {
    auto* a = static_cast<const StartTimer*>(p);
    // send_time hands the channel a raw GoTime, so an element of another size would corrupt
    // memory. The check stops the program before the timer can fire.
    if (a->kind == 0 && rt::chan_elem(static_cast<rt::Chan*>(a->t->t.arg))->size != sizeof(GoTime))
      rt::fatal_error("time: timer natives out of step with time.Time's layout");
    // fire is set before timer_start, because the timer may go off as soon as it is started.
    a->t->t.fire = a->kind == 0 ? send_time : run_func;
    rt::timer_start(&a->t->t);
  });
  stdlib::native("time", "stopTimer", [](const void* p, void* r) {
    ret(r, rt::timer_stop(&(*static_cast<GoTimer* const*>(p))->t));
  });
  stdlib::native("time", "resetTimer", [](const void* p, void* r) {
    struct Args {
      GoTimer* t;
      int64_t when, period;
    };
    auto* a = static_cast<const Args*>(p);
    ret(r, rt::timer_reset(&a->t->t, a->when, a->period));
  });
}

}  // namespace zerl::stdlib
