// Channels (see chan.h).
#include "interp/runtime/chan.h"

#include <gc/gc.h>

#include <limits>
#include <new>

#include "interp/runtime/chan_impl.h"
#include "interp/runtime/gc.h"
#include "interp/runtime/panic.h"

namespace zerl::rt {

namespace chanimpl {

// Moves values between goroutines under each channel's lock. Blocking and try forms alike start
// with send_locked or recv_locked, which finish whatever can be done at once; a blocking call that
// must wait queues a Sudog on its own stack and parks. Whoever completes it dequeues it, copies
// the value, sets success and readies the goroutine, so the woken side need not look at the
// channel again.
SendResult send_locked(Chan* c, const void* v) {
  if (c->closed) return SendResult::Closed;
  // A receiver queues only when the buffer is empty, so handing it the value directly cannot
  // overtake buffered ones.
  if (Sudog* s = c->recvq.pop()) {
    copy_elem(c, s->elem, v);
    s->success = true;
    ready(s->g);
    return SendResult::Done;
  }
  if (c->count < c->cap) {
    copy_elem(c, c->buf + c->sendx * c->esize, v);
    if (++c->sendx == c->cap) c->sendx = 0;
    c->count++;
    return SendResult::Done;
  }
  return SendResult::Wait;
}

bool recv_locked(Chan* c, void* dst, bool* ok) {
  if (c->count > 0) {
    uint8_t* slot = c->buf + c->recvx * c->esize;
    copy_elem(c, dst, slot);
    if (Sudog* s = c->sendq.pop()) {
      // The buffer is full: the waiting sender's value takes the freed slot.
      copy_elem(c, slot, s->elem);
      s->success = true;
      ready(s->g);
      // The count stays at cap. With cap 3 and recvx 2, refilled slot 2 now holds the newest
      // value, so both indexes wrap to 0, the oldest.
      if (++c->recvx == c->cap) c->recvx = 0;
      c->sendx = c->recvx;
    } else {
      zero_elem(c, slot);  // no stale pointers for the collector
      if (++c->recvx == c->cap) c->recvx = 0;
      c->count--;
    }
    if (ok) *ok = true;
    return true;
  }
  if (Sudog* s = c->sendq.pop()) {
    copy_elem(c, dst, s->elem);
    s->success = true;
    ready(s->g);
    if (ok) *ok = true;
    return true;
  }
  // Tested last, so values buffered before the close still come out first.
  if (c->closed) {
    zero_elem(c, dst);
    if (ok) *ok = false;
    return true;
  }
  return false;
}

void block_forever(WaitReason why) {
  park(why, nullptr, nullptr);
  fatal_error("unreachable: a goroutine blocked forever was readied");
}

}  // namespace chanimpl

using namespace chanimpl;

namespace {
void unlock_chan(void* c) { static_cast<Chan*>(c)->mu.unlock(); }
}  // namespace

Chan* chan_make(const RType* elem, int64_t cap) {
  int64_t esize = int64_t(elem->size);
  // Dividing the limit avoids overflow in cap * esize: with 8-byte elements, cap may reach 2^37.
  // Zero-size elements need no buffer and skip this bound.
  if (cap < 0 || (esize > 0 && cap > (int64_t(1) << 40) / esize)) panic_plain("makechan: size out of range");
  auto* c = static_cast<Chan*>(GC_MALLOC(sizeof(Chan)));
  if (!c) panic_plain("makechan: size out of range");
  new (c) Chan();
  c->elem = elem;
  c->esize = esize;
  c->cap = cap;
  if (cap > 0 && esize > 0) c->buf = static_cast<uint8_t*>(gc_alloc(size_t(cap * esize), elem->has_pointers));
  return c;
}

void chan_send(Chan* c, const void* v) {
  if (!c) block_forever(WaitReason::ChanSendNil);
  c->mu.lock();
  switch (send_locked(c, v)) {
    case SendResult::Done: c->mu.unlock(); return;
    case SendResult::Closed: c->mu.unlock(); panic_plain("send on closed channel");
    case SendResult::Wait: break;
  }
  Sudog me{getg(), const_cast<void*>(v)};
  c->sendq.push(&me);
  // The lock is still held here and goes to park along with the function that releases it. The
  // queue points at me on this stack, so this frame must outlive the wait.
  park(WaitReason::ChanSend, unlock_chan, c);
  if (!me.success) panic_plain("send on closed channel");
}

bool chan_recv(Chan* c, void* dst) {
  if (!c) block_forever(WaitReason::ChanReceiveNil);
  c->mu.lock();
  bool ok = false;
  if (recv_locked(c, dst, &ok)) {
    c->mu.unlock();
    return ok;
  }
  Sudog me{getg(), dst};
  c->recvq.push(&me);
  park(WaitReason::ChanReceive, unlock_chan, c);
  return me.success;  // a close zeroed *dst
}

bool chan_try_send(Chan* c, const void* v) {
  if (!c) return false;
  std::unique_lock lk(c->mu);
  switch (send_locked(c, v)) {
    case SendResult::Done: return true;
    case SendResult::Closed: lk.unlock(); panic_plain("send on closed channel");
    case SendResult::Wait: break;
  }
  return false;
}

bool chan_try_recv(Chan* c, void* dst, bool* ok) {
  if (!c) return false;
  std::lock_guard lk(c->mu);
  return recv_locked(c, dst, ok);
}

void chan_close(Chan* c) {
  if (!c) panic_plain("close of nil channel");
  std::unique_lock lk(c->mu);
  if (c->closed) {
    lk.unlock();
    panic_plain("close of closed channel");
  }
  c->closed = true;
  // Queued receivers imply an empty buffer, so each gets a zero value. Senders woken below see
  // success false and panic in chan_send.
  while (Sudog* s = c->recvq.pop()) {
    zero_elem(c, s->elem);
    s->success = false;
    ready(s->g);
  }
  while (Sudog* s = c->sendq.pop()) {
    s->success = false;
    ready(s->g);
  }
}

int64_t chan_len(const Chan* c) {
  if (!c) return 0;
  std::lock_guard lk(const_cast<Chan*>(c)->mu);
  return c->count;
}

int64_t chan_cap(const Chan* c) { return c ? c->cap : 0; }

const RType* chan_elem(const Chan* c) { return c ? c->elem : nullptr; }

}  // namespace zerl::rt
