// Goroutine threads, parking and deadlock detection (see sched.h).
#include "interp/runtime/sched.h"

#ifndef GC_THREADS
#define GC_THREADS
#endif
#define GC_NO_THREAD_REDIRECTS  // threads register themselves: their creator does not wait
#include <gc/gc.h>
#include <linux/futex.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "interp/runtime/gc.h"
#include "interp/runtime/print.h"

namespace zerl::rt {

struct G {
  int64_t id = 0;
  bool counted = false;                  // main and spawned goroutines take part in deadlock counts
  std::atomic<WaitReason> why{WaitReason::None};
  std::atomic<uint32_t> wake{0};         // 0 parked, 1 readied, 2 asleep in the kernel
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

constexpr size_t kStackBytes = size_t(2) << 20;  // only touched pages count
constexpr int kMaxIdle = 256;
constexpr int kIdleSeconds = 5;

long futex(std::atomic<uint32_t>* w, int op, uint32_t val, const timespec* ts = nullptr) {
  return syscall(SYS_futex, reinterpret_cast<uint32_t*>(w), op, val, ts, nullptr, 0);
}

// Live and parked goroutines in one word (live << 32 | parked), so that the change that makes
// every goroutine parked sees it; with the timer count, the deadlock test is Dekker-style.
constexpr uint64_t kLive = uint64_t(1) << 32;
std::atomic<uint64_t> g_counts{kLive};  // main is live from the start
std::atomic<int64_t> g_timers{0};
std::atomic<int> g_spinning{0};  // goroutines spinning in park
std::atomic<bool> g_main_gone{false};  // main ended by runtime.Goexit

struct Sched {
  std::mutex mu;  // the list of goroutines, ids and the trace hook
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
    text += "\ngoroutine " + std::to_string(g->id) + " [" + wait_reason_text(g->why.load()) + "]:\n";
    text += frames_of(g);
  }
  std::fflush(stdout);
  write_stderr(text);
  std::_Exit(2);
}

[[noreturn]] void no_goroutines() {
  std::fflush(stdout);
  write_stderr("fatal error: no goroutines (main called runtime.Goexit) - deadlock!\n");
  std::_Exit(2);
}

// After a change of the counts to w.
void check_dead(uint64_t w) {
  uint64_t live = w >> 32, parked = w & 0xffffffff;
  if (live == 0 && g_main_gone.load()) no_goroutines();
  if (live == 0 || parked < live || g_timers.load() != 0) return;
  std::lock_guard lk(g_sched.mu);
  deadlock();
}

void* worker_main(void* p);

void start_thread(G* g) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kStackBytes);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t t;
  int rc = pthread_create(&t, &attr, worker_main, g);
  pthread_attr_destroy(&attr);
  if (rc != 0) fatal_error("runtime: failed to create new OS thread (have " + std::to_string(num_goroutine()) + " goroutines)");
}

