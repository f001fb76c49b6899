// Channel internals shared by chan.cpp and select.cpp.
#pragma once

#include <atomic>
#include <cstring>
#include <mutex>

#include "interp/runtime/chan.h"
#include "interp/runtime/sched.h"

namespace zerl::rt::chanimpl {

struct Sudog;

// Shared by the waiters of one select: the first operation to claim it wins.
struct SelectState {
  std::atomic<uint32_t> done{0};
  Sudog* winner = nullptr;
};

// A goroutine waiting in a channel queue; lives on that goroutine's stack.
struct Sudog {
  G* g;
  void* elem;                  // send: the value; receive: the destination (may be null)
  SelectState* sel = nullptr;  // null for a plain send or receive
  int64_t index = 0;           // the select case
  bool success = false;        // set by the waker: false when woken by close
  bool queued = false;
  Sudog* prev = nullptr;
  Sudog* next = nullptr;
};

struct WaitQ {
  Sudog* first = nullptr;
  Sudog* last = nullptr;

  void push(Sudog* s) {
    s->prev = last;
    s->next = nullptr;
    if (last) last->next = s;
    else first = s;
    last = s;
    s->queued = true;
  }
  void remove(Sudog* s) {
    if (!s->queued) return;
    if (s->prev) s->prev->next = s->next;
    else first = s->next;
    if (s->next) s->next->prev = s->prev;
    else last = s->prev;
    s->prev = s->next = nullptr;
    s->queued = false;
  }
  // The first waiter that can still be completed, taken out of the queue (a select's waiter
  // only when this claims its select).
  Sudog* pop() {
    while (Sudog* s = first) {
      remove(s);
      if (s->sel) {
        uint32_t z = 0;
        if (!s->sel->done.compare_exchange_strong(z, 1)) continue;
        s->sel->winner = s;
      }
      return s;
    }
    return nullptr;
  }
};

}  // namespace zerl::rt::chanimpl

namespace zerl::rt {

struct Chan {
  std::mutex mu;
  const RType* elem;
  int64_t esize;
  int64_t cap;
  int64_t count = 0;
  int64_t recvx = 0;
  int64_t sendx = 0;
  uint8_t* buf = nullptr;
  bool closed = false;
  chanimpl::WaitQ recvq;
  chanimpl::WaitQ sendq;
};

namespace chanimpl {

inline void copy_elem(const Chan* c, void* dst, const void* src) {
  if (dst && c->esize) std::memcpy(dst, src, size_t(c->esize));
}
inline void zero_elem(const Chan* c, void* dst) {
  if (dst && c->esize) std::memset(dst, 0, size_t(c->esize));
}

// The operations once c->mu is held, without waiting. A receive from a closed, drained channel
// completes with *ok = false.
enum class SendResult { Done, Wait, Closed };
SendResult send_locked(Chan* c, const void* v);
bool recv_locked(Chan* c, void* dst, bool* ok);

[[noreturn]] void block_forever(WaitReason why);

}  // namespace chanimpl
}  // namespace zerl::rt
