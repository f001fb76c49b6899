// Address-keyed waits and notify lists (see sema.h): waiters hang off a hashed table of
// buckets, each with its own lock.
#include "interp/runtime/sema.h"

#include <atomic>
#include <mutex>

namespace zerl::rt {

namespace {

struct Waiter {
  G* g;
  const void* addr;
  uint32_t ticket;
  Waiter* next;
};

struct Bucket {
  std::mutex mu;
  Waiter* head = nullptr;
};

constexpr size_t kBuckets = 251;
Bucket g_buckets[kBuckets];

Bucket& bucket(const void* addr) { return g_buckets[(reinterpret_cast<uintptr_t>(addr) >> 3) % kBuckets]; }

void unlock_bucket(void* b) { static_cast<Bucket*>(b)->mu.unlock(); }

void append(Bucket& b, Waiter* w) {
  Waiter** pp = &b.head;
  while (*pp) pp = &(*pp)->next;
  *pp = w;
}

uint32_t load(const uint32_t* p) { return std::atomic_ref<uint32_t>(*const_cast<uint32_t*>(p)).load(); }

}  // namespace

void wait_on(const uint32_t* addr, uint32_t val, WaitReason why) {
  Bucket& b = bucket(addr);
  b.mu.lock();
  if (load(addr) != val) {
    b.mu.unlock();
    return;
  }
  Waiter w{getg(), addr, 0, nullptr};
  append(b, &w);
  park(why, unlock_bucket, &b);
}

int64_t wake_on(const uint32_t* addr, int64_t n) {
  Bucket& b = bucket(addr);
  std::lock_guard lk(b.mu);
  int64_t woken = 0;
  for (Waiter** pp = &b.head; *pp && (n < 0 || woken < n);) {
    Waiter* w = *pp;
    if (w->addr != addr) {
      pp = &w->next;
      continue;
    }
    *pp = w->next;
    ready(w->g);  // w lives on the waiter's stack: not touched after this
    woken++;
  }
  return woken;
}

uint32_t notify_add(uint32_t* list) { return std::atomic_ref<uint32_t>(list[0]).fetch_add(1); }

void notify_wait(uint32_t* list, uint32_t ticket) {
  Bucket& b = bucket(list);
  b.mu.lock();
  // Tickets below `notify` were notified already (wrap-around safe comparison).
  if (int32_t(ticket - load(&list[1])) < 0) {
    b.mu.unlock();
    return;
  }
  Waiter w{getg(), list, ticket, nullptr};
  append(b, &w);
  park(WaitReason::CondWait, unlock_bucket, &b);
}

void notify_one(uint32_t* list) {
  if (load(&list[0]) == load(&list[1])) return;  // nobody waits
  Bucket& b = bucket(list);
  std::lock_guard lk(b.mu);
  uint32_t t = load(&list[1]);
  if (t == load(&list[0])) return;
  std::atomic_ref<uint32_t>(list[1]).store(t + 1);
  for (Waiter** pp = &b.head; *pp; pp = &(*pp)->next) {
    Waiter* w = *pp;
    if (w->addr == list && w->ticket == t) {
      *pp = w->next;
      ready(w->g);
      return;
    }
  }
  // The ticket's holder has not reached notify_wait yet; it will see itself notified.
}

void notify_all(uint32_t* list) {
  if (load(&list[0]) == load(&list[1])) return;
  Bucket& b = bucket(list);
  std::lock_guard lk(b.mu);
  std::atomic_ref<uint32_t>(list[1]).store(load(&list[0]));
  for (Waiter** pp = &b.head; *pp;) {
    Waiter* w = *pp;
    if (w->addr != list) {
      pp = &w->next;
      continue;
    }
    *pp = w->next;
    ready(w->g);
  }
}

}  // namespace zerl::rt
