// Goroutine threads, parking and deadlock detection (see sched.h).
#include "interp/runtime/sched.h"

#ifndef GC_THREADS
#define GC_THREADS
#endif
#include <gc/gc.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <new>
#include <vector>

#include "interp/runtime/gc.h"
#include "interp/runtime/print.h"

namespace zerl::rt {

struct G {
  int64_t id = 0;
  bool counted = false;                  // main and spawned goroutines take part in deadlock counts
  WaitReason why = WaitReason::None;     // under g_sched.mu
  std::atomic<uint32_t> wake{0};         // set by ready()
  void* vm = nullptr;                    // the VM's state of this goroutine
  G* all_prev = nullptr;                 // the list of live counted goroutines
  G* all_next = nullptr;
  // A worker thread's next goroutine: set by go_spawn, taken by the worker.
  GoEntry entry = nullptr;
  void* arg = nullptr;
  std::atomic<uint32_t> work{0};
  bool idle = false;
  G* pool_next = nullptr;  // idle stack or free list
};

namespace {

constexpr size_t kStackBytes = size_t(512) << 10;
constexpr int kMaxIdle = 256;
constexpr int kIdleSeconds = 5;

long futex(std::atomic<uint32_t>* w, int op, uint32_t val, const timespec* ts = nullptr) {
  return syscall(SYS_futex, reinterpret_cast<uint32_t*>(w), op, val, ts, nullptr, 0);
}

struct Sched {
  std::mutex mu;
  int64_t live = 1;  // main is live from the start
  int64_t parked = 0;
  int64_t timers = 0;
  G* all = nullptr;
  bool have_main = false;
  int64_t next_id = 1;
  TraceHook trace = nullptr;
};
Sched g_sched;

// Worker threads: idle ones wait for a goroutine to run; ended ones leave their records.
std::mutex g_pool_mu;
G* g_idle = nullptr;
int g_nidle = 0;
G* g_free = nullptr;

thread_local G* tl_g = nullptr;

G* new_g() {
  void* p = GC_MALLOC_UNCOLLECTABLE(sizeof(G));  // scanned: entry's arg lives here
  if (!p) fatal_error("runtime: out of memory");
  return new (p) G();
}

void link_all(G* g) {
  g->all_prev = nullptr;
  g->all_next = g_sched.all;
  if (g_sched.all) g_sched.all->all_prev = g;
  g_sched.all = g;
}

void unlink_all(G* g) {
  if (g->all_prev) g->all_prev->all_next = g->all_next;
  else g_sched.all = g->all_next;
  if (g->all_next) g->all_next->all_prev = g->all_prev;
  g->all_prev = g->all_next = nullptr;
}

std::string frames_of(G* g) {
  if (!g_sched.trace || !g->vm) return "";
  return g_sched.trace(g->vm);
}

[[noreturn]] void deadlock() {
  std::vector<G*> gs;
  for (G* g = g_sched.all; g; g = g->all_next) gs.push_back(g);
  std::sort(gs.begin(), gs.end(), [](G* a, G* b) { return a->id < b->id; });
  std::string text = "fatal error: all goroutines are asleep - deadlock!\n";
  for (G* g : gs) {
    text += "\ngoroutine " + std::to_string(g->id) + " [" + wait_reason_text(g->why) + "]:\n";
    text += frames_of(g);
  }
  std::fflush(stdout);
  write_stderr(text);
  std::_Exit(2);
}

// g_sched.mu held.
void check_dead() {
  if (g_sched.live > 0 && g_sched.parked >= g_sched.live && g_sched.timers == 0) deadlock();
}

void* worker_main(void* p);

void start_thread(G* g) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kStackBytes);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t t;
  int rc = GC_pthread_create(&t, &attr, worker_main, g);
  pthread_attr_destroy(&attr);
  if (rc != 0) fatal_error("runtime: failed to create new OS thread (have " + std::to_string(num_goroutine()) + " goroutines)");
}

void goroutine_exit(G* g) {
  std::lock_guard lk(g_sched.mu);
  unlink_all(g);
  g->vm = nullptr;
  g_sched.live--;
  check_dead();
}

// Waits for the next goroutine; false when the thread should end.
bool wait_for_work(G* g) {
  {
    std::lock_guard lk(g_pool_mu);
    if (g_nidle >= kMaxIdle) {
      g->pool_next = g_free;
      g_free = g;
      return false;
    }
    g->work.store(0);
    g->idle = true;
    g->pool_next = g_idle;
    g_idle = g;
    g_nidle++;
  }
  timespec ts{kIdleSeconds, 0};
  while (g->work.load(std::memory_order_acquire) == 0) {
    long r = futex(&g->work, FUTEX_WAIT_PRIVATE, 0, &ts);
    if (r != 0 && errno == ETIMEDOUT) {
      std::lock_guard lk(g_pool_mu);
      if (!g->idle) continue;  // a goroutine was handed over meanwhile
      for (G** pp = &g_idle; *pp; pp = &(*pp)->pool_next)
        if (*pp == g) {
          *pp = g->pool_next;
          break;
        }
      g_nidle--;
      g->idle = false;
      g->pool_next = g_free;
      g_free = g;
      return false;
    }
  }
  return true;
}

