// Channels and select under real goroutine threads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "interp/runtime/chan.h"
#include "interp/runtime/gc.h"
#include "interp/runtime/panic.h"
#include "interp/runtime/sched.h"
#include "interp/runtime/select.h"
#include "interp/runtime/timer.h"

namespace zerl::rt {
namespace {

// Exercises blocking, closing, panics and select with goroutines started by go, using channels of
// 8-byte integers and of a zero-size struct as plain signals. The goroutines report through
// further channels, and the test thread does the checking, so a lost or repeated value shows up as
// a wrong sum, count or order. Several tests have no fixed timing and are built so that either
// order of events gives the same result.
const RType* int_type() {
  static RType t = [] {
    RType r;
    r.kind = Kind::Int;
    r.size = 8;
    r.align = 8;
    r.str = "int";
    return r;
  }();
  return &t;
}

const RType* empty_type() {
  static RType t = [] {
    RType r;
    r.kind = Kind::Struct;
    r.str = "struct {}";
    return r;
  }();
  return &t;
}

// Runs f on a new goroutine; f is a heap copy owned by the goroutine.
template <class F>
void go(F f) {
  gc_init();
  // go_spawn takes a plain function and one pointer, so the lambda captures nothing and gets the
  // callable through p.
  go_spawn([](void* p) {
    auto* fp = static_cast<F*>(p);
    (*fp)();
    delete fp;
  }, new F(std::move(f)));
}

// An empty result means that f did not panic, which no expected text matches.
std::string panic_text(void (*f)(Chan*), Chan* c) {
  try {
    f(c);
  } catch (GoPanic& p) {
    return runtime_error_text(p.value);
  }
  return "";
}

TEST(Chan, DeliversInOrderWithBlockedSenders) {
  // Capacity 0 hands over each value directly, 1 and 3 make the ring indexes wrap many times, and
  // 100 leaves room for a long run of buffered values.
  for (int64_t cap : {0, 1, 3, 100}) {
    Chan* c = chan_make(int_type(), cap);
    go([c] {
      for (int64_t i = 0; i < 1000; i++) chan_send(c, &i);
      chan_close(c);
    });
    int64_t v = -1, want = 0;
    while (chan_recv(c, &v)) ASSERT_EQ(v, want++) << "cap " << cap;
    EXPECT_EQ(want, 1000);
    EXPECT_EQ(v, 0) << "a receive from a closed channel gives the zero value";
  }
}

TEST(Chan, CloseDrainsBufferThenGivesZeroAndFalse) {
  Chan* c = chan_make(int_type(), 3);
  // Two sends fit in capacity 3, so the test thread cannot block here with no receiver around.
  for (int64_t v : {7, 8}) chan_send(c, &v);
  EXPECT_EQ(chan_len(c), 2);
  EXPECT_EQ(chan_cap(c), 3);
  chan_close(c);
  int64_t v = 0;
  bool ok = false;
  EXPECT_TRUE(chan_recv(c, &v));
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(chan_try_recv(c, &v, &ok));
  EXPECT_TRUE(ok);
  EXPECT_EQ(v, 8);
  EXPECT_FALSE(chan_recv(c, &v));
  // A drained, closed channel still completes the receive, so the call returns true and only ok is
  // false; the null destination is skipped.
  EXPECT_TRUE(chan_try_recv(c, nullptr, &ok));
  EXPECT_FALSE(ok);
  EXPECT_EQ(chan_len(nullptr), 0);
  EXPECT_EQ(chan_cap(nullptr), 0);
}

TEST(Chan, PanicTexts) {
  Chan* closed = chan_make(int_type(), 1);
  chan_close(closed);
  struct Case {
    void (*op)(Chan*);
    Chan* c;
    const char* text;
  } cases[] = {
      {[](Chan* c) { int64_t v = 1; chan_send(c, &v); }, closed, "send on closed channel"},
      {[](Chan* c) { int64_t v = 1; chan_try_send(c, &v); }, closed, "send on closed channel"},
      {chan_close, closed, "close of closed channel"},
      {chan_close, nullptr, "close of nil channel"},
      {[](Chan*) { chan_make(int_type(), -1); }, nullptr, "makechan: size out of range"},
  };
  for (auto& k : cases) EXPECT_EQ(panic_text(k.op, k.c), k.text);
}

TEST(Chan, CloseWakesBlockedReceiversAndSenders) {
  // The close comes after the others have blocked (or, on a slow machine, before they arrive:
  // both ways must end the same).
  Chan* r = chan_make(int_type(), 0);
  Chan* s = chan_make(int_type(), 0);
  // Room for all eight reports, so no goroutine blocks while reporting.
  Chan* results = chan_make(int_type(), 8);
  for (int i = 0; i < 4; i++) {
    go([=] {
      int64_t v = 5;
      // v starts at 5, so a zero proves that the close cleared the destination and did not merely
      // return false.
      int64_t res = !chan_recv(r, &v) && v == 0 ? 1 : 0;
      chan_send(results, &res);
    });
    go([=] {
      int64_t v = 1, res = 0;
      try {
        chan_send(s, &v);
      } catch (GoPanic& p) {
        res = runtime_error_text(p.value) == "send on closed channel" ? 1 : 0;
      }
      chan_send(results, &res);
    });
  }
  sleep_ns(20000000);
  chan_close(r);
  chan_close(s);
  int64_t sum = 0, v;
  for (int i = 0; i < 8; i++) {
    chan_recv(results, &v);
    sum += v;
  }
  // Four receivers and four senders each report 1 when their outcome is right.
  EXPECT_EQ(sum, 8);
}

TEST(Chan, ManyProducersAndConsumersLoseNothing) {
  for (int64_t cap : {0, 16}) {
    Chan* c = chan_make(int_type(), cap);
    Chan* sums = chan_make(int_type(), 8);
    constexpr int kProducers = 8, kConsumers = 8, kEach = 2000;
    Chan* prod_done = chan_make(empty_type(), kProducers);
    for (int p = 0; p < kProducers; p++)
      go([=] {
        for (int64_t i = 1; i <= kEach; i++) chan_send(c, &i);
        chan_send(prod_done, nullptr);
      });
    for (int k = 0; k < kConsumers; k++)
      go([=] {
        int64_t v, sum = 0;
        while (chan_recv(c, &v)) sum += v;
        chan_send(sums, &sum);
      });
    // The channel may be closed only after every producer has finished, since a send still under
    // way would panic. Consumers then drain what is buffered and leave their loops.
    for (int p = 0; p < kProducers; p++) chan_recv(prod_done, nullptr);
    chan_close(c);
    int64_t total = 0, s;
    for (int k = 0; k < kConsumers; k++) {
      chan_recv(sums, &s);
      total += s;
    }
    // Each producer sends 1 to 2000, which sums to 2001000, so eight of them give 16008000.
    EXPECT_EQ(total, int64_t(kProducers) * kEach * (kEach + 1) / 2) << "cap " << cap;
  }
}

TEST(Select, DefaultWhenNothingIsReady) {
  Chan* c = chan_make(int_type(), 0);
  int64_t v = 0;
  // The two cases on c do not pair with each other, and a nil channel is never ready, so only the
  // default result, -1, is left.
  SelectCase cases[] = {{c, &v, nullptr, kSelectRecv}, {c, &v, nullptr, kSelectSend}, {nullptr, &v, nullptr, kSelectRecv}};
  EXPECT_EQ(select(cases, 3, true), -1);
  EXPECT_EQ(select(nullptr, 0, true), -1);
}

TEST(Select, ChoosesFairlyAmongReadyCases) {
  Chan* a = chan_make(int_type(), 1);
  Chan* b = chan_make(int_type(), 1);
  int64_t one = 1, v;
  int hits[2] = {0, 0};
  for (int i = 0; i < 4000; i++) {
    // Only the channel drained in the previous round takes a new value; the other is still full
    // and refuses, so both are ready at each select.
    chan_try_send(a, &one);
    chan_try_send(b, &one);
    SelectCase cases[] = {{a, &v, nullptr, kSelectRecv}, {b, &v, nullptr, kSelectRecv}};
    hits[select(cases, 2, false)]++;
  }
  // A fair choice gives about 2000 hits each with a standard deviation near 32, so 1700 leaves a
  // wide margin against chance failures.
  EXPECT_GT(hits[0], 1700);
  EXPECT_GT(hits[1], 1700);
}

TEST(Select, BlocksUntilSendReceiveOrClose) {
  Chan* a = chan_make(int_type(), 0);
  Chan* b = chan_make(int_type(), 0);
  int64_t v = -1, out = 42;
  bool ok = true;
  // b's receiver takes our send; a stays silent.
  go([b] {
    int64_t x;
    chan_recv(b, &x);
  });
  SelectCase send_or_recv[] = {{a, &v, &ok, kSelectRecv}, {b, &out, nullptr, kSelectSend}};
  EXPECT_EQ(select(send_or_recv, 2, false), 1);
  // a's close wakes the receive case with ok false.
  go([a] { chan_close(a); });
  // The nil channel's case can never complete, so the close of a must be what ends the wait.
  SelectCase recv_only[] = {{a, &v, &ok, kSelectRecv}, {nullptr, nullptr, nullptr, kSelectRecv}};
  EXPECT_EQ(select(recv_only, 2, false), 0);
  EXPECT_FALSE(ok);
  EXPECT_EQ(v, 0);
  // A blocked send case panics when its channel is closed.
  Chan* c = chan_make(int_type(), 0);
  go([c] {
    // Gives the select below time to block first; if the close came earlier, the expected panic
    // would be the same.
    sleep_ns(20000000);
    chan_close(c);
  });
  std::string text;
  try {
    SelectCase send[] = {{c, &out, nullptr, kSelectSend}};
    select(send, 1, false);
  } catch (GoPanic& p) {
    text = runtime_error_text(p.value);
  }
  EXPECT_EQ(text, "send on closed channel");
}

TEST(Select, PingPongBetweenSelects) {
  // Two goroutines pass a counter back and forth, each selecting over both directions and a
  // quit channel; every value must arrive exactly once.
  Chan* ab = chan_make(int_type(), 0);
  Chan* ba = chan_make(int_type(), 0);
  Chan* quit = chan_make(empty_type(), 0);
  Chan* result = chan_make(int_type(), 1);
  go([=] {
    int64_t v, n = 0;
    for (;;) {
      SelectCase cs[] = {{ab, &v, nullptr, kSelectRecv}, {quit, nullptr, nullptr, kSelectRecv}};
      if (select(cs, 2, false) == 1) break;
      n++;
      // One increment per round trip, so after 5000 rounds both v on the main side and n here must
      // be 5000.
      v++;
      chan_send(ba, &v);
    }
    chan_send(result, &n);
  });
  int64_t v = 0;
  for (int i = 0; i < 5000; i++) {
    chan_send(ab, &v);
    SelectCase cs[] = {{ba, &v, nullptr, kSelectRecv}};
    ASSERT_EQ(select(cs, 1, false), 0);
  }
  // By now the last reply has been received, so the other goroutine has no counter left to pass
  // and its select can only end through quit.
  chan_close(quit);
  int64_t n;
  chan_recv(result, &n);
  EXPECT_EQ(v, 5000);
  EXPECT_EQ(n, 5000);
}

}  // namespace
}  // namespace zerl::rt
