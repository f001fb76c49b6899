// The VM's side of channels, select and goroutines: the runtime's channels (interp/runtime/
// chan.h, select.h) and goroutine threads (sched.h), each goroutine running on its own Thread.
#pragma once

#include <cstdint>

#include "interp/runtime/chan.h"
#include "interp/runtime/select.h"
#include "interp/vm/func.h"

namespace zerl::vm {

using rt::Chan;
using rt::chan_close;
using rt::chan_make;
using rt::chan_recv;
using rt::chan_send;
inline int64_t chan_len(Chan* c) { return rt::chan_len(c); }
inline int64_t chan_cap(Chan* c) { return rt::chan_cap(c); }

// One case of a select, as the compiler lays it out in the frame (dir 1 send, 2 receive).
using rt::SelectCase;
// Runs a select; returns the index of the case that ran, or -1 for default.
inline int64_t chan_select(SelectCase* cases, int64_t n, bool has_default) { return rt::select(cases, n, has_default); }

// Starts a goroutine running the func value `closure` with `size` bytes of argument area.
void go_start(void* closure, const void* args, int64_t size);
int64_t goroutine_count();
void gosched();

}  // namespace zerl::vm
