// Waiting on words of script memory, for the sync package: address-keyed waits (futex-like,
// counted by the deadlock detector) and ticketed notify lists for sync.Cond.
#pragma once

#include <cstdint>

#include "interp/runtime/sched.h"

namespace zerl::rt {

// Blocks while *addr == val until wake_on(addr, ...) wakes it; returns at once when *addr != val.
// Callers re-check their condition after it returns.
void wait_on(const uint32_t* addr, uint32_t val, WaitReason why);
// Wakes up to n goroutines waiting on addr (n < 0: all); returns how many.
int64_t wake_on(const uint32_t* addr, int64_t n);

// A notify list: two words of script memory, {wait, notify} tickets. notify_add takes a ticket
// (before the caller releases its lock); notify_wait blocks until that ticket is notified.
uint32_t notify_add(uint32_t* list);
void notify_wait(uint32_t* list, uint32_t ticket);
void notify_one(uint32_t* list);
void notify_all(uint32_t* list);

}  // namespace zerl::rt
