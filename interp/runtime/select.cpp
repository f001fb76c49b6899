// select (see select.h): the cases are polled in a random order with every channel locked (in
// address order, so that selects never deadlock each other); when none is ready, a waiter is
// queued on every channel and the first operation to claim the select wins.
#include "interp/runtime/select.h"

#include <algorithm>
#include <random>
#include <vector>

#include "interp/runtime/chan_impl.h"
#include "interp/runtime/panic.h"

namespace zerl::rt {

using namespace chanimpl;

namespace {

uint64_t fastrand() {
  thread_local uint64_t s = [] {
    std::random_device rd;
    return (uint64_t(rd()) << 32 | rd()) | 1;
  }();
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  return s;
}

struct Locks {
  std::vector<Chan*> chans;  // distinct, in address order
  void lock() {
    for (Chan* c : chans) c->mu.lock();
  }
  void unlock() {
    for (auto it = chans.rbegin(); it != chans.rend(); ++it) (*it)->mu.unlock();
  }
};

void unlock_all(void* p) { static_cast<Locks*>(p)->unlock(); }

}  // namespace

int64_t select(SelectCase* cases, int64_t n, bool has_default) {
  Locks locks;
  std::vector<int64_t> order;
  for (int64_t i = 0; i < n; i++) {
    if (!cases[i].chan) continue;
    order.push_back(i);
    locks.chans.push_back(cases[i].chan);
  }
  if (order.empty()) {
    if (has_default) return -1;
    block_forever(n == 0 ? WaitReason::SelectNoCases : WaitReason::Select);
  }
  for (size_t i = order.size(); i > 1; i--) std::swap(order[i - 1], order[fastrand() % i]);
  std::sort(locks.chans.begin(), locks.chans.end());
  locks.chans.erase(std::unique(locks.chans.begin(), locks.chans.end()), locks.chans.end());

  locks.lock();
  for (int64_t i : order) {
    SelectCase& sc = cases[i];
    if (sc.dir == kSelectSend) {
      SendResult r = send_locked(sc.chan, sc.data);
      if (r == SendResult::Wait) continue;
      locks.unlock();
      if (r == SendResult::Closed) panic_plain("send on closed channel");
      return i;
    }
    if (recv_locked(sc.chan, sc.data, sc.ok)) {
      locks.unlock();
      return i;
    }
  }
  if (has_default) {
    locks.unlock();
    return -1;
  }

  SelectState st;
  std::vector<Sudog> waiters(order.size());
  G* g = getg();
  for (size_t k = 0; k < order.size(); k++) {
    SelectCase& sc = cases[order[k]];
    Sudog& s = waiters[k];
    s.g = g;
    s.elem = sc.data;
    s.sel = &st;
    s.index = order[k];
    (sc.dir == kSelectSend ? sc.chan->sendq : sc.chan->recvq).push(&s);
  }
  park(WaitReason::Select, unlock_all, &locks);

  locks.lock();
  for (size_t k = 0; k < order.size(); k++) {
    SelectCase& sc = cases[order[k]];
    (sc.dir == kSelectSend ? sc.chan->sendq : sc.chan->recvq).remove(&waiters[k]);
  }
  locks.unlock();
  Sudog* w = st.winner;
  SelectCase& sc = cases[w->index];
  if (sc.dir == kSelectSend) {
    if (!w->success) panic_plain("send on closed channel");
  } else if (sc.ok) {
    *sc.ok = w->success;
  }
  return w->index;
}

}  // namespace zerl::rt
