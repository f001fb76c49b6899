// Channels, select and goroutines (see chan.h).
#include "interp/vm/chan.h"

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <gc/gc.h>
#include <gc/gc_allocator.h>

#include "interp/runtime/gc.h"
#include "interp/runtime/panic.h"
#include "interp/runtime/print.h"
#include "interp/vm/vm.h"

namespace zerl::vm {

namespace {

std::mutex g_mu;               // guards every channel and the goroutine counts
int64_t g_live = 1;            // goroutines alive (main included)
int64_t g_blocked = 0;         // goroutines blocked in channel operations

// A blocked operation; a select shares one token among its cases.
struct Token {
  std::condition_variable cv;  // the blocked goroutine waits here
  bool fired = false;
  int64_t which = -1;    // the case that completed
  bool closed = false;   // woken by close (a send then panics)
};

struct Waiter {
  Token* tok;
  int64_t index;
  void* data;
  bool* ok;
};

}  // namespace

// Waiters live on the blocked goroutine's C++ stack; the queues only hold them while it waits.
struct Chan {
  const rt::RType* elem;
  int64_t esize;
  int64_t cap;
  int64_t count = 0, head = 0;
  uint8_t* buf;  // GC memory, cap * esize bytes
  bool closed = false;
  std::deque<Waiter*, gc_allocator<Waiter*>>* sendq;
  std::deque<Waiter*, gc_allocator<Waiter*>>* recvq;
};

namespace {

void copy_elem(Chan* c, void* dst, const void* src) {
  if (dst && c->esize) std::memcpy(dst, src, size_t(c->esize));
}

void zero_elem(Chan* c, void* dst) {
  if (dst && c->esize) std::memset(dst, 0, size_t(c->esize));
}

[[noreturn]] void deadlock() {
  std::fflush(stdout);
  rt::write_stderr("fatal error: all goroutines are asleep - deadlock!\n\ngoroutine 1 [chan receive]:\n");
  std::_Exit(2);
}

// Blocks (g_mu held) until tok fires.
// The goroutine counts as blocked until a waker fires its token (fire() uncounts it), so a
// goroutine that exits right after waking another sees the true count.
void wait_for(std::unique_lock<std::mutex>& lk, Token& tok) {
  g_blocked++;
  if (g_blocked >= g_live) deadlock();
  tok.cv.wait(lk, [&] { return tok.fired; });
}

// The first waiter of q whose token has not fired, removed from q.
Waiter* take(std::deque<Waiter*, gc_allocator<Waiter*>>& q) {
  while (!q.empty()) {
    Waiter* w = q.front();
    q.pop_front();
    if (!w->tok->fired) return w;
  }
  return nullptr;
}

void fire(Waiter* w, bool closed = false) {
  g_blocked--;
  w->tok->fired = true;
  w->tok->which = w->index;
  w->tok->closed = closed;
  w->tok->cv.notify_one();
}

// Tries a send without blocking (g_mu held).
bool try_send(Chan* c, const void* v) {
  if (c->closed) {
    g_mu.unlock();
    rt::panic_plain("send on closed channel");
  }
  if (Waiter* w = take(*c->recvq)) {
    copy_elem(c, w->data, v);
    if (w->ok) *w->ok = true;
    fire(w);
    return true;
  }
  if (c->count < c->cap) {
    copy_elem(c, c->buf + ((c->head + c->count) % c->cap) * c->esize, v);
    c->count++;
    return true;
  }
  return false;
}

// Tries a receive without blocking (g_mu held).
bool try_recv(Chan* c, void* dst, bool* ok) {
  if (c->count > 0) {
    copy_elem(c, dst, c->buf + c->head * c->esize);
    c->head = (c->head + 1) % c->cap;
    c->count--;
    if (ok) *ok = true;
    if (Waiter* w = take(*c->sendq)) {
      copy_elem(c, c->buf + ((c->head + c->count) % c->cap) * c->esize, w->data);
      c->count++;
      fire(w);
      }
    return true;
  }
  if (Waiter* w = take(*c->sendq)) {
    copy_elem(c, dst, w->data);
    if (ok) *ok = true;
    fire(w);
    return true;
  }
  if (c->closed) {
    zero_elem(c, dst);
    if (ok) *ok = false;
    return true;
  }
  return false;
}

void remove_waiter(std::deque<Waiter*, gc_allocator<Waiter*>>& q, Waiter* w) {
  for (auto it = q.begin(); it != q.end(); ++it)
    if (*it == w) {
      q.erase(it);
      return;
    }
}

}  // namespace

Chan* chan_make(const rt::RType* elem, int64_t cap) {
  if (cap < 0 || (elem->size && cap > (int64_t(1) << 40) / elem->size)) rt::panic_plain("makechan: size out of range");
  auto* c = static_cast<Chan*>(GC_MALLOC(sizeof(Chan)));
  new (c) Chan{};
  c->elem = elem;
  c->esize = elem->size;
  c->cap = cap;
  c->buf = static_cast<uint8_t*>(rt::gc_alloc(size_t(std::max<int64_t>(cap * c->esize, 1)), elem->has_pointers));
  using Q = std::deque<Waiter*, gc_allocator<Waiter*>>;
  c->sendq = new (GC_MALLOC(sizeof(Q))) Q();
  c->recvq = new (GC_MALLOC(sizeof(Q))) Q();
  return c;
}

void chan_send(Chan* c, const void* v) {
  std::unique_lock lk(g_mu);
  Token tok;
  if (!c) {
    wait_for(lk, tok);  // blocks forever
  }
  if (try_send(c, v)) return;
  Waiter w{&tok, 0, const_cast<void*>(v), nullptr};
  c->sendq->push_back(&w);
  wait_for(lk, tok);
  if (tok.closed) {
    lk.unlock();
    rt::panic_plain("send on closed channel");
  }
}

bool chan_recv(Chan* c, void* dst) {
  std::unique_lock lk(g_mu);
  Token tok;
  if (!c) wait_for(lk, tok);
  bool ok = false;
  if (try_recv(c, dst, &ok)) return ok;
  Waiter w{&tok, 0, dst, &ok};
  c->recvq->push_back(&w);
  wait_for(lk, tok);
  return ok;
}

void chan_close(Chan* c) {
  std::unique_lock lk(g_mu);
  if (!c) {
    lk.unlock();
    rt::panic_plain("close of nil channel");
  }
  if (c->closed) {
    lk.unlock();
    rt::panic_plain("close of closed channel");
  }
  c->closed = true;
  while (Waiter* w = take(*c->recvq)) {
    zero_elem(c, w->data);
    if (w->ok) *w->ok = false;
    fire(w);
  }
  while (Waiter* w = take(*c->sendq)) fire(w, true);
}

int64_t chan_len(Chan* c) {
  if (!c) return 0;
  std::lock_guard lk(g_mu);
  return c->count;
}

int64_t chan_cap(Chan* c) { return c ? c->cap : 0; }

int64_t chan_select(SelectCase* cases, int64_t n, bool has_default) {
  std::unique_lock lk(g_mu);
  thread_local std::minstd_rand rng(uint32_t(reinterpret_cast<uintptr_t>(&rng)));
  int64_t start = n > 0 ? int64_t(rng() % uint64_t(n)) : 0;
  for (int64_t k = 0; k < n; k++) {
    int64_t i = (start + k) % n;
    SelectCase& sc = cases[i];
    if (!sc.chan) continue;
    if (sc.dir == 1 ? try_send(sc.chan, sc.data) : try_recv(sc.chan, sc.data, sc.ok)) return i;
  }
  if (has_default) return -1;
  Token tok;
  std::vector<Waiter> ws(size_t(std::max<int64_t>(n, 1)));
  for (int64_t i = 0; i < n; i++) {
    SelectCase& sc = cases[i];
    if (!sc.chan) continue;
    ws[size_t(i)] = Waiter{&tok, i, sc.data, sc.ok};
    (sc.dir == 1 ? sc.chan->sendq : sc.chan->recvq)->push_back(&ws[size_t(i)]);
  }
  wait_for(lk, tok);
  for (int64_t i = 0; i < n; i++) {
    SelectCase& sc = cases[i];
    if (!sc.chan) continue;
    remove_waiter(*(sc.dir == 1 ? sc.chan->sendq : sc.chan->recvq), &ws[size_t(i)]);
  }
  if (tok.closed && cases[tok.which].dir == 1) {
    lk.unlock();
    rt::panic_plain("send on closed channel");
  }
  return tok.which;
}

// ---- goroutines ----

namespace {
std::atomic<int64_t> g_next_id{2};
}

void go_start(void* closure, const void* args, int64_t size) {
  // The argument copy lives in GC memory the new thread reaches through its own frame.
  void* copy = rt::gc_alloc(size_t(std::max<int64_t>(size, 8)), true);
  std::memcpy(copy, args, size_t(size));
  void** hold = static_cast<void**>(GC_MALLOC_UNCOLLECTABLE(2 * sizeof(void*)));
  hold[0] = closure;
  hold[1] = copy;
  {
    std::lock_guard lk(g_mu);
    g_live++;
  }
  int64_t id = g_next_id++;
  std::thread([hold, size, id] {
    rt::gc_register_thread();
    {
      Thread t(size_t(256) << 20);
      void* cl = hold[0];
      void* a = hold[1];
      GC_FREE(hold);
      t.run_goroutine(cl, a, size, id);
    }
    {
      std::lock_guard lk(g_mu);
      g_live--;
      if (g_blocked >= g_live && g_live > 0) deadlock();  // the others all wait for each other
    }
    rt::gc_unregister_thread();
  }).detach();
}

int64_t goroutine_count() {
  std::lock_guard lk(g_mu);
  return g_live;
}

void gosched() { std::this_thread::yield(); }

}  // namespace zerl::vm