void* worker_main(void* p) {
  G* g = static_cast<G*>(p);
  tl_g = g;
  do {
    GoEntry e = g->entry;
    void* a = g->arg;
    g->arg = nullptr;
    e(a);
    goroutine_exit(g);
  } while (wait_for_work(g));
  tl_g = nullptr;
  return nullptr;
}

}  // namespace

const char* wait_reason_text(WaitReason r) {
  switch (r) {
    case WaitReason::None: return "running";
    case WaitReason::ChanReceive: return "chan receive";
    case WaitReason::ChanSend: return "chan send";
    case WaitReason::ChanReceiveNil: return "chan receive (nil chan)";
    case WaitReason::ChanSendNil: return "chan send (nil chan)";
    case WaitReason::Select: return "select";
    case WaitReason::SelectNoCases: return "select (no cases)";
    case WaitReason::Semacquire: return "semacquire";
    case WaitReason::CondWait: return "sync.Cond.Wait";
    case WaitReason::Sleep: return "sleep";
  }
  return "";
}

G* getg() {
  if (G* g = tl_g) return g;
  G* g = new_g();
  std::lock_guard lk(g_sched.mu);
  if (!g_sched.have_main) {
    g_sched.have_main = true;
    g->counted = true;
    link_all(g);
  }
  g->id = g_sched.next_id++;
  tl_g = g;
  return g;
}

int64_t goid(const G* g) { return g->id; }

void set_vm_state(void* vm) {
  G* g = getg();
  std::lock_guard lk(g_sched.mu);
  g->vm = vm;
}

void set_trace_hook(TraceHook h) {
  std::lock_guard lk(g_sched.mu);
  g_sched.trace = h;
}

void go_spawn(GoEntry entry, void* arg) {
  getg();  // the creator is registered before the count can see the new goroutine
  G* g = nullptr;
  bool reuse = false;
  {
    std::lock_guard lk(g_pool_mu);
    if (g_idle) {
      g = g_idle;
      g_idle = g->pool_next;
      g_nidle--;
      g->idle = false;
      reuse = true;
    } else if (g_free) {
      g = g_free;
      g_free = g->pool_next;
    }
  }
  if (!g) g = new_g();
  g->entry = entry;
  g->arg = arg;
  g->counted = true;
  g->why = WaitReason::None;
  {
    std::lock_guard lk(g_sched.mu);
    g->id = g_sched.next_id++;
    g_sched.live++;
    link_all(g);
  }
  if (reuse) {
    g->work.store(1, std::memory_order_release);
    futex(&g->work, FUTEX_WAKE_PRIVATE, 1);
  } else {
    start_thread(g);
  }
}

int64_t num_goroutine() {
  std::lock_guard lk(g_sched.mu);
  return g_sched.live;
}

void gosched() { sched_yield(); }

void park(WaitReason why, void (*unlock)(void*), void* arg) {
  G* g = getg();
  g->wake.store(0, std::memory_order_relaxed);
  {
    std::lock_guard lk(g_sched.mu);
    g->why = why;
    if (g->counted) {
      g_sched.parked++;
      check_dead();
    }
  }
  if (unlock) unlock(arg);
  // A short spin first: the partner of a channel hand-off often answers within microseconds.
  for (int i = 0; i < 200; i++) {
    if (g->wake.load(std::memory_order_acquire)) return;
    __builtin_ia32_pause();
  }
  while (g->wake.load(std::memory_order_acquire) == 0) futex(&g->wake, FUTEX_WAIT_PRIVATE, 0);
}

void ready(G* g) {
  {
    std::lock_guard lk(g_sched.mu);
    if (g->counted) g_sched.parked--;
    g->why = WaitReason::None;
  }
  g->wake.store(1, std::memory_order_release);
  futex(&g->wake, FUTEX_WAKE_PRIVATE, 1);
}

void timers_add(int64_t n) {
  std::lock_guard lk(g_sched.mu);
  g_sched.timers += n;
  if (n < 0) check_dead();
}

void fatal_error(const std::string& msg) {
  std::string text = "fatal error: " + msg + "\n";
  if (G* g = tl_g) {
    std::lock_guard lk(g_sched.mu);
    text += "\ngoroutine " + std::to_string(g->id) + " [running]:\n" + frames_of(g);
  }
  std::fflush(stdout);
  write_stderr(text);
  std::_Exit(2);
}

}  // namespace zerl::rt
