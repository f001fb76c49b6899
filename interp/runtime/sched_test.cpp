// Goroutine threads, deadlock detection, address waits, notify lists and timers.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "interp/runtime/chan.h"
#include "interp/runtime/gc.h"
#include "interp/runtime/sched.h"
#include "interp/runtime/select.h"
#include "interp/runtime/sema.h"
#include "interp/runtime/timer.h"

namespace zerl::rt {
namespace {

// Exercises goroutine threads, address waits, notify lists and timers. Test bodies start work
// through go, then judge it by what arrives on channels, by an atomic counter or by the live
// goroutine count. That count and the goroutine numbers belong to the whole process, so goroutine
// tests call getg first, and the count test waits for earlier goroutines to end. Cases that end
// the process run in children, matched by exit status and stderr.
const RType* int_type() {
  static RType t = [] {
    RType r;
    r.kind = Kind::Int;
    r.size = 8;
    r.align = 8;
    return r;
  }();
  return &t;
}

// Moves f to the heap because go can return before the goroutine has run it. The lambda captures
// nothing, so it converts to the plain function pointer GoEntry; the goroutine deletes the
// callable after the call.
template <class F>
void go(F f) {
  gc_init();
  go_spawn([](void* p) {
    auto* fp = static_cast<F*>(p);
    (*fp)();
    delete fp;
  }, new F(std::move(f)));
}

// Polls because a goroutine's last channel operation comes before it leaves the count. 5000 sleeps
// of 1 ms allow about five seconds; a failed ASSERT_EQ returns from this helper only, not from the
// calling test.
void wait_for_goroutines(int64_t n) {
  for (int i = 0; i < 5000 && num_goroutine() != n; i++) sleep_ns(1000000);
  ASSERT_EQ(num_goroutine(), n);
}

TEST(Sched, ThousandsOfGoroutinesBlockThenFinish) {
  getg();
  wait_for_goroutines(1);  // the goroutines of earlier tests have ended
  const int64_t base = 1;
  Chan* gate = chan_make(int_type(), 0);
  Chan* done = chan_make(int_type(), 0);
  constexpr int kN = 2000;
  for (int i = 0; i < kN; i++)
    go([=] {
      int64_t v;
      chan_recv(gate, &v);
      chan_send(done, &v);
    });
  // None of them can finish before gate is closed, so the count must be exactly 1 + 2000.
  EXPECT_EQ(num_goroutine(), base + kN);
  chan_close(gate);
  int64_t v;
  for (int i = 0; i < kN; i++) chan_recv(done, &v);
  wait_for_goroutines(base);
}

TEST(Sched, GoroutineIdsAreDistinct) {
  getg();
  EXPECT_EQ(goid(), 1);  // the test thread asked first: it is main
  Chan* ids = chan_make(int_type(), 100);
  for (int i = 0; i < 100; i++)
    go([=] {
      int64_t id = goid();
      chan_send(ids, &id);
    });
  std::vector<int64_t> got(100);
  for (auto& id : got) chan_recv(ids, &id);
  std::sort(got.begin(), got.end());
  // After sorting, equal ids would be neighbours and unique would return an iterator before the
  // end.
  EXPECT_EQ(std::unique(got.begin(), got.end()), got.end());
  EXPECT_GT(got.front(), 1);
}

TEST(Sched, WaitOnAndWakeOn) {
  getg();
  alignas(4) static uint32_t word = 0;
  std::atomic<int> passed{0};
  for (int i = 0; i < 3; i++)
    go([&] {
      while (std::atomic_ref<uint32_t>(word).load() == 0) wait_on(&word, 0, WaitReason::Semacquire);
      passed++;
    });
  wait_on(&word, 1, WaitReason::Semacquire);  // the value differs: no wait
  sleep_ns(10000000);
  // The store must come before the wake: a woken goroutine re-reads word and would wait again on
  // 0, while one that arrives late sees 1 and does not wait.
  std::atomic_ref<uint32_t>(word).store(1);
  wake_on(&word, -1);
  for (int i = 0; i < 2000 && passed < 3; i++) sleep_ns(1000000);
  EXPECT_EQ(passed.load(), 3);
}

TEST(Sched, NotifyListWakesInTicketOrder) {
  getg();
  static uint32_t list[2] = {0, 0};
  Chan* woke = chan_make(int_type(), 4);
  for (int64_t i = 0; i < 3; i++) {
    // The ticket is taken here, not in the goroutine, so goroutine i holds ticket i whatever order
    // the threads start in.
    uint32_t t = notify_add(list);
    go([=] {
      notify_wait(list, t);
      int64_t who = i;
      chan_send(woke, &who);
    });
  }
  // list goes from {3, 0} to {3, 1}, which releases ticket 0 even if its goroutine has not reached
  // notify_wait.
  notify_one(list);
  int64_t who = -1;
  chan_recv(woke, &who);
  EXPECT_EQ(who, 0);
  notify_all(list);
  int64_t a, b;
  chan_recv(woke, &a);
  chan_recv(woke, &b);
  // Goroutines 1 and 2 may send in either order, so just the sum is checked.
  EXPECT_EQ(a + b, 3);
  notify_one(list);  // nobody waits: nothing happens
  uint32_t late = notify_add(list);
  notify_one(list);
  notify_wait(list, late);  // notified before it waited: returns at once
}

TEST(Timer, FiresInOrderAndStopResetReport) {
  gc_init();
  struct Fired {
    Chan* c;
  };
  auto fire = [](Timer* t, int64_t) {
    int64_t id = reinterpret_cast<intptr_t>(t->arg);
    chan_try_send(static_cast<Fired*>(static_cast<void*>(t + 1))->c, &id);
  };
  Chan* c = chan_make(int_type(), 10);
  // Timers and the data their callback needs, in collected memory.
  std::vector<Timer*> ts;
  int64_t now = mono_now();
  for (int64_t id : {3, 1, 2}) {
    auto* t = static_cast<Timer*>(gc_alloc(sizeof(Timer) + sizeof(Fired), true));
    new (t) Timer();
    static_cast<Fired*>(static_cast<void*>(t + 1))->c = c;
    // Ids 3, 1 and 2 fall due 230, 210 and 220 ms after now, so the due order differs from the
    // start order.
    t->when = now + 200000000 + id * 10000000;  // all started before the first is due
    t->fire = fire;
    t->arg = reinterpret_cast<void*>(intptr_t(id));
    timer_start(t);
    ts.push_back(t);
  }
  auto* extra = static_cast<Timer*>(gc_alloc(sizeof(Timer) + sizeof(Fired), true));
  new (extra) Timer();
  static_cast<Fired*>(static_cast<void*>(extra + 1))->c = c;
  extra->when = now + 3600000000000;  // far off: stopped before it could fire
  extra->fire = fire;
  extra->arg = reinterpret_cast<void*>(intptr_t(9));
  timer_start(extra);
  EXPECT_TRUE(timer_stop(extra));
  EXPECT_FALSE(timer_stop(extra));
  int64_t id;
  for (int64_t want : {1, 2, 3}) {
    chan_recv(c, &id);
    EXPECT_EQ(id, want);
  }
  EXPECT_GE(mono_now() - now, 230000000);
  // ts keeps start order: ts[0] carries id 3, ts[1] id 1.
  EXPECT_FALSE(timer_reset(ts[0], mono_now() + 1000000, 0));  // fired already
  chan_recv(c, &id);
  EXPECT_EQ(id, 3);
  // A periodic timer keeps firing until stopped.
  EXPECT_FALSE(timer_reset(ts[1], mono_now() + 1000000, 2000000));
  for (int i = 0; i < 3; i++) chan_recv(c, &id);
  EXPECT_TRUE(timer_stop(ts[1]));
}

// Deadlock reports, in child processes.
struct DeadlockCase {
  const char* name;
  void (*body)();
  // A regular expression searched for in the child's stderr, hence the escaped brackets.
  const char* text;
};

const DeadlockCase kDeadlocks[] = {
    {"recv", [] { chan_recv(chan_make(int_type(), 0), nullptr); },
     "fatal error: all goroutines are asleep - deadlock!\n\ngoroutine 1 \\[chan receive\\]:\n"},
    {"nil send", [] { chan_send(nullptr, nullptr); }, "goroutine 1 \\[chan send \\(nil chan\\)\\]:"},
    {"empty select", [] { select(nullptr, 0, false); }, "goroutine 1 \\[select \\(no cases\\)\\]:"},
    {"all goroutines",
     [] {
       Chan* c = chan_make(int_type(), 0);
       go([c] {
         int64_t v = 1;
         chan_send(c, &v);
         // Main receives once only, so this second send blocks for good.
         chan_send(c, &v);
       });
       int64_t v;
       chan_recv(c, &v);
       static uint32_t w = 0;
       wait_on(&w, 0, WaitReason::Semacquire);
     },
     "goroutine 1 \\[semacquire\\]:\n\ngoroutine [0-9]+ \\[chan send\\]:"},
    {"after a timer",
     [] {
       // Not deadlocked while the timer is pending; deadlocked once it fired in vain.
       auto* t = static_cast<Timer*>(gc_alloc(sizeof(Timer), true));
       new (t) Timer();
       t->when = mono_now() + 20000000;
       t->fire = [](Timer*, int64_t) { std::fputs("fired\n", stderr); };
       timer_start(t);
       chan_recv(chan_make(int_type(), 0), nullptr);
     },
     "fired\nfatal error: all goroutines are asleep"},
};

TEST(SchedDeathTest, DeadlockReports) {
  // This style runs the test binary afresh for the child; a plain fork would copy the calling
  // thread without the goroutine threads of earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (auto& k : kDeadlocks) {
    SCOPED_TRACE(k.name);
    EXPECT_EXIT(
        {
          gc_init();
          getg();
          k.body();
        },
        ::testing::ExitedWithCode(2), k.text);
  }
}

// Main is parked while the other goroutine sleeps for 30 ms. If sleeping counted as blocked for
// good, the child would end with status 2 before the value arrived.
TEST(SchedDeathTest, SleepingGoroutineIsNotDeadlocked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        gc_init();
        getg();
        Chan* c = chan_make(int_type(), 0);
        go([c] {
          sleep_ns(30000000);
          int64_t v = 1;
          chan_send(c, &v);
        });
        int64_t v;
        chan_recv(c, &v);
        std::fputs("received\n", stderr);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "received");
}

}  // namespace
}  // namespace zerl::rt
