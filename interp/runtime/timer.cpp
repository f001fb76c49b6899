// The timer thread and its heap (see timer.h).
#include "interp/runtime/timer.h"

#ifndef GC_THREADS
#define GC_THREADS
#endif
#include <gc/gc.h>
#include <gc/gc_allocator.h>
#include <pthread.h>

#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <vector>

#include "interp/runtime/sched.h"

namespace zerl::rt {

namespace {

// Never destroyed (the timer thread outlives static destructors); in uncollectable memory, so
// that the heap's array, collected memory, keeps the pending timers and their data alive.
struct State {
  std::mutex mu;
  std::condition_variable cv;
  std::vector<Timer*, gc_allocator<Timer*>> heap;
  bool thread_started = false;
  int64_t sleeping_until = 0;  // when the timer thread wakes up next (0: idle)
};

State& state() {
  static State* s = new (GC_MALLOC_UNCOLLECTABLE(sizeof(State))) State();
  return *s;
}

bool earlier(const Timer* a, const Timer* b) { return a->when < b->when; }

void set(size_t i, Timer* t) {
  state().heap[i] = t;
  t->index = int64_t(i);
}

void sift_up(size_t i) {
  auto& h = state().heap;
  Timer* t = h[i];
  while (i > 0) {
    size_t p = (i - 1) / 2;
    if (!earlier(t, h[p])) break;
    set(i, h[p]);
    i = p;
  }
  set(i, t);
}

void sift_down(size_t i) {
  auto& h = state().heap;
  Timer* t = h[i];
  size_t n = h.size();
  for (;;) {
    size_t c = 2 * i + 1;
    if (c >= n) break;
    if (c + 1 < n && earlier(h[c + 1], h[c])) c++;
    if (!earlier(h[c], t)) break;
    set(i, h[c]);
    i = c;
  }
  set(i, t);
}

// state().mu held.
void heap_remove(Timer* t) {
  auto& h = state().heap;
  size_t i = size_t(t->index);
  Timer* last = h.back();
  h.pop_back();
  t->index = -1;
  if (i < h.size()) {
    set(i, last);
    sift_down(i);
    sift_up(size_t(last->index));
  }
}

void* timer_main(void*) {
  std::unique_lock lk(state().mu);
  for (;;) {
    auto& h = state().heap;
    if (h.empty()) {
      state().sleeping_until = 0;
      state().cv.wait(lk);
      continue;
    }
    int64_t now = mono_now();
    Timer* t = h[0];
    if (t->when > now) {
      state().sleeping_until = t->when;
      state().cv.wait_for(lk, std::chrono::nanoseconds(t->when - now));
      continue;
    }
    bool again = t->period > 0;
    if (again) {
      // A late periodic timer skips the ticks it missed.
      t->when += t->period * (1 + (now - t->when) / t->period);
      sift_down(0);
    } else {
      heap_remove(t);
    }
    t->seq++;
    auto fire = t->fire;
    lk.unlock();
    fire(t, now);
    if (!again) timers_add(-1);  // after the callback: whatever it readied counts already
    lk.lock();
  }
  return nullptr;
}

// state().mu held.
void push(Timer* t) {
  if (!state().thread_started) {
    state().thread_started = true;
    pthread_t th;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (GC_pthread_create(&th, &attr, timer_main, nullptr) != 0) fatal_error("runtime: cannot start the timer thread");
    pthread_attr_destroy(&attr);
  }
  state().heap.push_back(t);
  t->index = int64_t(state().heap.size() - 1);
  sift_up(size_t(t->index));
  t->seq++;
  if (t->index == 0 && (state().sleeping_until == 0 || t->when < state().sleeping_until)) state().cv.notify_one();
}

}  // namespace

int64_t mono_now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void timer_start(Timer* t) {
  timers_add(1);
  std::lock_guard lk(state().mu);
  push(t);
}

bool timer_stop(Timer* t) {
  bool was;
  {
    std::lock_guard lk(state().mu);
    was = t->index >= 0;
    if (was) heap_remove(t);
    t->seq++;
  }
  if (was) timers_add(-1);
  return was;
}

bool timer_reset(Timer* t, int64_t when, int64_t period) {
  timers_add(1);  // counted before the old one is dropped: no moment without it
  bool was;
  {
    std::lock_guard lk(state().mu);
    was = t->index >= 0;
    if (was) heap_remove(t);
    t->when = when;
    t->period = period;
    push(t);
  }
  if (was) timers_add(-1);
  return was;
}

void sleep_ns(int64_t d) {
  if (d <= 0) return;
  timespec ts{time_t(d / 1000000000), long(d % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) == EINTR) {
  }
}

}  // namespace zerl::rt
