// Goroutines: one OS thread each, truly parallel.
//
// A goroutine is an OS thread with a small stack, registered with the collector; finished
// threads wait a while for the next goroutine before they end. A goroutine that must wait
// (channel, select, sync) publishes a waiter under some lock and parks; whoever completes its
// operation readies it. The scheduler counts live and parked goroutines and pending timers:
// when every goroutine is parked and no timer can wake one, the program ends with Go's
// "fatal error: all goroutines are asleep - deadlock!" and status 2.
#pragma once

#include <cstdint>
#include <string>

namespace zerl::rt {

enum class WaitReason : uint8_t {
  None,
  ChanReceive,
  ChanSend,
  ChanReceiveNil,
  ChanSendNil,
  Select,
  SelectNoCases,
  Semacquire,
  CondWait,
  Sleep,
};
const char* wait_reason_text(WaitReason r);  // "chan receive", as Go's tracebacks say

// A goroutine's scheduler record. Records are reused, never freed.
struct G;

// The calling goroutine. The first thread that asks is goroutine 1 (main); other threads not
// started by go_spawn get records that the deadlock count ignores.
G* getg();
int64_t goid(const G* g);
inline int64_t goid() { return goid(getg()); }

// Starts entry(arg) on a new goroutine. arg must stay reachable for the collector by the caller's
// means until entry runs (go_spawn keeps it in collected memory).
using GoEntry = void (*)(void* arg);
void go_spawn(GoEntry entry, void* arg);

// Goroutines alive, main included.
int64_t num_goroutine();
void gosched();

// Parking. The caller publishes getg() somewhere (a channel queue) while holding the lock that
// protects it, then calls park, which counts it as waiting (ending the program on deadlock),
// calls unlock(arg) and sleeps until another goroutine calls ready(g). ready must be called
// with that same lock held, after taking the waiter out of where it was published.
void park(WaitReason why, void (*unlock)(void*), void* arg);
void ready(G* g);

// Every goroutine but the calling one, as Go's runtime.Stack(buf, true) lists them after the
// caller's own trace: "\ngoroutine N [state]:\n" and, for a parked goroutine, its frames as
// frames(its VM state) writes them. A goroutine running on its own thread is listed as
// runnable, without frames.
std::string other_goroutines_text(std::string (*frames)(void* vm));

// Pending timers keep the program from being declared deadlocked.
void timers_add(int64_t n);

// The main goroutine ends by runtime.Goexit: the program goes on while other goroutines run, and
// ends with Go's "no goroutines (main called runtime.Goexit) - deadlock!" when none is left.
[[noreturn]] void main_goexit();

// A memory fault (an unsafe pointer into unmapped or protected memory) ends the process as Go's
// runtime reports it, with status 2, instead of a bare signal death.
void install_fault_handler();

// Ends the process as Go's runtime.throw does: "fatal error: msg", the goroutine's state, status 2.
[[noreturn]] void fatal_error(const std::string& msg);

// The VM's state of a goroutine (its Thread), set by the VM on the goroutine's own thread, and
// the VM's hook that gives the frames of such a state ("main.main()\n\t/x.go:3\n") for the
// traces of fatal errors.
void set_vm_state(void* vm);
using TraceHook = std::string (*)(void* vm);
void set_trace_hook(TraceHook h);

}  // namespace zerl::rt
