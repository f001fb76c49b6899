// Channels, select and goroutines.
//
// Every channel operation runs under one process-wide lock, and a blocked goroutine waits on
// its own condition variable until another goroutine completes its operation (hands it a value,
// takes its value, or closes the channel). With one lock, select can wait on several channels
// at once without lock ordering. When every goroutine is blocked, the program ends with Go's
// deadlock error.
#pragma once

#include <cstdint>

#include "interp/runtime/rtype.h"
#include "interp/vm/func.h"

namespace zerl::vm {

struct Chan;

Chan* chan_make(const rt::RType* elem, int64_t cap);
void chan_send(Chan* c, const void* v);
// Receives into dst (elem size bytes); returns false when the channel is closed and empty.
bool chan_recv(Chan* c, void* dst);
void chan_close(Chan* c);
int64_t chan_len(Chan* c);
int64_t chan_cap(Chan* c);

// One case of a select, as the compiler lays it out in the frame.
struct SelectCase {
  Chan* chan;
  void* data;   // send: the value; receive: where the value goes (may be null)
  bool* ok;     // receive: the ok flag (may be null)
  int64_t dir;  // 1 send, 2 receive
};
// Runs a select; returns the index of the case that ran, or -1 for default.
int64_t chan_select(SelectCase* cases, int64_t n, bool has_default);

// Starts a goroutine running the func value `closure` with `size` bytes of argument area.
void go_start(void* closure, const void* args, int64_t size);
int64_t goroutine_count();
void gosched();

}  // namespace zerl::vm
