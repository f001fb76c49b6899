// Timers: one thread keeps a heap of pending timers and runs each one's callback when it is due.
// Pending timers count for the deadlock detector (a goroutine waiting for a timer's channel is
// not deadlocked); a sleeping goroutine is not parked either.
#pragma once

#include <cstdint>

namespace zerl::rt {

// A timer lives in collected memory (a time.Timer's runtime part), owned by its user.
struct Timer {
  int64_t when = 0;    // monotonic nanoseconds (mono_now's clock)
  int64_t period = 0;  // > 0: fires again every period
  // Runs on the timer thread with no lock held; must not block. now: mono_now() at firing.
  void (*fire)(Timer* t, int64_t now) = nullptr;
  void* arg = nullptr;  // the callback's data (kept alive while pending)
  int64_t index = -1;   // position in the heap, -1 when not pending
  uint64_t seq = 0;     // bumped by every start, stop and reset
};

int64_t mono_now();

// Adds an inactive timer (its when, period, fire and arg set).
void timer_start(Timer* t);
// Removes a pending timer; whether it was pending (false once it fired or was stopped).
bool timer_stop(Timer* t);
// Stops t and starts it again for `when` (and `period`); whether it was pending.
bool timer_reset(Timer* t, int64_t when, int64_t period);

// Sleeps the calling goroutine (d <= 0 returns at once).
void sleep_ns(int64_t d);

}  // namespace zerl::rt
