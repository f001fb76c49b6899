// The bytecode machine: one Thread runs Go frames on its own stack, without C++ recursion for
// Go-to-Go calls. C++ code calls Go through Thread::call (a nested run of the loop).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "interp/runtime/value.h"
#include "interp/vm/func.h"

namespace zerl::vm {

// A Go panic in flight.
struct Panic {
  rt::GoEface value;
  Panic* link = nullptr;  // the panic this one interrupted
  bool recovered = false;
  bool aborted = false;
  bool goexit = false;  // runtime.Goexit: runs the deferred calls, recover does not stop it
  // The stack where it started, as Thread::callers_outer lists it: return addresses outermost
  // first, starts[k] the first entry of frame k.
  const uintptr_t* pcs = nullptr;
  const int32_t* starts = nullptr;
  int32_t npcs = 0, nstarts = 0;
};

// A deferred call: a func value and a copy of its frame's argument area.
struct DeferRec {
  DeferRec* next;
  void* closure;
  int64_t size;
  alignas(8) uint8_t args[];
};

struct Frame {
  Func* fn;
  const Instr* pc;    // while a callee runs: where this frame resumes
  uint8_t* fp;
  Closure* closure;   // the running closure (for captured variables), or null
  DeferRec* defers;
  Panic* by_panic;    // a deferred call made while unwinding this panic
  bool unwinding;     // this frame runs its deferred calls because of a panic
  bool boundary;      // the base frame of a call from C++: Halt ends the loop there
};

// How a run of Go code ended.
struct Outcome {
  enum Kind { Ok, Panicked, Exited } kind = Ok;
  int exit_code = 0;
  std::string panic_text;  // "panic: ..." lines, as Go prints them
  std::string stack;       // "goroutine 1 [running]:\n..." with the script's frames
  rt::GoEface value{};     // the panic value
};

// os.Exit: unwinds the C++ stack to the outermost run without running deferred calls.
struct ExitRequest {
  int code;
};

// runtime.Goexit, thrown by its native: the goroutine runs its deferred calls and ends.
struct GoexitRequest {};

// The goroutines that one interpreter's code started, directly or through others, and that still
// run: the interpreter's code and types must outlive them. Shared by the interpreter and those
// goroutines; the last to let go frees it.
struct GoGroup {
  std::atomic<int64_t> live{0};
  std::atomic<int64_t> refs{1};
  void enter() {
    refs.fetch_add(1);
    live.fetch_add(1);
  }
  void leave() {
    live.fetch_sub(1);
    release();
  }
  void release() {
    if (refs.fetch_sub(1) == 1) delete this;
  }
};

// The runtime's hook for calling Go code from C++ (fmt calling String, ...).
void call_hook(void* fn, void* recv, const void* args, void* results);

class Thread {
 public:
  explicit Thread(size_t stack_bytes = size_t(1) << 30);
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Runs fn (a function without parameters and results) to completion.
  Outcome run(Func* fn);
  // Calls a func value (closure) or, with recv, a method entry taking the receiver word;
  // params and results are structs in Go layout. A panic leaving the call propagates as a
  // C++ exception (rt::GoPanic for a new one); callers from natives let it pass.
  // With by (a panic being unwound), the called function runs as a deferred call of that
  // panic: recover works in it.
  void call(void* closure, Func* method, const void* recv_word, const void* params, void* results,
            Panic* by = nullptr);
  // While a native runs as a deferred call: the panic being unwound (else null). Natives that
  // forward to Go code (reflect's made functions) hand it to call().
  Panic* deferred_by() const { return native_by_; }

  // Runs a goroutine's function (a func value over its argument area) to its end; an
  // unrecovered panic or os.Exit ends the process.
  void run_goroutine(void* closure, const void* args, int64_t size, int64_t id);

  // The thread running on this OS thread.
  static Thread* current();

  // The group that goroutines started from this thread join (null: none).
  GoGroup* group() const { return group_; }
  void set_group(GoGroup* g) { group_ = g; }

  // No Go frames on it: it can run another goroutine.
  bool idle() const { return nframes_ == 0 && !panicking_; }
  // Its Go frames, innermost first, as a goroutine trace lists them (without the header line).
  std::string frames_text() const;
  // The "created by f\n\tfile:line\n" lines that end a goroutine's trace.
  void set_created_by(std::string text) { created_by_ = std::move(text); }
  const std::string& created_by() const { return created_by_; }
  // Where the calling goroutine is now, as a "created by" text for a goroutine it starts.
  std::string creator_text() const;

  // Script frames, innermost first: function name, file, line (for runtime.Caller and traces).
  struct Site {
    const Func* fn;
    int line;
    const std::string* file;
  };
  std::vector<Site> sites(int skip) const;
  // The return addresses of the script frames, innermost first, as runtime.Callers sees them: a
  // deferred call that a panic runs sits above the frames that panic unwound, with a 0 between
  // for the panic itself.
  std::vector<uintptr_t> callers() const;
  // Runs the goroutine's entry function (false: a function run by `go`).
  bool is_main() const { return main_; }

 private:
  friend struct Loop;
  void exec(int base_depth);
  void start_panic(rt::GoEface v, bool goexit = false);
  void callers_outer(std::vector<uintptr_t>& pcs, std::vector<int32_t>* starts) const;
  // Where frame k is, as a resume address.
  const Instr* frame_pc(int k) const;
  void continue_unwind(int base_depth);
  std::string stack_text() const;
  void push_roots();
  static void gc_roots();

  size_t stack_bytes_;
  uint8_t* stack_lo_ = nullptr;
  uint8_t* stack_hi_ = nullptr;
  uint8_t* top_ = nullptr;  // first free byte above the innermost native call's arguments
  Frame* frames_ = nullptr;
  int nframes_ = 0;
  int max_frames_ = 0;
  Panic* panicking_ = nullptr;
  Panic* native_by_ = nullptr;
  std::string first_stack_;
  std::string created_by_;  // stack text captured when the outermost panic started
  Thread* prev_ = nullptr;
  bool main_ = true;
  GoGroup* group_ = nullptr;
};

}  // namespace zerl::vm
