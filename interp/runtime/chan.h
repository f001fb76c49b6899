// Channels of any element type: buffered and unbuffered, with Go's blocking, closing and panics.
//
// Each channel has its own lock. A goroutine that cannot proceed leaves a waiter (on its own
// stack) in the channel's send or receive queue and parks; the goroutine that completes the
// operation copies the value directly between the two and readies it. A nil channel blocks
// forever (which the deadlock detector sees).
#pragma once

#include <cstdint>

#include "interp/runtime/rtype.h"

namespace zerl::rt {

struct Chan;

// make(chan T, cap); panics "makechan: size out of range" for a negative or huge cap.
Chan* chan_make(const RType* elem, int64_t cap);
// c <- *v; panics "send on closed channel".
void chan_send(Chan* c, const void* v);
// *dst = <-c (dst may be null: value dropped); false when c is closed and drained (dst zeroed).
bool chan_recv(Chan* c, void* dst);
// Non-blocking forms (select with one case and default): whether the operation happened.
bool chan_try_send(Chan* c, const void* v);
bool chan_try_recv(Chan* c, void* dst, bool* ok);
// close(c); panics "close of nil channel" and "close of closed channel".
void chan_close(Chan* c);
int64_t chan_len(const Chan* c);
int64_t chan_cap(const Chan* c);
const RType* chan_elem(const Chan* c);

}  // namespace zerl::rt