void goroutine_exit(G* g) {
  {
    std::lock_guard lk(g_sched.mu);
    unlink_all(g);
    g->vm = nullptr;
  }
  check_dead(g_counts.fetch_sub(kLive) - kLive);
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
  G* g = static_cast<G*>(p);  // uncollectable: g->arg stays reachable until we are registered
  gc_register_thread();
  tl_g = g;
  do {
    GoEntry e = g->entry;
    void* a = g->arg;
    g->arg = nullptr;
    e(a);
    a = nullptr;
    gc_clear_stack(16 << 10);  // a parked thread keeps no dead words of the goroutine it ran
    goroutine_exit(g);
  } while (wait_for_work(g));
  tl_g = nullptr;
  gc_unregister_thread();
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

std::string other_goroutines_text(std::string (*frames)(void* vm)) {
  G* self = getg();
  std::lock_guard lk(g_sched.mu);
  std::vector<G*> gs;
  for (G* g = g_sched.all; g; g = g->all_next)
    if (g != self) gs.push_back(g);
  std::sort(gs.begin(), gs.end(), [](G* a, G* b) { return a->id < b->id; });
  std::string text;
  for (G* g : gs) {
    WaitReason why = g->why.load();
    text += "\ngoroutine " + std::to_string(g->id) + " [" +
            (why == WaitReason::None ? "runnable" : wait_reason_text(why)) + "]:\n";
    if (why != WaitReason::None && g->vm) text += frames(g->vm);
  }
  return text;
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
  g->why.store(WaitReason::None);
  {
    std::lock_guard lk(g_sched.mu);
    g->id = g_sched.next_id++;
    link_all(g);
  }
  g_counts.fetch_add(kLive);
  if (reuse) {
    g->work.store(1, std::memory_order_release);
    futex(&g->work, FUTEX_WAKE_PRIVATE, 1);
  } else {
    start_thread(g);
  }
}

int64_t num_goroutine() { return int64_t(g_counts.load() >> 32); }

void gosched() { sched_yield(); }

void park(WaitReason why, void (*unlock)(void*), void* arg) {
  G* g = getg();
  g->wake.store(0, std::memory_order_relaxed);
  g->why.store(why, std::memory_order_relaxed);
  if (g->counted) check_dead(g_counts.fetch_add(1) + 1);
  if (unlock) unlock(arg);
  // A short spin first: the partner of a channel hand-off often answers within microseconds,
  // and a waker that finds us spinning needs no system call. Only a few goroutines spin at a
  // time, so that thousands parking at once do not take the machine's cores.
  static const int max_spinners = std::max(1, int(std::thread::hardware_concurrency()) / 2);
  if (g_spinning.fetch_add(1, std::memory_order_relaxed) < max_spinners) {
    for (int i = 0; i < 2000; i++) {
      if (g->wake.load(std::memory_order_acquire) == 1) break;
      __builtin_ia32_pause();
    }
  }
  g_spinning.fetch_sub(1, std::memory_order_relaxed);
  if (g->wake.load(std::memory_order_acquire) == 1) return;
  uint32_t parked = 0;
  if (!g->wake.compare_exchange_strong(parked, 2, std::memory_order_acq_rel)) return;  // readied
  while (g->wake.load(std::memory_order_acquire) != 1) futex(&g->wake, FUTEX_WAIT_PRIVATE, 2);
}

void ready(G* g) {
  g->why.store(WaitReason::None, std::memory_order_relaxed);
  if (g->counted) g_counts.fetch_sub(1);
  if (g->wake.exchange(1, std::memory_order_acq_rel) == 2) futex(&g->wake, FUTEX_WAKE_PRIVATE, 1);
}

void timers_add(int64_t n) {
  g_timers.fetch_add(n);
  if (n < 0) check_dead(g_counts.load());
}

namespace {
void on_fault(int sig, siginfo_t* info, void*) {
  char buf[256];
  auto addr = reinterpret_cast<uintptr_t>(info->si_addr);
  const char* name = sig == SIGBUS ? "SIGBUS: bus error" : "SIGSEGV: segmentation violation";
  int n;
  if (addr < 0x1000)
    n = std::snprintf(buf, sizeof buf,
                      "panic: runtime error: invalid memory address or nil pointer dereference\n"
                      "[signal %s code=0x%x addr=0x%zx]\n",
                      name, unsigned(info->si_code), size_t(addr));
  else
    n = std::snprintf(buf, sizeof buf, "unexpected fault address 0x%zx\nfatal error: fault\n[signal %s code=0x%x addr=0x%zx]\n",
                      size_t(addr), name, unsigned(info->si_code), size_t(addr));
  if (G* g = tl_g; g && n > 0 && size_t(n) < sizeof buf)
    n += std::snprintf(buf + n, sizeof buf - size_t(n), "\ngoroutine %lld [running]:\n", (long long)g->id);
  std::fflush(stdout);
  if (n > 0) (void)!write(2, buf, std::min(size_t(n), sizeof buf - 1));
  _exit(2);
}
}  // namespace

void install_fault_handler() {
  struct sigaction sa {};
  sa.sa_sigaction = on_fault;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGSEGV, &sa, nullptr);
  sigaction(SIGBUS, &sa, nullptr);
}

void main_goexit() {
  G* g = getg();
  {
    std::lock_guard lk(g_sched.mu);
    unlink_all(g);
    g->vm = nullptr;
  }
  g->counted = false;
  g_main_gone.store(true);
  check_dead(g_counts.fetch_sub(kLive) - kLive);
  for (;;) pause();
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
