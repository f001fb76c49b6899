// The select statement over channels.
#pragma once

#include <cstdint>

#include "interp/runtime/chan.h"

namespace zerl::rt {

// One case of a select, as the compiler lays it out in a frame.
struct SelectCase {
  Chan* chan;   // nil: the case is never ready
  void* data;   // send: the value; receive: where the value goes (may be null)
  bool* ok;     // receive: the ok flag (may be null)
  int64_t dir;  // kSelectSend or kSelectRecv
};
constexpr int64_t kSelectSend = 1;
constexpr int64_t kSelectRecv = 2;

// Runs a select over n cases: a ready case chosen uniformly at random, else -1 when there is a
// default, else blocks until one is ready. Returns the index of the case that ran. A send case
// on a closed channel panics as a send does.
int64_t select(SelectCase* cases, int64_t n, bool has_default);

}  // namespace zerl::rt
