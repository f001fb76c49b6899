// The interpreter loop (Loop::run) and the frame, defer and panic machinery around it.
#include "interp/vm/vm.h"

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>

#include <gc/gc.h>
#include <gc/gc_mark.h>

#include "interp/runtime/call.h"
#include "interp/runtime/panic.h"
#include "interp/runtime/print.h"
#include "interp/runtime/sched.h"
#include "interp/vm/chan.h"
#include "interp/vm/fuse.h"
#include "interp/vm/glue.h"

namespace zerl::vm {

namespace {

// Upper limit on call depth, 4194304 frames. The Thread constructor takes the smaller of this and
// one frame per 64 bytes of stack.
constexpr int kMaxFrames = 1 << 22;

// The Thread whose code runs on this C++ thread, null outside the interpreter. Thread::run and
// Thread::call put the previous value back when they return, which is what lets them nest.
thread_local Thread* tl_current = nullptr;

// Every live thread, for the collector's root callback.
std::mutex g_threads_mu;
// Changed only under the collector's allocation lock, so gc_roots can walk it with the world
// stopped and without taking a lock itself.
std::vector<Thread*> g_threads;
GC_push_other_roots_proc g_prev_roots = nullptr;

// Carries no data, because the panic itself is in panicking_. RunDefers throws it to make exec pop
// more frames; continue_unwind throws it past exec once the base is reached, where run,
// run_goroutine and call each turn it into their own kind of result.
struct Unwinding {};  // a panic continues unwinding below a call from C++

// Copies n bytes (a multiple of 8) that may overlap, without a library call.
template <int N>
inline void move_words(void* d, const void* s) {
  // The whole source is read before the first write, so overlapping operands work, such as a
  // 24-byte value moved up by 8 bytes. N is a compile-time constant, which lets both memcpy calls
  // become plain loads and stores.
  uint64_t t[N / 8];
  std::memcpy(t, s, N);
  std::memcpy(d, t, N);
}

// memmove with the common small sizes inline.
inline void move_bytes(void* d, const void* s, size_t n) {
  // 8, 16 and 24 bytes cover a word, a string or interface, and a slice. Other sizes, 0 included,
  // go to memmove, which also accepts overlap.
  switch (n) {
    case 8: move_words<8>(d, s); return;
    case 16: move_words<16>(d, s); return;
    case 24: move_words<24>(d, s); return;
    default: std::memmove(d, s, n);
  }
}

// A zero divisor gives an infinity or NaN by IEEE rules and not a panic, unlike the integer Div
// and Rem opcodes.
template <class T>
T fdiv(T a, T b) {
  return a / b;
}

// Divides n by m after scaling by the larger part of m, which avoids squaring c and d and
// overflowing early. For (1+2i)/(3+4i), d is larger: ratio is 0.75, denom is 4 + 0.75 * 3 = 6.25,
// e is 2.75 / 6.25 = 0.44 and f is 0.5 / 6.25 = 0.08.
std::complex<double> cdiv(std::complex<double> n, std::complex<double> m) {
  double a = n.real(), b = n.imag(), c = m.real(), d = m.imag(), e, f;
  if (std::fabs(c) >= std::fabs(d)) {
    double ratio = d / c, denom = c + ratio * d;
    e = (a + b * ratio) / denom;
    f = (b - a * ratio) / denom;
  } else {
    double ratio = c / d, denom = d + ratio * c;
    e = (a * ratio + b) / denom;
    f = (b * ratio - a) / denom;
  }
  // Only when both parts came out NaN is the result worked out again from the operands. One NaN
  // part alone is left as it is.
  if (std::isnan(e) && std::isnan(f)) {
    // Reduces an infinite part to 1 and any other part to 0, keeping the sign, so that only the
    // direction of the infinity counts in the formulas below.
    auto inf2one = [](double x) { return std::copysign(std::isinf(x) ? 1.0 : 0.0, x); };
    const double inf = INFINITY;
    // Zero divisor: each part of n is multiplied by an infinity with the sign of c. 1+0i over 0+0i
    // gives +Inf for the real part, and Inf * 0 = NaN for the imaginary part.
    if (c == 0 && d == 0 && (!std::isnan(a) || !std::isnan(b))) {
      e = std::copysign(inf, c) * a;
      f = std::copysign(inf, c) * b;
    } else if ((std::isinf(a) || std::isinf(b)) && std::isfinite(c) && std::isfinite(d)) {
      // Infinite over finite stays infinite. For (Inf + NaN i)/(1+1i), a becomes 1 and b becomes
      // 0, so e is Inf * 1 = +Inf and f is Inf * -1 = -Inf.
      a = inf2one(a);
      b = inf2one(b);
      e = inf * (a * c + b * d);
      f = inf * (b * c - a * d);
    } else if ((std::isinf(c) || std::isinf(d)) && std::isfinite(a) && std::isfinite(b)) {
      // Finite over infinite goes to a zero whose sign comes from the products. For
      // (1+1i)/(Inf+Inf i), c and d become 1, so both results are 0.
      c = inf2one(c);
      d = inf2one(d);
      e = 0 * (a * c + b * d);
      f = 0 * (b * c - a * d);
    }
  }
  return {e, f};
}

std::complex<double> cmul(std::complex<double> x, std::complex<double> y) {
  // Plain formula, as Go computes it (no C99 Annex G fix-ups).
  return {x.real() * y.real() - x.imag() * y.imag(), x.real() * y.imag() + x.imag() * y.real()};
}

// The range is tested before the cast because an out-of-range or NaN cast is undefined in C++. The
// tests are written as negated ranges so that NaN, which fails every comparison, lands in the
// out-of-range branch.
template <class F, class I>
I float_to_int(F f) {
  // amd64's conversion: out-of-range and NaN give the "integer indefinite" value.
  if constexpr (std::is_signed_v<I>) {
    // The first literal rounds to -2^63 as a double, so exactly -2^63 fails the test too. It still
    // gets the right answer, since min() is that very value.
    if (!(f > -9223372036854775809.0 && f < 9223372036854775808.0)) return std::numeric_limits<I>::min();
    return static_cast<I>(f);
  } else {
    if (!(f > -1.0 && f < 18446744073709551616.0)) {
      // Negative values down to -2^63 go through int64 and wrap: -1.0 becomes 0xFFFFFFFFFFFFFFFF.
      // Values between -1 and 0 pass the test above and truncate to 0.
      if (f < 0 && f > -9223372036854775809.0) return static_cast<I>(static_cast<int64_t>(f));
      return I(0x8000000000000000ull);
    }
    return static_cast<I>(f);
  }
}

}  // namespace

namespace {
// Code ranges of finished functions, by end address.
std::mutex g_code_mu;
// The key is the address one past a function's last instruction, which lets upper_bound find the
// one candidate range for a pc.
std::map<uintptr_t, const Func*> g_code;
}  // namespace

// Makes a function runnable. The code vector must not grow or move afterwards: ip, saved frame pcs
// and the g_code key are all raw addresses into it.
void Func::finish() {
  // A function whose body is another Func shares that one's code, so only the owner fuses, dumps
  // and registers it. Fusing comes before ip is taken, so ip holds even if the vector's storage
  // changes here.
  if (body == this) fuse(code, lines);
  ip = body->code.data();
  // Read once per process, at the first finish. Any value turns dumping on, even an empty one.
  static const bool dump_all = std::getenv("ZERL_DUMP") != nullptr;
  if (dump_all && body == this) dump(this);
  if (body == this && !code.empty()) {
    std::lock_guard lk(g_code_mu);
    g_code[uintptr_t(code.data() + code.size())] = this;
  }
}

Func::~Func() {
  // The cached closure from func_value is uncollectable memory, so nothing but this call releases
  // it.
  if (value) GC_FREE(value);
  if (body != this || code.empty()) return;
  std::lock_guard lk(g_code_mu);
  auto it = g_code.find(uintptr_t(code.data() + code.size()));
  // The entry is erased only if it still names this function, so a registration made by another
  // Func under the same end address survives.
  if (it != g_code.end() && it->second == this) g_code.erase(it);
}

// Maps a code address to the function that owns it, or null. The caller must keep the result from
// being destroyed, since the lock is dropped on return.
const Func* func_for_pc(uintptr_t pc) {
  std::lock_guard lk(g_code_mu);
  // Finds the first range that ends strictly after pc. With ranges 0x1000-0x1100 and
  // 0x2000-0x2040, pc 0x1800 finds the second one, whose start is above pc, so the answer is null.
  // pc 0x1100 is already outside the first range.
  auto it = g_code.upper_bound(pc);
  if (it == g_code.end()) return nullptr;
  const Func* f = it->second;
  return pc >= uintptr_t(f->code.data()) ? f : nullptr;
}

// Prints a function to stderr with its instruction indexes, so relative jumps can be followed by
// adding the operand to the index. It runs after fusing, so fused opcodes show up under their own
// names.
void dump(const Func* f) {
  std::fprintf(stderr, "%s frame=%d results=%d params@%d recv@%d\n", f->name.c_str(), f->frame_size, f->results_size,
               f->params_off, f->recv_off);
  for (size_t i = 0; i < f->code.size(); i++) {
    const Instr& in = f->code[i];
    std::fprintf(stderr, "  %4zu %-14s a=%d b=%d c=%d d=%d x=%lld  ; line %d\n", i, op_name(in.op), in.a, in.b, in.c, in.d,
                 (long long)in.x.i, f->lines[i]);
  }
}

// One Func shared by all method values, used as a marker. Code that sees its kind takes the real
// method from slots[0] and copies the receiver from slots[1] on into the frame; this Func has no
// code to run. It is created once, under the language's lock for local statics, and stays for the
// life of the process.
Func* bound_func() {
  static Func* f = [] {
    auto* b = new Func;
    b->name = "<method value>";
    b->kind = FuncKind::Bound;
    return b;
  }();
  return f;
}

struct Loop {
  static void run(Thread* th);
};

// Gathers the text of a run of Print instructions until PrintEnd writes it in one go. Being per
// thread, it keeps the output of two goroutines on different threads from mixing.
thread_local std::string tl_print;

// Returns the capture-free closure for fn, the same pointer on each call. The acquire load pairs
// with the release in the exchange, so a thread that sees the pointer also sees its fn field
// filled in.
void* func_value(Func* fn) {
  std::atomic_ref<void*> v(fn->value);
  if (void* p = v.load(std::memory_order_acquire)) return p;
  // Goroutines may ask at once: one closure wins, the others are freed.
  auto* c = static_cast<Closure*>(GC_MALLOC_UNCOLLECTABLE(sizeof(Closure)));
  c->fn = fn;
  void* expected = nullptr;
  // On failure, expected has been overwritten with the winner's pointer, which is what gets
  // returned below after this thread's spare closure is freed.
  if (v.compare_exchange_strong(expected, c, std::memory_order_acq_rel)) return c;
  GC_FREE(c);
  return expected;
}

// Reserves the value stack and the frame array, then registers the thread with the collector.
// Neither mapping is ever resized, so raw pointers into them stay good for the life of the Thread.
Thread::Thread(size_t stack_bytes) : stack_bytes_(stack_bytes) {
  // Address space is reserved without swap backing and pages are filled in on first touch, so a
  // large stack_bytes costs little until deep recursion uses it.
  void* s = mmap(nullptr, stack_bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  // A 64 MiB stack gets 1048576 frames; from 256 MiB up the cap of 4194304 applies.
  max_frames_ = int(std::min<size_t>(kMaxFrames, stack_bytes_ / 64));
  void* f = mmap(nullptr, sizeof(Frame) * size_t(max_frames_), PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (s == MAP_FAILED || f == MAP_FAILED) glue::fatal("cannot reserve the goroutine stack");
  stack_lo_ = static_cast<uint8_t*>(s);
  stack_hi_ = stack_lo_ + stack_bytes_;
  top_ = stack_lo_;
  frames_ = static_cast<Frame*>(f);
  std::lock_guard lk(g_threads_mu);
  rt::set_call_hook(&call_hook);
  if (!g_prev_roots) {
    // The callback that was installed before is kept and run first by gc_roots; dropping it would
    // lose the roots it pushes.
    g_prev_roots = GC_get_push_other_roots();
    GC_set_push_other_roots(&Thread::gc_roots);
    rt::set_trace_hook([](void* t) { return static_cast<Thread*>(t)->frames_text(); });
  }
  // Under the collector's lock: a collection never sees the list half-updated.
  GC_call_with_alloc_lock([](void* t) -> void* {
    g_threads.push_back(static_cast<Thread*>(t));
    return nullptr;
  }, this);
}

// The thread leaves g_threads before its mappings go away; in the other order, a collection in
// between would scan unmapped memory. The locks are taken in the same order as in the constructor.
Thread::~Thread() {
  {
    std::lock_guard lk(g_threads_mu);
    GC_call_with_alloc_lock([](void* t) -> void* {
      std::erase(g_threads, static_cast<Thread*>(t));
      return nullptr;
    }, this);
  }
  munmap(stack_lo_, stack_bytes_);
  munmap(frames_, sizeof(Frame) * size_t(max_frames_));
}

Thread* Thread::current() { return tl_current; }

// Entry point for runtime code that wants to call a script function. It needs a current Thread,
// since the call runs on that thread's stack.
void call_hook(void* fn, void* recv, const void* args, void* results) {
  Thread* t = Thread::current();
  if (!t) rt::panic_plain("call of Go code outside the interpreter");
  // fn is either a Func, known by the magic in its first word, or a closure. A Func is called as a
  // method with recv as its receiver word, hence the address of recv; a closure brings its own
  // receiver or captures.
  if (fn && *static_cast<uint64_t*>(fn) == kFuncMagic)
    t->call(nullptr, static_cast<Func*>(fn), &recv, args, results);
  else
    t->call(fn, nullptr, nullptr, args, results);
}

// Takes no lock: the world is stopped, and a stopped thread might hold g_threads_mu, which would
// then never be released.
void Thread::gc_roots() {
  if (g_prev_roots) g_prev_roots();
  // Called with the world stopped.
  for (Thread* t : g_threads) t->push_roots();
}

// Pushes the part of the value stack in use and the frame records. The records matter as well,
// because they hold the closure, defer list and panic pointers of running calls.
void Thread::push_roots() {
  // The live end is the higher of top_, which covers the frame of a running native, and the end of
  // the innermost script frame.
  uint8_t* hi = top_;
  if (nframes_ > 0) {
    const Frame& f = frames_[nframes_ - 1];
    uint8_t* e = f.fp + f.fn->frame_size;
    if (e > hi) hi = e;
  }
  // The range is scanned conservatively, so stack slots need no type information and integers may
  // keep an object alive by chance.
  if (hi > stack_lo_) GC_push_all_eager(stack_lo_, hi);
  if (nframes_ > 0) GC_push_all_eager(frames_, frames_ + nframes_);
}

namespace {
// A function of one Halt instruction. Its frame sits under the first script frame of each entry
// from C++, so the final Ret lands on Halt and the loop returns. Its boundary flag also marks
// where unwinding must stop to look at the base depth.
Func* halt_func() {
  static Func* f = [] {
    auto* h = new Func;
    h->name = "<halt>";
    Instr in;
    in.op = Op::Halt;
    h->code.push_back(in);
    h->lines.push_back(0);
    h->finish();
    return h;
  }();
  return f;
}
}  // namespace

// Runs fn, which gets no arguments, to its end and reports a normal finish, an exit or a panic. It
// may be entered again from host code; base and outer_panic separate this run's frames and panics
// from the outer ones.
Outcome Thread::run(Func* fn) {
  Outcome out;
  Thread* saved = tl_current;
  tl_current = this;
  if (!saved) rt::set_vm_state(this);
  int base = nframes_;
  // The new frame must start above both top_ and the innermost script frame, whichever reaches
  // higher, or it would overwrite live values.
  uint8_t* base_fp = top_;
  if (nframes_ > 0) {
    const Frame& f = frames_[nframes_ - 1];
    if (f.fp + f.fn->frame_size > base_fp) base_fp = f.fp + f.fn->frame_size;
  }
  // Rounds up to 16 bytes: 0x1003 becomes 0x1010, and 0x1010 stays.
  base_fp = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(base_fp) + 15) & ~uintptr_t(15));
  // Both limits are tested before anything is written. Two frame slots are needed, one for the
  // halt frame and one for fn.
  if (base_fp + fn->frame_size > stack_hi_ || nframes_ + 2 >= max_frames_) glue::fatal("stack overflow");
  Func* h = halt_func();
  frames_[nframes_++] = Frame{h, h->ip, base_fp, nullptr, nullptr, nullptr, false, true};
  frames_[nframes_++] = Frame{fn, fn->ip + fn->entry, base_fp, nullptr, nullptr, nullptr, false, false};
  // Clears fn's frame, so leftovers from earlier calls are neither read as values nor seen by the
  // collector as pointers.
  std::memset(base_fp, 0, fn->frame_size);
  Panic* outer_panic = panicking_;
  try {
    // On a normal return Halt has popped the frames down to base, so the success path has no frame
    // cleanup of its own.
    exec(base);
  } catch (ExitRequest& e) {
    // An exit abandons the frames without running their deferred calls. Only the outermost run
    // turns it into an Outcome; an inner one restores its state and passes the exception on.
    nframes_ = base;
    panicking_ = outer_panic;
    tl_current = saved;
    if (saved == nullptr || base == 0) {
      out.kind = Outcome::Exited;
      out.exit_code = e.code;
      return out;
    }
    throw;
  } catch (Unwinding&) {
    // The panic reached the base of this run.
    Panic* p = panicking_;
    // Goexit travels as a panic so that deferred calls run, but it is not reported as one. From a
    // nested run it continues as GoexitRequest, which the outer exec turns into unwinding again.
    if (p->goexit) {
      nframes_ = base;
      panicking_ = outer_panic;
      tl_current = saved;
      if (saved == nullptr || base == 0) rt::main_goexit();
      throw GoexitRequest{};
    }
    out.kind = Outcome::Panicked;
    out.value = p->value;
    std::vector<rt::PanicRecord> chain;
    // The links go from newest to oldest, so inserting at the front gives the oldest first, the
    // order of the report. The walk stops at outer_panic, which belongs to the enclosing run.
    for (Panic* q = p; q && q != outer_panic; q = q->link)
      if (!q->goexit) chain.insert(chain.begin(), rt::PanicRecord{q->value, q->recovered, false});
    out.panic_text = rt::panic_report(chain.data(), chain.size());
    // The text was saved when the latest panic began. By now its frames have been popped, so it
    // could not be built here.
    out.stack = first_stack_;
    nframes_ = base;
    panicking_ = outer_panic;
  }
  tl_current = saved;
  return out;
}

// Body of a goroutine on this Thread. The frame starts at the bottom of the stack, so the Thread
// must have no frames left from earlier work. A panic that nobody recovers ends the whole process
// from here.
void Thread::run_goroutine(void* closure, const void* args, int64_t size, int64_t id) {
  tl_current = this;
  main_ = false;
  rt::set_vm_state(this);
  Func* h = halt_func();
  uint8_t* base_fp = stack_lo_;
  auto* cl = static_cast<Closure*>(closure);
  // The func value must not be nil here; the Go opcode panics in the starting goroutine before it
  // gets this far.
  Func* fn = cl->fn;
  if (base_fp + std::max<int64_t>(size, fn->frame_size) > stack_hi_) glue::fatal("stack overflow");
  // The arguments arrive as a block already laid out like the start of the callee's frame, so one
  // copy puts them all in place.
  std::memcpy(base_fp, args, size_t(size));
  // For a method value, the receiver is copied into the target's frame and cl is dropped, since
  // the target has no captures to read.
  if (fn->kind == FuncKind::Bound) {
    Func* target = static_cast<Func*>(cl->slots[0]);
    std::memcpy(base_fp + target->recv_off, cl->slots + 1, target->recv_size);
    fn = target;
    cl = nullptr;
  }
  try {
    if (fn->kind >= FuncKind::Native) {
      // Host functions get no Frame, so top_ is what shows the collector their arguments and makes
      // nested calls start above them.
      top_ = base_fp + fn->frame_size;
      native_by_ = nullptr;
      if (fn->kind == FuncKind::Native)
        fn->native(base_fp + fn->params_off, base_fp);
      else
        fn->native_method(*reinterpret_cast<void**>(base_fp + fn->recv_off), base_fp + fn->params_off, base_fp);
      top_ = stack_lo_;  // an idle thread's stack holds nothing live
      return;
    }
    frames_[nframes_++] = Frame{h, h->ip, base_fp, nullptr, nullptr, nullptr, false, true};
    frames_[nframes_++] = Frame{fn, fn->ip + fn->entry, base_fp, cl, nullptr, nullptr, false, false};
    exec(0);
  } catch (ExitRequest& e) {
    // _Exit skips the flush of stdio buffers, so output still pending on stdout would be lost
    // without this.
    std::fflush(stdout);
    std::_Exit(e.code);
  } catch (GoexitRequest&) {
    // from a native run as the goroutine's function
  } catch (Unwinding&) {
    if (panicking_->goexit) {
      // The Thread is put back to an empty state so it can take on another goroutine.
      nframes_ = 0;
      panicking_ = nullptr;
      return;
    }
    std::vector<rt::PanicRecord> chain;
    for (Panic* q = panicking_; q; q = q->link)
      if (!q->goexit) chain.insert(chain.begin(), rt::PanicRecord{q->value, q->recovered, false});
    std::string text = rt::panic_report(chain.data(), chain.size()) + "\n" + first_stack_;
    // The saved trace says goroutine 1. The 11 characters of that name and number are replaced
    // with this goroutine's id, and the rest of the line is kept.
    auto at = text.find("goroutine 1 [running]");
    if (at != std::string::npos) text.replace(at, 11, "goroutine " + std::to_string(id));
    std::fflush(stdout);
    rt::write_stderr(text);
    std::_Exit(2);
  } catch (rt::GoPanic& p) {
    // Reached when a native was the goroutine's function itself. exec did not run, so there is no
    // Panic record or script trace, just the value.
    std::fflush(stdout);
    rt::write_stderr("panic: " + rt::panic_value_text(p.value) + "\n\ngoroutine " + std::to_string(id) + " [running]:\n");
    std::_Exit(2);
  }
}

namespace {
// The lowest address the C++ stack of this thread may reach before Go code called from C++
// stops with Go's stack overflow, keeping room for one more level of host code.
const char* cxx_stack_floor() {
  thread_local const char* floor = [] {
    pthread_attr_t attr;
    // Null means the limits could not be read, and Thread::call then skips its test. The result is
    // cached per C++ thread, since each has its own stack.
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return static_cast<const char*>(nullptr);
    void* addr = nullptr;
    size_t size = 0;
    int rc = pthread_attr_getstack(&attr, &addr, &size);
    pthread_attr_destroy(&attr);
    if (rc != 0) return static_cast<const char*>(nullptr);
    return static_cast<const char*>(addr) + std::min<size_t>(size / 4, 256 << 10);
  }();
  return floor;
}
}  // namespace

// Calls a closure, or a method with one receiver word, from host code and waits for it. params and
// results are the caller's buffers, of params_size and results_size bytes. by is the panic whose
// unwinding makes this call, or null; recover() compares against it.
void Thread::call(void* closure, Func* method, const void* recv_word, const void* params, void* results,
                  Panic* by) {
  // Go code that calls itself through host code (a String method printing its own receiver
  // with fmt) nests on the C++ stack.
  char here;
  // The address of a local variable stands for the current stack depth. The script stack's own
  // limit would not catch this recursion, since each level uses far more C++ stack.
  if (const char* floor = cxx_stack_floor(); floor && &here < floor) glue::fatal("stack overflow");
  Thread* saved = tl_current;
  tl_current = this;
  Func* fn = method ? method : static_cast<Closure*>(closure)->fn;
  if (!fn) glue::panic_nil();
  int base = nframes_;
  // Same placement as in run, but the frame is not cleared: beyond the parameters and receiver,
  // the callee finds whatever the stack held.
  uint8_t* base_fp = top_;
  if (nframes_ > 0) {
    const Frame& f = frames_[nframes_ - 1];
    if (f.fp + f.fn->frame_size > base_fp) base_fp = f.fp + f.fn->frame_size;
  }
  base_fp = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(base_fp) + 15) & ~uintptr_t(15));
  Closure* cl = method ? nullptr : static_cast<Closure*>(closure);
  // A method value carries its own receiver, copied straight from the closure, so recv_word is not
  // needed for it. The Bound marker must be replaced by its target before any of the offsets below
  // are used.
  if (fn->kind == FuncKind::Bound) {
    Func* target = static_cast<Func*>(cl->slots[0]);
    std::memcpy(base_fp + target->recv_off, cl->slots + 1, target->recv_size);
    fn = target;
    cl = nullptr;
  }
  if (fn->params_size) std::memcpy(base_fp + fn->params_off, params, fn->params_size);
  if (recv_word) std::memcpy(base_fp + fn->recv_off, recv_word, 8);
  if (fn->kind >= FuncKind::Native) {
    uint8_t* saved_top = top_;
    top_ = base_fp + fn->frame_size;
    // A native has no Frame to hold by, so it is passed on through this field of the thread.
    native_by_ = by;
    if (fn->kind == FuncKind::Native)
      fn->native(base_fp + fn->params_off, base_fp);
    else
      fn->native_method(*reinterpret_cast<void**>(base_fp + fn->recv_off), base_fp + fn->params_off, base_fp);
    top_ = saved_top;
  } else {
    if (base_fp + fn->frame_size > stack_hi_ || nframes_ + 2 >= max_frames_) glue::fatal("stack overflow");
    Func* h = halt_func();
    frames_[nframes_++] = Frame{h, h->ip, base_fp, nullptr, nullptr, nullptr, false, true};
    frames_[nframes_++] = Frame{fn, fn->ip + fn->entry, base_fp, cl, nullptr, by, false, false};
    try {
      exec(base);
    } catch (Unwinding&) {
      // The panic left the Go code called from C++: it continues as a C++ exception, which the
      // caller may handle (fmt reports a panicking String method) or let pass.
      nframes_ = base;
      tl_current = saved;
      Panic* p = panicking_;
      panicking_ = p->link;
      if (p->goexit) throw GoexitRequest{};
      throw rt::GoPanic{p->value};
    } catch (...) {
      // Other exceptions, such as an exit request, pass through, but the frame count must be
      // restored first or the next call would run above dead frames.
      nframes_ = base;
      tl_current = saved;
      throw;
    }
  }
  // Results sit at the very start of the callee's frame. The frame is already popped, but nothing
  // has run since that could overwrite it.
  if (fn->results_size) std::memcpy(results, base_fp, fn->results_size);
  tl_current = saved;
}

// Lists script frames from the innermost outward after leaving out skip of them. Halt frames and
// host functions do not count, so with skip 0 the first entry is the script function that called
// the current native.
std::vector<Thread::Site> Thread::sites(int skip) const {
  std::vector<Site> out;
  for (int i = nframes_ - 1; i >= 0; i--) {
    const Frame& f = frames_[i];
    if (f.boundary || f.fn->kind != FuncKind::Bytecode) continue;
    if (skip > 0) {
      skip--;
      continue;
    }
    // a frame's pc is where it resumes: the current instruction is the one before
    const Instr* at = frame_pc(i) - 1;
    out.push_back({f.fn, f.fn->line_at(at), &f.fn->file_at(at)});
  }
  return out;
}

// Gives the resume address to show for frame k. For a frame that unwinds, f.pc points into the
// epilogue, so the address is taken from the list the panic made when it started.
const Instr* Thread::frame_pc(int k) const {
  const Frame& f = frames_[k];
  if (!f.unwinding) return f.pc;
  // resumed at its epilogue for a panic: it shows where it was when that panic began
  const Panic* q = k + 1 < nframes_ ? frames_[k + 1].by_panic : panicking_;
  if (!q) return f.pc;
  // starts[k + 1] is where the next frame's entries begin, so frame k's own pc is the entry just
  // before it. With frames halt, main, f the lists are pcs = [main, f] and starts = [0, 0, 1]: for
  // main, starts[2] is 1 and pcs[0] is the answer; f uses npcs, which is 2, and gets pcs[1].
  int32_t from = k + 1 < q->nstarts ? q->starts[k + 1] : q->npcs;
  return from > 0 && q->pcs[from - 1] ? reinterpret_cast<const Instr*>(q->pcs[from - 1]) : f.pc;
}

// Appends resume addresses from the outermost frame inward. starts, when given, gets one entry per
// frame, halt frames included, so that it can be indexed by depth.
void Thread::callers_outer(std::vector<uintptr_t>& pcs, std::vector<int32_t>* starts) const {
  for (int k = 0; k < nframes_; k++) {
    if (starts) starts->push_back(int32_t(pcs.size()));
    const Frame& f = frames_[k];
    // A deferred call run by a panic stands where the unwound frames were. Those are put back
    // ahead of it, then a 0 as a separator. If main defers d, and f and g were unwound, the list
    // is main, f, g, 0, d.
    if (const Panic* q = f.by_panic) {
      // the frames it unwound: those it started with from this depth up
      int32_t from = k < q->nstarts ? q->starts[k] : q->npcs;
      pcs.insert(pcs.end(), q->pcs + from, q->pcs + q->npcs);
      pcs.push_back(0);
    }
    if (!f.boundary && f.fn->kind == FuncKind::Bytecode) pcs.push_back(uintptr_t(frame_pc(k)));
  }
}

// The same list from the innermost frame outward. In the example the 0 then follows d and comes
// before g, f, main.
std::vector<uintptr_t> Thread::callers() const {
  std::vector<uintptr_t> pcs;
  callers_outer(pcs, nullptr);
  std::reverse(pcs.begin(), pcs.end());
  return pcs;
}

std::string Thread::stack_text() const { return "goroutine 1 [running]:\n" + frames_text(); }

std::string Thread::frames_text() const {
  std::string s;
  auto all = sites(0);
  if (all.size() > 100) {
    // Go prints the innermost 50 and outermost 50 frames
    all.erase(all.begin() + 50, all.end() - 50);
  }
  for (auto& site : all) {
    s += site.fn->name + "()\n\t" + *site.file + ":" + std::to_string(site.line) + "\n";
  }
  return s + created_by_;
}

// Describes the innermost script call site in the form that ends a goroutine's trace. It is empty
// when no script code is running.
std::string Thread::creator_text() const {
  auto all = sites(0);
  if (all.empty()) return "";
  return "created by " + all[0].fn->name + "\n\t" + *all[0].file + ":" + std::to_string(all[0].line) + "\n";
}

// Records a new panic, or a goexit, on top of the ones still active. It only builds the record;
// exec then calls continue_unwind to pop the frames.
void Thread::start_panic(rt::GoEface v, bool goexit) {
  // Each panic records the whole stack, so a deferred call that panics again at every level
  // would cost the square of the depth before the stack ran out: stop as the stack would.
  constexpr int kMaxNestedPanics = 4096;
  int nested = 0;
  // The count stops as soon as it passes the limit, so this walk costs at most 4097 steps. A new
  // panic is allowed with 4096 others linked, not with 4097.
  for (const Panic* q = panicking_; q && nested <= kMaxNestedPanics; q = q->link) nested++;
  if (nested > kMaxNestedPanics) glue::fatal("stack overflow");
  // The record is scanned by the collector, because value and link must stay alive. The two arrays
  // hold code addresses and indexes, so they are allocated as pointer-free memory.
  auto* p = static_cast<Panic*>(GC_MALLOC(sizeof(Panic)));
  p->value = v;
  p->goexit = goexit;
  p->link = panicking_;
  std::vector<uintptr_t> pcs;
  std::vector<int32_t> starts;
  callers_outer(pcs, &starts);
  // The extra element keeps the request above zero bytes when the list is empty.
  auto* pa = static_cast<uintptr_t*>(GC_MALLOC_ATOMIC(sizeof(uintptr_t) * (pcs.size() + 1)));
  auto* sa = static_cast<int32_t*>(GC_MALLOC_ATOMIC(sizeof(int32_t) * (starts.size() + 1)));
  std::copy(pcs.begin(), pcs.end(), pa);
  std::copy(starts.begin(), starts.end(), sa);
  p->pcs = pa;
  p->starts = sa;
  p->npcs = int32_t(pcs.size());
  p->nstarts = int32_t(starts.size());
  first_stack_ = stack_text();  // the trace shows where the latest panic started
  // Linked last on purpose: frame_pc reads panicking_ while the lists and the trace are built, and
  // it must still find the older panic there. With the new record in place, it would look up
  // addresses that are not filled in yet.
  panicking_ = p;
}

// Pops frames without deferred calls until one has some (then it resumes at its epilogue) or
// the base of the run is reached (Unwinding is thrown).
void Thread::continue_unwind(int base_depth) {
  for (;;) {
    Frame& f = frames_[nframes_ - 1];
    if (f.boundary) {
      // Halt frames have nothing to run and are dropped. The one at index base_depth brings
      // nframes_ down to base_depth, which ends this entry's part of the unwinding.
      nframes_--;
      if (nframes_ <= base_depth) throw Unwinding{};
      continue;
    }
    if (f.defers) {
      // The flag tells RunDefers to throw Unwinding again when the list is empty, and not to
      // return normally. It also tells frame_pc that the pc set here is not where the code was.
      f.unwinding = true;
      f.pc = f.fn->ip + f.fn->epilogue;
      return;
    }
    // This frame was a deferred call run by an older panic, and a newer one is now tearing it
    // down. The older panic can no longer be resumed, so RunDefers drops it too once the newer one
    // is recovered.
    if (f.by_panic && f.by_panic != panicking_) f.by_panic->aborted = true;
    nframes_--;
  }
}

// Runs the loop until Halt, and restarts it after each panic at the epilogue that continue_unwind
// picked. Loop::run reads its state back from the thread's frames, so nothing is lost when an
// exception leaves it.
void Thread::exec(int base_depth) {
  for (;;) {
    try {
      Loop::run(this);
      return;
    } catch (rt::GoPanic& e) {
      // The pc stored by SAVE before the failing call is what the record and the trace show, so an
      // instruction that can throw has to save first.
      start_panic(e.value);
    } catch (GoexitRequest&) {
      start_panic(rt::GoEface{nullptr, nullptr}, true);
    } catch (Unwinding&) {
    }
    // Outside the try block, so the Unwinding thrown at the base leaves exec and is not caught by
    // the handler above.
    continue_unwind(base_depth);
  }
}

// ---- the loop ----

#define R(T, off) (*reinterpret_cast<T*>(fp + (off)))
// Operand access: the frame slot at byte offset a, b or c, read as T. They use the current pc, so
// after pc moves they mean the next instruction's operands.
#define A(T) R(T, pc->a)
#define B(T) R(T, pc->b)
#define C(T) R(T, pc->c)
// Needed before anything that may throw, call back into scripts or look at the stack. Without it,
// a trace would show an older instruction of this frame.
#define SAVE() (cur->pc = pc + 1)  // like a resume address: traces look one back
#define NEXT()   \
  do {           \
    pc++;        \
    DISPATCH();  \
  } while (0)
// Jumps through the label table, with no range test: an op outside the table would jump to a
// random address. Each handler does its own dispatch, so there is no central switch to return to.
#define DISPATCH() goto* labels[static_cast<int>(pc->op)]
#define CASE(n) L_##n:

// Executes from the thread's innermost frame until Halt, or until an exception leaves it. cur, pc
// and fp are local copies; a frame's own pc is up to date only after SAVE or a call.
void Loop::run(Thread* th) {
  // Built from the same list as enum Op, so the order matches. An opcode added to ZERL_OPS without
  // a handler here fails to compile for want of its label.
  static void* const labels[] = {
#define ZERL_OP_LABEL(n) &&L_##n,
      ZERL_OPS(ZERL_OP_LABEL)
#undef ZERL_OP_LABEL
  };
  Frame* cur = &th->frames_[th->nframes_ - 1];
  // Frames sit in one array that never moves: a call or return steps cur by one.
  Frame* const last_frame = th->frames_ + th->max_frames_ - 1;
  // Cached because it is tested at each script call and does not change while the thread lives.
  uint8_t* const stack_hi = th->stack_hi_;
  const Instr* pc = cur->pc;
  uint8_t* fp = cur->fp;
  Func* callee;
  Closure* ccl;
  uint8_t* nfp;

  DISPATCH();

  CASE(Nop) NEXT();
  // The plain moves need operands that C++ can read as one integer; the larger ones go through a
  // temporary, so source and destination may overlap.
  CASE(Mov1) A(uint8_t) = B(uint8_t); NEXT();
  CASE(Mov2) A(uint16_t) = B(uint16_t); NEXT();
  CASE(Mov4) A(uint32_t) = B(uint32_t); NEXT();
  CASE(Mov8) A(uint64_t) = B(uint64_t); NEXT();
  CASE(Mov16) move_words<16>(fp + pc->a, fp + pc->b); NEXT();
  CASE(Mov24) move_words<24>(fp + pc->a, fp + pc->b); NEXT();
  CASE(MovN) move_bytes(fp + pc->a, fp + pc->b, pc->c); NEXT();
  CASE(Zero) std::memset(fp + pc->a, 0, pc->c); NEXT();
  CASE(Const8) A(int64_t) = pc->x.i; NEXT();
  // The narrow constants write just their own width, so the neighbouring bytes of the frame keep
  // their values.
  CASE(Const4) A(int32_t) = int32_t(pc->x.i); NEXT();
  CASE(Const2) A(int16_t) = int16_t(pc->x.i); NEXT();
  CASE(Const1) A(int8_t) = int8_t(pc->x.i); NEXT();
  CASE(ConstN) move_bytes(fp + pc->a, pc->x.p, pc->c); NEXT();
  CASE(FrameAddr) A(uint8_t*) = fp + pc->b; NEXT();

#define INT_W4(name, expr)                       \
  CASE(name##8) {                                \
    using T = uint8_t;                           \
    T x = B(T), y = C(T);                        \
    (void)y;                                     \
    A(T) = T(expr);                              \
    NEXT();                                      \
  }                                              \
  CASE(name##16) {                               \
    using T = uint16_t;                          \
    T x = B(T), y = C(T);                        \
    (void)y;                                     \
    A(T) = T(expr);                              \
    NEXT();                                      \
  }                                              \
  CASE(name##32) {                               \
    using T = uint32_t;                          \
    T x = B(T), y = C(T);                        \
    (void)y;                                     \
    A(T) = T(expr);                              \
    NEXT();                                      \
  }                                              \
  CASE(name##64) {                               \
    using T = uint64_t;                          \
    T x = B(T), y = C(T);                        \
    (void)y;                                     \
    A(T) = T(expr);                              \
    NEXT();                                      \
  }
  // Operands are unsigned so that overflow wraps, and the cast cuts the result back to its width:
  // 200 + 100 in 8 bits is 300, stored as 44. Signed types share these opcodes because the low
  // bits are the same. Neg and Com ignore c but still read it, so c must be a valid offset.
  INT_W4(Add, x + y)
  INT_W4(Sub, x - y)
  INT_W4(Mul, x * y)
  INT_W4(And, x & y)
  INT_W4(Or, x | y)
  INT_W4(Xor, x ^ y)
  INT_W4(AndNot, x & ~y)
  INT_W4(Neg, T(0) - x)
  INT_W4(Com, ~x)
#undef INT_W4

#define SHL(w)                                           \
  CASE(Shl##w) {                                         \
    using T = uint##w##_t;                               \
    uint64_t n = C(uint64_t);                            \
    A(T) = n >= w ? T(0) : T(B(T) << n);                 \
    NEXT();                                              \
  }
  SHL(8) SHL(16) SHL(32) SHL(64)
#undef SHL
#define SHR(name, T, w)                                                  \
  CASE(Shr##name) {                                                      \
    uint64_t n = C(uint64_t);                                            \
    T x = B(T);                                                          \
    if constexpr (std::is_signed_v<T>)                                   \
      A(T) = n >= w ? T(x >> (w - 1)) : T(x >> n);                       \
    else                                                                 \
      A(T) = n >= w ? T(0) : T(x >> n);                                  \
    NEXT();                                                              \
  }
  SHR(I8, int8_t, 8) SHR(I16, int16_t, 16) SHR(I32, int32_t, 32) SHR(I64, int64_t, 64)
  SHR(U8, uint8_t, 8) SHR(U16, uint16_t, 16) SHR(U32, uint32_t, 32) SHR(U64, uint64_t, 64)
#undef SHR

#define DIVREM(name, T)                                                      \
  CASE(Div##name) {                                                          \
    T x = B(T), y = C(T);                                                    \
    if (y == 0) {                                                            \
      SAVE();                                                                \
      glue::panic_divide();                                                  \
    }                                                                        \
    if constexpr (std::is_signed_v<T>) {                                     \
      if (y == -1)                                                           \
        A(T) = T(std::make_unsigned_t<T>(0) - std::make_unsigned_t<T>(x));   \
      else                                                                   \
        A(T) = T(x / y);                                                     \
    } else {                                                                 \
      A(T) = T(x / y);                                                       \
    }                                                                        \
    NEXT();                                                                  \
  }                                                                          \
  CASE(Rem##name) {                                                          \
    T x = B(T), y = C(T);                                                    \
    if (y == 0) {                                                            \
      SAVE();                                                                \
      glue::panic_divide();                                                  \
    }                                                                        \
    if constexpr (std::is_signed_v<T>) {                                     \
      A(T) = y == -1 ? T(0) : T(x % y);                                      \
    } else {                                                                 \
      A(T) = T(x % y);                                                       \
    }                                                                        \
    NEXT();                                                                  \
  }
  DIVREM(I8, int8_t) DIVREM(I16, int16_t) DIVREM(I32, int32_t) DIVREM(I64, int64_t)
  DIVREM(U8, uint8_t) DIVREM(U16, uint16_t) DIVREM(U32, uint32_t) DIVREM(U64, uint64_t)
#undef DIVREM

  CASE(AddK64) A(int64_t) = int64_t(B(uint64_t) + uint64_t(pc->x.i)); NEXT();
  // Comes before a shift with a signed count. Shl and Shr read the count as unsigned, so -1 would
  // look like a huge count and quietly give 0 or a sign fill.
  CASE(ShiftCheck) if (A(int64_t) < 0) { SAVE(); glue::panic_shift(); } NEXT();

#define CMP_W4(name, op)                                  \
  CASE(name##8) A(bool) = B(uint8_t) op C(uint8_t); NEXT(); \
  CASE(name##16) A(bool) = B(uint16_t) op C(uint16_t); NEXT(); \
  CASE(name##32) A(bool) = B(uint32_t) op C(uint32_t); NEXT(); \
  CASE(name##64) A(bool) = B(uint64_t) op C(uint64_t); NEXT();
  // Equality depends only on the bits, so one opcode per width serves signed and unsigned types.
  // The ordered comparisons that follow need one per type: the byte 0xFF is -1 as int8 and 255 as
  // uint8.
  CMP_W4(Eq, ==)
  CMP_W4(Ne, !=)
#undef CMP_W4
#define CMP_T8(name, op)                                    \
  CASE(name##I8) A(bool) = B(int8_t) op C(int8_t); NEXT();    \
  CASE(name##I16) A(bool) = B(int16_t) op C(int16_t); NEXT(); \
  CASE(name##I32) A(bool) = B(int32_t) op C(int32_t); NEXT(); \
  CASE(name##I64) A(bool) = B(int64_t) op C(int64_t); NEXT(); \
  CASE(name##U8) A(bool) = B(uint8_t) op C(uint8_t); NEXT();  \
  CASE(name##U16) A(bool) = B(uint16_t) op C(uint16_t); NEXT(); \
  CASE(name##U32) A(bool) = B(uint32_t) op C(uint32_t); NEXT(); \
  CASE(name##U64) A(bool) = B(uint64_t) op C(uint64_t); NEXT();
  CMP_T8(Lt, <)
  CMP_T8(Le, <=)
#undef CMP_T8

#define JCMP(name, op)                               \
  CASE(J##name##64) {                                \
    if (A(int64_t) op B(int64_t)) {                  \
      pc += pc->c;                                   \
      DISPATCH();                                    \
    }                                                \
    NEXT();                                          \
  }                                                  \
  CASE(J##name##K64) {                               \
    if (A(int64_t) op pc->x.i) {                     \
      pc += pc->c;                                   \
      DISPATCH();                                    \
    }                                                \
    NEXT();                                          \
  }
  JCMP(Eq, ==) JCMP(Ne, !=) JCMP(Lt, <) JCMP(Le, <=) JCMP(Gt, >) JCMP(Ge, >=)
#undef JCMP

#define FLT(name, T)                                          \
  CASE(Add##name) A(T) = B(T) + C(T); NEXT();                 \
  CASE(Sub##name) A(T) = B(T) - C(T); NEXT();                 \
  CASE(Mul##name) A(T) = B(T) * C(T); NEXT();                 \
  CASE(Div##name) A(T) = fdiv(B(T), C(T)); NEXT();            \
  CASE(Neg##name) A(T) = -B(T); NEXT();                       \
  CASE(Eq##name) A(bool) = B(T) == C(T); NEXT();              \
  CASE(Ne##name) A(bool) = B(T) != C(T); NEXT();              \
  CASE(Lt##name) A(bool) = B(T) < C(T); NEXT();               \
  CASE(Le##name) A(bool) = B(T) <= C(T); NEXT();
  FLT(F32, float)
  FLT(F64, double)
#undef FLT

#define CPLX(name, F)                                                                    \
  CASE(Add##name) {                                                                      \
    F* x = &B(F); F* y = &C(F); F* z = &A(F);                                            \
    F r = x[0] + y[0], i = x[1] + y[1];                                                  \
    z[0] = r; z[1] = i;                                                                  \
    NEXT();                                                                              \
  }                                                                                      \
  CASE(Sub##name) {                                                                      \
    F* x = &B(F); F* y = &C(F); F* z = &A(F);                                            \
    F r = x[0] - y[0], i = x[1] - y[1];                                                  \
    z[0] = r; z[1] = i;                                                                  \
    NEXT();                                                                              \
  }                                                                                      \
  CASE(Mul##name) {                                                                      \
    F* x = &B(F); F* y = &C(F); F* z = &A(F);                                            \
    auto v = cmul({double(x[0]), double(x[1])}, {double(y[0]), double(y[1])});            \
    z[0] = F(v.real()); z[1] = F(v.imag());                                              \
    NEXT();                                                                              \
  }                                                                                      \
  CASE(Div##name) {                                                                      \
    F* x = &B(F); F* y = &C(F); F* z = &A(F);                                            \
    auto v = cdiv({double(x[0]), double(x[1])}, {double(y[0]), double(y[1])});            \
    z[0] = F(v.real()); z[1] = F(v.imag());                                              \
    NEXT();                                                                              \
  }                                                                                      \
  CASE(Neg##name) {                                                                      \
    F* x = &B(F); F* z = &A(F);                                                          \
    F r = -x[0], i = -x[1];                                                              \
    z[0] = r; z[1] = i;                                                                  \
    NEXT();                                                                              \
  }                                                                                      \
  CASE(Eq##name) {                                                                       \
    F* x = &B(F); F* y = &C(F);                                                          \
    A(bool) = x[0] == y[0] && x[1] == y[1];                                              \
    NEXT();                                                                              \
  }                                                                                      \
  CASE(Ne##name) {                                                                       \
    F* x = &B(F); F* y = &C(F);                                                          \
    A(bool) = !(x[0] == y[0] && x[1] == y[1]);                                           \
    NEXT();                                                                              \
  }
  CPLX(C64, float)
  CPLX(C128, double)
#undef CPLX

  CASE(SExt8) A(int64_t) = B(int8_t); NEXT();
  CASE(SExt16) A(int64_t) = B(int16_t); NEXT();
  CASE(SExt32) A(int64_t) = B(int32_t); NEXT();
  CASE(ZExt8) A(uint64_t) = B(uint8_t); NEXT();
  CASE(ZExt16) A(uint64_t) = B(uint16_t); NEXT();
  CASE(ZExt32) A(uint64_t) = B(uint32_t); NEXT();
  CASE(I64toF64) A(double) = double(B(int64_t)); NEXT();
  CASE(U64toF64) A(double) = double(B(uint64_t)); NEXT();
  // Converted straight from the integer, because a detour through double would round twice and
  // could give a different float.
  CASE(I64toF32) A(float) = float(B(int64_t)); NEXT();
  CASE(U64toF32) A(float) = float(B(uint64_t)); NEXT();
  CASE(F64toI64) A(int64_t) = float_to_int<double, int64_t>(B(double)); NEXT();
  CASE(F64toU64) A(uint64_t) = float_to_int<double, uint64_t>(B(double)); NEXT();
  // Widening a float to double is exact, so the double version and its range limits serve both
  // source types.
  CASE(F32toI64) A(int64_t) = float_to_int<double, int64_t>(double(B(float))); NEXT();
  CASE(F32toU64) A(uint64_t) = float_to_int<double, uint64_t>(double(B(float))); NEXT();
  CASE(F32toF64) A(double) = double(B(float)); NEXT();
  CASE(F64toF32) A(float) = float(B(double)); NEXT();
  CASE(C64toC128) {
    // Both parts are read before either is written. The result is twice as wide, so with
    // overlapping slots the first write could destroy the second part.
    float r = (&B(float))[0], i = (&B(float))[1];
    (&A(double))[0] = r;
    (&A(double))[1] = i;
    NEXT();
  }
  CASE(C128toC64) {
    double r = (&B(double))[0], i = (&B(double))[1];
    (&A(float))[0] = float(r);
    (&A(float))[1] = float(i);
    NEXT();
  }
  CASE(MakeC64) {
    // Read first for the same reason: a may be the same slot as b or c.
    float r = B(float), i = C(float);
    (&A(float))[0] = r;
    (&A(float))[1] = i;
    NEXT();
  }
  CASE(MakeC128) {
    double r = B(double), i = C(double);
    (&A(double))[0] = r;
    (&A(double))[1] = i;
    NEXT();
  }

  CASE(Not) A(bool) = !B(bool); NEXT();
  // The offset counts from this instruction: a = -3 goes to the third instruction before it, and a
  // = 1 is the same as going on.
  CASE(Jmp) pc += pc->a; DISPATCH();
  CASE(JmpIf) if (A(bool)) { pc += pc->b; DISPATCH(); } NEXT();
  CASE(JmpIfNot) if (!A(bool)) { pc += pc->b; DISPATCH(); } NEXT();

  // ---- calls ----
  CASE(Call) {
    callee = static_cast<Func*>(const_cast<void*>(pc->x.p));
    // The callee's frame overlaps the caller's, where the arguments have already been stored at
    // the callee's offsets. Results come back at the same address, so neither direction needs a
    // copy.
    nfp = fp + pc->a;
    // A function named directly has no captures. Clearing ccl also keeps the value of an earlier
    // call from ending up in the new frame.
    ccl = nullptr;
    goto enter;
  }
  CASE(CallClosure) {
    ccl = B(Closure*);
    nfp = fp + pc->a;
    // Calling a nil func value panics at the call, with this line in the trace.
    if (!ccl) {
      SAVE();
      glue::panic_nil();
    }
    callee = ccl->fn;
    // A method value: its receiver goes into the argument area and the target replaces the marker,
    // so the code at enter sees an ordinary method call.
    if (callee->kind == FuncKind::Bound) {
      Func* t = static_cast<Func*>(ccl->slots[0]);
      std::memcpy(nfp + t->recv_off, ccl->slots + 1, t->recv_size);
      callee = t;
      ccl = nullptr;
    }
    goto enter;
  }
  CASE(CallIface) {
    // An interface value is two words, the itab and the data. The method is found through the
    // first, and the second is passed as the receiver, 8 bytes whatever the dynamic type is.
    const rt::Itab* itab = B(const rt::Itab*);
    nfp = fp + pc->a;
    if (!itab) {
      SAVE();
      glue::panic_nil();
    }
    callee = static_cast<Func*>(glue::itab_fun(itab, pc->c));
    std::memcpy(nfp + callee->recv_off, fp + pc->b + 8, 8);
    ccl = nullptr;
    goto enter;
  }
// Shared by the call opcodes, which must have set callee, nfp and ccl. Natives run right here on
// the C++ stack; script functions get a frame, and the loop goes on in their code.
enter:
  if (callee->kind >= FuncKind::Native) {
    SAVE();
    uint8_t* saved_top = th->top_;
    // Raised for the time of the native, so that the collector sees its arguments and Thread::call
    // puts nested frames above them.
    th->top_ = nfp + callee->frame_size;
    // This is not a deferred call run by a panic; a value left from an earlier one would link the
    // native to the wrong panic.
    th->native_by_ = nullptr;
    if (callee->kind == FuncKind::Native)
      callee->native(nfp + callee->params_off, nfp);
    else
      callee->native_method(*reinterpret_cast<void**>(nfp + callee->recv_off), nfp + callee->params_off, nfp);
    th->top_ = saved_top;
    NEXT();
  }
  // Tested before the frame is stored, so the callee's whole frame is known to fit before its
  // first instruction runs.
  if (nfp + callee->frame_size > stack_hi || cur + 1 >= last_frame) {
    SAVE();
    glue::fatal("stack overflow");
  }
  cur->pc = pc + 1;
  // nframes_ is kept in step with cur because the collector, traces and unwinding read the thread
  // and not these local variables.
  th->nframes_++;
  cur++;
  *cur = Frame{callee, nullptr, nfp, ccl, nullptr, nullptr, false, false};
  fp = nfp;
  pc = callee->ip + callee->entry;
  DISPATCH();

  // Popping is enough: the results are already at the start of the popped frame, where the caller
  // reads them. Deferred calls are not looked at here, so a function that has some must reach
  // RunDefers first.
  CASE(Ret) {
    th->nframes_--;
    cur--;
    fp = cur->fp;
    pc = cur->pc;
    DISPATCH();
  }
  CASE(Halt) {
    // Drops the halt frame as well, which leaves nframes_ as it was before the entry from C++.
    th->nframes_--;
    return;
  }
  // Runs one deferred call each time it is reached; the Jmp after it leads back here. This serves
  // both a normal return and a panic, told apart by the frame's unwinding flag.
  CASE(RunDefers) {
    if (cur->unwinding) {
      Panic* p = th->panicking_;
      if (p && p->recovered) {
        // recovered: this frame runs its other deferred calls, then returns normally
        th->panicking_ = p->link;
        while (th->panicking_ && th->panicking_->aborted) th->panicking_ = th->panicking_->link;
        cur->unwinding = false;
      }
    }
    DeferRec* d = cur->defers;
    if (d) {
      // Unlinked before it runs, so a deferred call that panics is not started a second time when
      // the frame is resumed.
      cur->defers = d->next;
      // Placed above the whole frame and aligned, because unlike a normal call no space for these
      // arguments was set aside in the frame.
      nfp = fp + cur->fn->frame_size;
      nfp = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(nfp) + 15) & ~uintptr_t(15));
      std::memcpy(nfp, d->args, d->size);
      ccl = static_cast<Closure*>(d->closure);
      // A nil func value is accepted by Defer and panics here, when its turn comes.
      if (!ccl) {
        SAVE();
        glue::panic_nil();
      }
      callee = ccl->fn;
      if (callee->kind == FuncKind::Bound) {
        Func* t = static_cast<Func*>(ccl->slots[0]);
        std::memcpy(nfp + t->recv_off, ccl->slots + 1, t->recv_size);
        callee = t;
        ccl = nullptr;
      }
      // Marks the call as made by the current panic, which is what lets recover() work in it. On a
      // normal return there is no panic to recover, so it is null.
      Panic* by = cur->unwinding ? th->panicking_ : nullptr;
      if (callee->kind >= FuncKind::Native) {
        SAVE();
        uint8_t* saved_top = th->top_;
        th->top_ = nfp + callee->frame_size;
        th->native_by_ = by;
        if (callee->kind == FuncKind::Native)
          callee->native(nfp + callee->params_off, nfp);
        else
          callee->native_method(*reinterpret_cast<void**>(nfp + callee->recv_off), nfp + callee->params_off, nfp);
        th->native_by_ = nullptr;
        th->top_ = saved_top;
        // pc has not moved, so this same instruction runs again and takes the next record without
        // needing the Jmp.
        DISPATCH();  // the next deferred call
      }
      if (nfp + callee->frame_size > th->stack_hi_ || th->nframes_ + 1 >= th->max_frames_) {
        SAVE();
        glue::fatal("stack overflow");
      }
      cur->pc = pc + 1;  // return to the Jmp back here
      cur = &th->frames_[th->nframes_++];
      *cur = Frame{callee, nullptr, nfp, ccl, nullptr, by, false, false};
      fp = nfp;
      pc = callee->ip + callee->entry;
      DISPATCH();
    }
    if (cur->unwinding) {
      SAVE();
      // No deferred calls are left and the panic still stands. exec catches this and
      // continue_unwind pops the frame, whose list is now empty.
      throw Unwinding{};
    }
    // Steps over the Jmp that leads back here, on to the code that ends the function normally.
    pc += 2;
    DISPATCH();
  }
  CASE(Defer) {
    // Copies the arguments now, so later changes to the variables do not reach the deferred call.
    // The record is memory the collector scans, which keeps the arguments and the closure alive.
    auto* d = static_cast<DeferRec*>(GC_MALLOC(sizeof(DeferRec) + pc->x.i));
    d->closure = B(void*);
    d->size = pc->x.i;
    std::memcpy(d->args, fp + pc->a, pc->x.i);
    // Added at the head, so the call deferred last runs first.
    d->next = cur->defers;
    cur->defers = d;
    NEXT();
  }
  CASE(LoadCapture) A(void*) = cur->closure->slots[pc->b]; NEXT();
  CASE(MakeClosure) {
    SAVE();
    // One 8-byte slot per capture: three captures take 24 bytes after the header. The slots hold
    // pointers to the variables, so the closure and its maker share later changes.
    auto* c = static_cast<Closure*>(GC_MALLOC(sizeof(Closure) + 8 * pc->c));
    c->fn = static_cast<Func*>(const_cast<void*>(pc->x.p));
    std::memcpy(c->slots, fp + pc->b, 8 * pc->c);
    A(Closure*) = c;
    NEXT();
  }
  CASE(MakeBound) {
    SAVE();
    // Room for the method pointer and a copy of the receiver. The copy is made when the method
    // value is formed, so changing the original variable afterwards has no effect on it.
    auto* c = static_cast<Closure*>(GC_MALLOC(sizeof(Closure) + 8 + pc->c));
    auto* m = static_cast<Func*>(const_cast<void*>(pc->x.p));
    c->fn = bound_func();
    c->slots[0] = m;
    std::memcpy(c->slots + 1, fp + pc->b, pc->c);
    A(Closure*) = c;
    NEXT();
  }
  CASE(MakeBoundIface) {
    const rt::Itab* itab = B(const rt::Itab*);
    // A method value of a nil interface panics here, when it is formed and not when it is called.
    if (!itab) {
      SAVE();
      glue::panic_nil();
    }
    SAVE();
    auto* m = static_cast<Func*>(glue::itab_fun(itab, pc->c));
    auto* c = static_cast<Closure*>(GC_MALLOC(sizeof(Closure) + 16));
    c->fn = bound_func();
    c->slots[0] = m;
    // The interface's data word becomes the stored receiver, in the layout MakeBound uses, so
    // calls need no special case for it.
    std::memcpy(c->slots + 1, fp + pc->b + 8, 8);
    A(Closure*) = c;
    NEXT();
  }
  CASE(Panic) {
    SAVE();
    // No dispatch follows: control leaves through exec, which records the panic and starts
    // unwinding.
    glue::panic_value(A(rt::GoEface));
  }
  // Succeeds only in a function that the current panic called directly as a deferred call. In a
  // function called by that one, by_panic is null and the result is nil. A goexit cannot be
  // recovered.
  CASE(Recover) {
    Panic* p = th->panicking_;
    // Some functions are marked so that the frame below them counts in their place; cur - 1 is
    // then the one that must carry the panic.
    const Frame* who = cur->fn->recover_in_caller ? cur - 1 : cur;
    if (p && !p->recovered && !p->goexit && who->by_panic == p) {
      // Only sets the mark. Unwinding really stops when the deferred call returns and RunDefers
      // finds it.
      p->recovered = true;
      A(rt::GoEface) = p->value;
    } else {
      A(rt::GoEface) = rt::GoEface{nullptr, nullptr};
    }
    NEXT();
  }
  CASE(Unreachable) {
    SAVE();
    glue::fatal("unreachable code reached");
  }

  // ---- memory ----
  CASE(New) {
    SAVE();
    // The flag tells the allocator whether the object holds pointers. A false 0 would hide
    // references from the collector and let live objects be freed.
    A(void*) = glue::alloc(pc->x.i, pc->c != 0);
    NEXT();
  }
  CASE(LoadRecv) {
    uint8_t* p = B(uint8_t*);
    if (!p) {
      SAVE();
      rt::panic_plain(*static_cast<const std::string*>(pc->x.p));
    }
    move_bytes(fp + pc->a, p, pc->c);
    NEXT();
  }
  CASE(LoadRecvNop) {
    uint8_t* p = B(uint8_t*);
    if (!p) {
      SAVE();
      rt::panic_plain(*static_cast<const std::string*>(pc->x.p));
    }
    move_bytes(fp + pc->a, p, pc->c);
    // Goes past the Nop without dispatching it. The Nop stays in the code so that jump offsets
    // around it do not change.
    pc += 2;
    DISPATCH();
  }
  CASE(Load) {
    uint8_t* p = B(uint8_t*);
    // The base pointer is tested before the offset is added: a nil pointer plus 16 would look like
    // a valid address.
    if (!p) {
      SAVE();
      glue::panic_nil();
    }
    move_bytes(fp + pc->a, p + pc->x.i, pc->c);
    NEXT();
  }
  CASE(Load8) {
    uint8_t* p = B(uint8_t*);
    if (!p) {
      SAVE();
      glue::panic_nil();
    }
    A(uint64_t) = *reinterpret_cast<uint64_t*>(p + pc->x.i);
    NEXT();
  }
  CASE(Store) {
    // The address is in a and the value in b, the other way round from Load.
    uint8_t* p = A(uint8_t*);
    if (!p) {
      SAVE();
      glue::panic_nil();
    }
    move_bytes(p + pc->x.i, fp + pc->b, pc->c);
    NEXT();
  }
  CASE(Store8) {
    uint8_t* p = A(uint8_t*);
    if (!p) {
      SAVE();
      glue::panic_nil();
    }
    *reinterpret_cast<uint64_t*>(p + pc->x.i) = B(uint64_t);
    NEXT();
  }
  CASE(NilCheck) {
    if (!A(void*)) {
      SAVE();
      glue::panic_nil();
    }
    NEXT();
  }
  CASE(AddrOff) {
    uint8_t* p = B(uint8_t*);
    // Taking the address of a field of a nil struct pointer panics at once, even if the address is
    // never used.
    if (!p) {
      SAVE();
      glue::panic_nil();
    }
    A(uint8_t*) = p + pc->x.i;
    NEXT();
  }
  CASE(IndexAddr) {
    const rt::GoSlice& s = B(rt::GoSlice);
    int64_t i = C(int64_t);
    // One unsigned comparison covers both ends: -1 turns into 2^64 - 1, which is not below any
    // length. Bit 0 of u says the index was unsigned, for panic_bounds.
    if (uint64_t(i) >= uint64_t(s.len)) {
      SAVE();
      glue::panic_bounds(glue::Index, i, s.len, pc->u & 1);
    }
    // Element 3 of 24-byte elements is 72 bytes from the start. The result points into the array,
    // so it keeps working after the slice variable changes.
    A(uint8_t*) = static_cast<uint8_t*>(s.ptr) + i * pc->d;
    NEXT();
  }
  CASE(ArrIndexAddr) {
    uint8_t* p = B(uint8_t*);
    int64_t i = C(int64_t);
    // The index is tested before the pointer, so a bad index into a nil array pointer is reported
    // as out of range.
    if (uint64_t(i) >= uint64_t(pc->x.i)) {
      SAVE();
      glue::panic_bounds(glue::Index, i, pc->x.i, pc->u & 1);
    }
    if (!p) {
      SAVE();
      glue::panic_nil();
    }
    A(uint8_t*) = p + i * pc->d;
    NEXT();
  }
  CASE(SliceLoad8) {
    const rt::GoSlice& s = B(rt::GoSlice);
    int64_t i = C(int64_t);
    if (uint64_t(i) >= uint64_t(s.len)) {
      SAVE();
      glue::panic_bounds(glue::Index, i, s.len, pc->u & 1);
    }
    // Does IndexAddr and Load8 in one step. The pointer needs no nil test, since an index can pass
    // the check only when the length is above 0.
    A(uint64_t) = static_cast<uint64_t*>(s.ptr)[i];
    NEXT();
  }
  CASE(SliceStore8) {
    const rt::GoSlice& s = A(rt::GoSlice);
    int64_t i = B(int64_t);
    if (uint64_t(i) >= uint64_t(s.len)) {
      SAVE();
      glue::panic_bounds(glue::Index, i, s.len, pc->u & 1);
    }
    static_cast<uint64_t*>(s.ptr)[i] = C(uint64_t);
    NEXT();
  }
  CASE(BoundsCheck) {
    int64_t i = A(int64_t), n = B(int64_t);
    if (uint64_t(i) >= uint64_t(n)) {
      SAVE();
      glue::panic_bounds(glue::Index, i, n, pc->u & 1);
    }
    NEXT();
  }

  CASE(SliceToArrPtr) {
    const rt::GoSlice& s = B(rt::GoSlice);
    // Compares with the length and not the capacity. The result shares the slice's memory, and
    // converting a nil slice to a zero-length array pointer gives nil.
    if (s.len < pc->x.i) {
      SAVE();
      rt::panic_bounds(rt::BoundsCode::Convert, pc->x.i, s.len);
    }
    A(void*) = s.ptr;
    NEXT();
  }

  CASE(UnsafeSlice) {
    auto* p = B(uint8_t*);
    int64_t n = C(int64_t);
    uint64_t es = uint64_t(pc->x.i);
    SAVE();
    if (n < 0) rt::panic_error_string("unsafe.Slice: len out of range");
    // A nil pointer with length 0 passes and gives a nil slice.
    if (!p && n > 0) rt::panic_error_string("unsafe.Slice: ptr is nil and len is not zero");
    // The first test limits the total to 2^48 bytes, so 8-byte elements allow at most 2^45 of
    // them. It also keeps the product in the second test from overflowing; that one makes sure the
    // block does not run past the top of the address space. Zero-size elements need neither.
    if (es && (uint64_t(n) > (uint64_t(1) << 48) / es || (p && uint64_t(n) * es > uintptr_t(0) - uintptr_t(p))))
      rt::panic_error_string("unsafe.Slice: len out of range");
    A(rt::GoSlice) = rt::GoSlice{p, n, n};
    NEXT();
  }

  // ---- strings ----
  CASE(StrConcat) {
    SAVE();
    A(rt::GoString) = glue::concat(B(rt::GoString), C(rt::GoString));
    NEXT();
  }
  CASE(StrEq) {
    const rt::GoString &x = B(rt::GoString), &y = C(rt::GoString);
    // Lengths first, as that is cheapest, then the pointers, which settles a string compared with
    // itself without reading its bytes.
    A(bool) = x.len == y.len && (x.ptr == y.ptr || std::memcmp(x.ptr, y.ptr, x.len) == 0);
    NEXT();
  }
  CASE(StrNe) {
    const rt::GoString &x = B(rt::GoString), &y = C(rt::GoString);
    A(bool) = !(x.len == y.len && (x.ptr == y.ptr || std::memcmp(x.ptr, y.ptr, x.len) == 0));
    NEXT();
  }
  CASE(StrLt) A(bool) = glue::compare(B(rt::GoString), C(rt::GoString)) < 0; NEXT();
  CASE(StrLe) A(bool) = glue::compare(B(rt::GoString), C(rt::GoString)) <= 0; NEXT();
  CASE(StrIndex) {
    const rt::GoString& s = B(rt::GoString);
    int64_t i = C(int64_t);
    if (uint64_t(i) >= uint64_t(s.len)) {
      SAVE();
      glue::panic_bounds(glue::Index, i, s.len, pc->u & 1);
    }
    A(uint8_t) = s.ptr[i];
    NEXT();
  }
  CASE(StrSlice) {
    rt::GoString s = B(rt::GoString);
    // hi is tested against the length before lo is tested against hi, so after both tests 0 <= lo
    // <= hi <= len holds.
    int64_t lo = C(int64_t), hi = pc->d < 0 ? s.len : R(int64_t, pc->d);
    if (uint64_t(hi) > uint64_t(s.len)) {
      SAVE();
      glue::panic_bounds(glue::SliceAlen, hi, s.len, pc->u & 2);
    }
    if (uint64_t(lo) > uint64_t(hi)) {
      SAVE();
      glue::panic_bounds(glue::SliceB, lo, hi, pc->u & 1);
    }
    // An empty result keeps the start pointer. One moved by lo could point just past the string
    // and keep some other object alive.
    A(rt::GoString) = rt::GoString{hi - lo ? s.ptr + lo : s.ptr, hi - lo};
    NEXT();
  }
  CASE(StrFromBytes) {
    SAVE();
    const rt::GoSlice& s = B(rt::GoSlice);
    A(rt::GoString) = glue::str_from_bytes(static_cast<const uint8_t*>(s.ptr), s.len);
    NEXT();
  }
  CASE(BytesFromStr) SAVE(); A(rt::GoSlice) = glue::bytes_from_str(B(rt::GoString)); NEXT();
  CASE(StrFromRunes) {
    SAVE();
    const rt::GoSlice& s = B(rt::GoSlice);
    A(rt::GoString) = glue::str_from_runes(static_cast<const int32_t*>(s.ptr), s.len);
    NEXT();
  }
  CASE(RunesFromStr) SAVE(); A(rt::GoSlice) = glue::runes_from_str(B(rt::GoString)); NEXT();
  CASE(StrFromRune) SAVE(); A(rt::GoString) = glue::str_from_rune(B(int64_t)); NEXT();
  // One step of a range loop over a string. The index is not tested here, so the loop must have
  // checked that it is below the length.
  CASE(StrNext) {
    const rt::GoString& s = B(rt::GoString);
    int64_t i = C(int64_t);
    uint8_t c0 = s.ptr[i];
    // A byte below 0x80 is a whole rune. Longer ones are decoded, and the width w moves the index:
    // a two-byte rune at 0 gives 2 as the next index.
    if (c0 < 0x80) {
      A(int32_t) = c0;
      R(int64_t, pc->a + 8) = i + 1;
    } else {
      int64_t w;
      A(int32_t) = glue::decode_rune(s, i, &w);
      R(int64_t, pc->a + 8) = i + w;
    }
    NEXT();
  }

  // ---- slices, arrays, maps ----
  CASE(SliceSlice) {
    rt::GoSlice s = B(rt::GoSlice);
    int64_t* ops = &C(int64_t);
    // A bound left out in the source takes its default: hi is the length, max the capacity. Its
    // operand slot is not read then, as it may hold anything.
    int64_t lo = ops[0], hi = (pc->d & 1) ? ops[1] : s.len, max = (pc->d & 2) ? ops[2] : s.cap;
    SAVE();
    if (pc->d & 2) {
      if (uint64_t(max) > uint64_t(s.cap)) glue::panic_bounds(glue::Slice3Acap, max, s.cap, pc->u & 4);
      if (uint64_t(hi) > uint64_t(max)) glue::panic_bounds(glue::Slice3B, hi, max, pc->u & 2);
      if (uint64_t(lo) > uint64_t(hi)) glue::panic_bounds(glue::Slice3C, lo, hi, pc->u & 1);
    } else {
      // hi may go up to the capacity, beyond the length. With length 3 and capacity 8, s[1:6] is
      // valid and gives length 5 and capacity 7.
      if (uint64_t(hi) > uint64_t(s.cap)) glue::panic_bounds(glue::SliceAcap, hi, s.cap, pc->u & 2);
      if (uint64_t(lo) > uint64_t(hi)) glue::panic_bounds(glue::SliceB, lo, hi, pc->u & 1);
    }
    uint8_t* p = static_cast<uint8_t*>(s.ptr);
    // The pointer moves only while some capacity is left; otherwise it would point past the end of
    // the backing array.
    A(rt::GoSlice) = rt::GoSlice{max - lo > 0 ? p + lo * pc->x.i : p, hi - lo, max - lo};
    NEXT();
  }
  CASE(ArrSlice) {
    uint8_t* p = B(uint8_t*);
    // d already holds the flags and x the element size, so the array length comes in the Nop that
    // follows, which is skipped at the end.
    int64_t n = pc[1].x.i;
    int64_t* ops = &C(int64_t);
    int64_t lo = ops[0], hi = (pc->d & 1) ? ops[1] : n, max = (pc->d & 2) ? ops[2] : n;
    SAVE();
    // Slicing a nil array pointer panics before the bounds are looked at, even for an empty range.
    if (!p) glue::panic_nil();
    if (pc->d & 2) {
      if (uint64_t(max) > uint64_t(n)) glue::panic_bounds(glue::Slice3Alen, max, n, pc->u & 4);
      if (uint64_t(hi) > uint64_t(max)) glue::panic_bounds(glue::Slice3B, hi, max, pc->u & 2);
      if (uint64_t(lo) > uint64_t(hi)) glue::panic_bounds(glue::Slice3C, lo, hi, pc->u & 1);
    } else {
      if (uint64_t(hi) > uint64_t(n)) glue::panic_bounds(glue::SliceAlen, hi, n, pc->u & 2);
      if (uint64_t(lo) > uint64_t(hi)) glue::panic_bounds(glue::SliceB, lo, hi, pc->u & 1);
    }
    A(rt::GoSlice) = rt::GoSlice{max - lo > 0 ? p + lo * pc->x.i : p, hi - lo, max - lo};
    pc += 2;
    DISPATCH();
  }
  CASE(MakeSlice) {
    SAVE();
    A(rt::GoSlice) = glue::make_slice(static_cast<const rt::RType*>(pc->x.p), B(int64_t), C(int64_t));
    NEXT();
  }
  CASE(Append) {
    SAVE();
    A(rt::GoSlice) = glue::grow_slice(static_cast<const rt::RType*>(pc->x.p), B(rt::GoSlice), C(int64_t));
    NEXT();
  }
  CASE(AppendSlice) {
    SAVE();
    // Both slices are copied out of the frame before a is written, so appending a slice to itself
    // works.
    rt::GoSlice s = A(rt::GoSlice), t = B(rt::GoSlice);
    auto* et = static_cast<const rt::RType*>(pc->x.p);
    int64_t es = glue::type_size(et);
    int64_t n = s.len;
    rt::GoSlice r = glue::grow_slice(et, s, t.len);
    // The new elements go after the n old ones. An empty t is skipped, since its pointer may be
    // nil.
    if (t.len) std::memmove(static_cast<uint8_t*>(r.ptr) + n * es, t.ptr, t.len * es);
    A(rt::GoSlice) = r;
    NEXT();
  }
  CASE(Copy) {
    const rt::GoSlice& dst = B(rt::GoSlice);
    const void* src;
    int64_t n;
    // The lowest bit of x marks a string source and the bits above it hold the element size: 16
    // means 8-byte elements, and 3 a string copied into a byte slice.
    if (pc->x.i & 1) {
      src = C(rt::GoString).ptr;
      n = C(rt::GoString).len;
    } else {
      src = C(rt::GoSlice).ptr;
      n = C(rt::GoSlice).len;
    }
    if (dst.len < n) n = dst.len;
    int64_t es = pc->x.i >> 1;
    // memmove, because source and destination may be parts of the same array. The count is the
    // shorter of the two lengths.
    if (n > 0) std::memmove(dst.ptr, src, n * es);
    A(int64_t) = n;
    NEXT();
  }
  CASE(MakeMap) {
    SAVE();
    A(void*) = glue::map_make(static_cast<const rt::RType*>(pc->x.p), B(int64_t));
    NEXT();
  }
  CASE(MapIndex) {
    SAVE();
    auto* mt = static_cast<const rt::RType*>(pc->x.p);
    void* v = glue::map_access(mt, B(void*), fp + pc->c);
    // The value size is in the following Nop. A missing key gives a zeroed value, and only the
    // flag at d, if asked for, tells it from a stored zero.
    int64_t vs = pc[1].x.i;
    if (v)
      move_bytes(fp + pc->a, v, vs);
    else
      std::memset(fp + pc->a, 0, vs);
    if (pc->d >= 0) R(bool, pc->d) = v != nullptr;
    pc += 2;
    DISPATCH();
  }
  CASE(MapAssign) {
    SAVE();
    auto* mt = static_cast<const rt::RType*>(pc->x.p);
    // Returns the address of the value inside the map, which the next line fills. Nothing may
    // change the map in between, or the address could be stale.
    void* v = glue::map_assign(mt, A(void*), fp + pc->b);
    move_bytes(v, fp + pc->c, pc[1].x.i);
    pc += 2;
    DISPATCH();
  }
  CASE(MapDelete) {
    SAVE();
    glue::map_delete(static_cast<const rt::RType*>(pc->x.p), A(void*), fp + pc->b);
    NEXT();
  }
  CASE(MapLen) A(int64_t) = glue::map_len(B(void*)); NEXT();
  CASE(MapIterInit) {
    SAVE();
    // The iterator's state is kept in the frame itself, starting at a, so that space must stay
    // untouched until the loop ends.
    glue::map_iter(static_cast<const rt::RType*>(pc->x.p), B(void*), fp + pc->a);
    NEXT();
  }
  CASE(MapIterNext) {
    SAVE();
    void *k, *v;
    if (!glue::map_next(fp + pc->a, &k, &v)) {
      pc += pc->d;
      DISPATCH();
    }
    // The Nop after this carries both sizes: x the key's and a the value's. The jump at the end of
    // the iteration counts from this instruction, not from the Nop.
    int64_t ks = pc[1].x.i, vs = pc[1].a;
    if (pc->b >= 0) move_bytes(fp + pc->b, k, ks);
    if (pc->c >= 0) move_bytes(fp + pc->c, v, vs);
    pc += 2;
    DISPATCH();
  }

  // ---- channels and goroutines ----
  CASE(MakeChan) {
    SAVE();
    A(Chan*) = chan_make(static_cast<const rt::RType*>(pc->x.p), B(int64_t));
    NEXT();
  }
  CASE(Send) {
    SAVE();
    chan_send(A(Chan*), fp + pc->b);
    NEXT();
  }
  CASE(Recv) {
    SAVE();
    // The value is written straight into the frame. The flag is stored only if d names a slot, as
    // in the two-value form.
    bool ok = chan_recv(B(Chan*), fp + pc->a);
    if (pc->d >= 0) R(bool, pc->d) = ok;
    NEXT();
  }
  CASE(Close) {
    SAVE();
    chan_close(A(Chan*));
    NEXT();
  }
  CASE(ChanLen) A(int64_t) = chan_len(B(Chan*)); NEXT();
  CASE(ChanCap) A(int64_t) = chan_cap(B(Chan*)); NEXT();
  CASE(Select) {
    SAVE();
    B(int64_t) = chan_select(&A(SelectCase), pc->c, pc->d != 0);
    NEXT();
  }
  CASE(Go) {
    SAVE();
    // A nil func value panics in the goroutine that starts it, where it can still be recovered.
    if (!B(void*)) glue::panic_nil();
    go_start(B(void*), fp + pc->a, pc->x.i);
    NEXT();
  }

  // ---- interfaces ----
  CASE(MakeEface) {
    auto* t = static_cast<const rt::RType*>(pc->x.p);
    SAVE();
    rt::GoEface e;
    e.type = t;
    // A type that is itself one pointer is stored in the data word directly. Others are copied to
    // the heap, so changing the variable later does not change the interface.
    if (glue::pointer_shaped(t)) {
      e.data = B(void*);
    } else {
      int64_t n = glue::type_size(t);
      // A zero-size value still gets one byte, so its data pointer is a real allocation. The block
      // is always marked as holding pointers, which is the careful choice for any type.
      void* box = glue::alloc(n ? n : 1, true);
      move_bytes(box, fp + pc->b, n);
      e.data = box;
    }
    A(rt::GoEface) = e;
    NEXT();
  }
  CASE(MakeIface) {
    auto* itab = static_cast<const rt::Itab*>(pc->x.p);
    // The itab already names the dynamic type, so the instruction needs no second operand for it.
    // The boxing is the same as in MakeEface.
    const rt::RType* t = glue::itab_type(itab);
    SAVE();
    rt::GoIface e;
    e.itab = itab;
    if (glue::pointer_shaped(t)) {
      e.data = B(void*);
    } else {
      int64_t n = glue::type_size(t);
      void* box = glue::alloc(n ? n : 1, true);
      move_bytes(box, fp + pc->b, n);
      e.data = box;
    }
    A(rt::GoIface) = e;
    NEXT();
  }
  CASE(IfaceToEface) {
    const rt::GoIface& i = B(rt::GoIface);
    // The data word is kept as it is, since both forms store it alike. A nil interface has no itab
    // and must give a null type, or it would no longer compare equal to nil.
    A(rt::GoEface) = rt::GoEface{i.itab ? glue::itab_type(i.itab) : nullptr, i.data};
    NEXT();
  }
  CASE(IfaceConv) {
    rt::GoEface e = B(rt::GoEface);
    // A nil value has no type to look up an itab for.
    if (!e.type) {
      A(rt::GoIface) = rt::GoIface{nullptr, nullptr};
      NEXT();
    }
    SAVE();
    const rt::Itab* itab = glue::itab_of(static_cast<const rt::RType*>(pc->x.p), e.type);
    A(rt::GoIface) = rt::GoIface{itab, e.data};
    NEXT();
  }
  CASE(AssertType) {
    rt::GoEface e = B(rt::GoEface);
    auto* want = static_cast<const rt::RType*>(pc->x.p);
    // Types are compared by address, which relies on there being one RType object for each type.
    if (e.type != want) {
      SAVE();
      // The Nop after this holds the interface's static type, which is used only for the panic's
      // text.
      glue::panic_assert(static_cast<const rt::RType*>(pc[1].x.p), e.type, want);
    }
    if (glue::pointer_shaped(want))
      A(void*) = e.data;
    else
      move_bytes(fp + pc->a, e.data, pc->c);
    pc += 2;
    DISPATCH();
  }
  CASE(AssertTypeOk) {
    rt::GoEface e = B(rt::GoEface);
    auto* want = static_cast<const rt::RType*>(pc->x.p);
    bool ok = e.type == want;
    if (!ok)
      std::memset(fp + pc->a, 0, pc->c);
    else if (glue::pointer_shaped(want))
      A(void*) = e.data;
    else
      move_bytes(fp + pc->a, e.data, pc->c);
    R(bool, pc->d) = ok;
    pc += 2;
    DISPATCH();
  }
  CASE(AssertIface) {
    rt::GoEface e = B(rt::GoEface);
    auto* want = static_cast<const rt::RType*>(pc->x.p);
    SAVE();
    if (!e.type) glue::panic_assert(static_cast<const rt::RType*>(pc[1].x.p), nullptr, want);
    // An empty-interface result keeps the type word and needs just a yes or no; for the others the
    // itab is both the test and the result.
    if (pc->c) {
      if (!glue::implements(want, e.type))
        glue::panic_assert(static_cast<const rt::RType*>(pc[1].x.p), e.type, want);
      A(rt::GoEface) = e;
    } else {
      const rt::Itab* itab = glue::itab_of(want, e.type);
      if (!itab) glue::panic_assert(static_cast<const rt::RType*>(pc[1].x.p), e.type, want);
      A(rt::GoIface) = rt::GoIface{itab, e.data};
    }
    pc += 2;
    DISPATCH();
  }
  CASE(AssertIfaceOk) {
    rt::GoEface e = B(rt::GoEface);
    auto* want = static_cast<const rt::RType*>(pc->x.p);
    SAVE();
    bool ok = false;
    if (e.type) {
      if (pc->c) {
        ok = glue::implements(want, e.type);
        if (ok) A(rt::GoEface) = e;
      } else {
        const rt::Itab* itab = glue::itab_of(want, e.type);
        ok = itab != nullptr;
        if (ok) A(rt::GoIface) = rt::GoIface{itab, e.data};
      }
    }
    // Clears both words on failure, which is a nil value in either interface form.
    if (!ok) std::memset(fp + pc->a, 0, 16);
    R(bool, pc->d) = ok;
    pc += 2;
    DISPATCH();
  }
  CASE(TypeOf) A(const void*) = B(rt::GoEface).type; NEXT();
  CASE(TypeIs) A(bool) = B(const void*) == pc->x.p; NEXT();
  CASE(TypeImpl) {
    SAVE();
    auto* t = B(const rt::RType*);
    // A null type, from a nil interface, implements nothing; the test also keeps it from being
    // passed on.
    A(bool) = t && glue::implements(static_cast<const rt::RType*>(pc->x.p), t);
    NEXT();
  }
  // Saved first because comparing two interfaces can panic, when they hold values of a type that
  // cannot be compared, such as slices.
  CASE(IfaceEq) SAVE(); A(bool) = glue::eface_equal(B(rt::GoEface), C(rt::GoEface)); NEXT();
  CASE(IfaceNe) SAVE(); A(bool) = !glue::eface_equal(B(rt::GoEface), C(rt::GoEface)); NEXT();
  CASE(ValEq) {
    SAVE();
    A(bool) = glue::value_equal(static_cast<const rt::RType*>(pc->x.p), fp + pc->b, fp + pc->c);
    NEXT();
  }
  CASE(ValNe) {
    SAVE();
    A(bool) = !glue::value_equal(static_cast<const rt::RType*>(pc->x.p), fp + pc->b, fp + pc->c);
    NEXT();
  }
  CASE(Print) {
    SAVE();
    if (pc->c & 1) tl_print += ' ';
    rt::print_operand(tl_print, static_cast<const rt::RType*>(pc->x.p), fp + pc->a);
    NEXT();
  }
  CASE(PrintEnd) {
    if (pc->a) tl_print += '\n';
    // The whole statement goes out in a single call, so its operands are not split up by other
    // output on the way.
    rt::write_stderr(tl_print);
    tl_print.clear();
    NEXT();
  }
  // Reuses the frame with the arguments where they are, so both functions must agree on that
  // layout. The frame keeps its defer list and by_panic, and Ret goes straight to the original
  // caller.
  CASE(TailCall) {
    callee = static_cast<Func*>(const_cast<void*>(pc->x.p));
    if (fp + callee->frame_size > th->stack_hi_) {
      SAVE();
      glue::fatal("stack overflow");
    }
    // Must be updated, since the frame size, line numbers and epilogue are all looked up through
    // it.
    cur->fn = callee;
    cur->closure = nullptr;
    pc = callee->ip + callee->entry;
    DISPATCH();
  }
  // x.p is the address of the package variable itself, fixed when the code was made, so there is
  // no nil test or offset.
  CASE(GLoad) move_bytes(fp + pc->a, pc->x.p, pc->c); NEXT();
  CASE(GLoad8) A(uint64_t) = *static_cast<const uint64_t*>(pc->x.p); NEXT();
  CASE(GStore) move_bytes(const_cast<void*>(pc->x.p), fp + pc->b, pc->c); NEXT();
  CASE(GStore8) *static_cast<uint64_t*>(const_cast<void*>(pc->x.p)) = B(uint64_t); NEXT();
  CASE(GAddr) A(const void*) = pc->x.p; NEXT();

  // ---- fixed sizes ----
  CASE(Load1) {
    // The fixed-size forms keep the nil test and operands of Load and Store and only drop the
    // lookup of the size.
    uint8_t* p = B(uint8_t*);
    if (!p) {
      SAVE();
      glue::panic_nil();
    }
    A(uint8_t) = p[pc->x.i];
    NEXT();
  }
  CASE(Load16) {
    uint8_t* p = B(uint8_t*);
    if (!p) {
      SAVE();
      glue::panic_nil();
    }
    move_words<16>(fp + pc->a, p + pc->x.i);
    NEXT();
  }
  CASE(Load24) {
    uint8_t* p = B(uint8_t*);
    if (!p) {
      SAVE();
      glue::panic_nil();
    }
    move_words<24>(fp + pc->a, p + pc->x.i);
    NEXT();
  }
  CASE(Store1) {
    uint8_t* p = A(uint8_t*);
    if (!p) {
      SAVE();
      glue::panic_nil();
    }
    p[pc->x.i] = B(uint8_t);
    NEXT();
  }
  CASE(Store16) {
    uint8_t* p = A(uint8_t*);
    if (!p) {
      SAVE();
      glue::panic_nil();
    }
    move_words<16>(p + pc->x.i, fp + pc->b);
    NEXT();
  }
  CASE(Store24) {
    uint8_t* p = A(uint8_t*);
    if (!p) {
      SAVE();
      glue::panic_nil();
    }
    move_words<24>(p + pc->x.i, fp + pc->b);
    NEXT();
  }
  CASE(Zero8) A(uint64_t) = 0; NEXT();
  CASE(Zero16) std::memset(fp + pc->a, 0, 16); NEXT();
  CASE(Zero24) std::memset(fp + pc->a, 0, 24); NEXT();

  // ---- fused pairs (q: the pair's second instruction) ----
  // The jump tests the sum (fuse.cpp checks), so it is not read back from the frame.
#define ADDKJ(cc, op)                                          \
  CASE(AddKJ##cc##64) {                                        \
    int64_t v = int64_t(B(uint64_t) + uint64_t(pc->x.i));      \
    A(int64_t) = v;                                            \
    const Instr* q = pc + 1;                                   \
    pc = v op R(int64_t, q->b) ? q + q->c : q + 1;             \
    DISPATCH();                                                \
  }                                                            \
  CASE(AddKJ##cc##K64) {                                       \
    int64_t v = int64_t(B(uint64_t) + uint64_t(pc->x.i));      \
    A(int64_t) = v;                                            \
    const Instr* q = pc + 1;                                   \
    pc = v op q->x.i ? q + q->c : q + 1;                       \
    DISPATCH();                                                \
  }
  // The jump offset counts from the second instruction. For a pair at 10 and 11 with c = -8, a
  // taken jump goes to 3, and otherwise the code goes on at 12. The sum is stored first, because b
  // may name the same slot and later code may read it.
  ADDKJ(Eq, ==) ADDKJ(Ne, !=) ADDKJ(Lt, <) ADDKJ(Le, <=) ADDKJ(Gt, >) ADDKJ(Ge, >=)
#undef ADDKJ

  // Const8 into the second's c operand, then the operation with it as an immediate.
#define KOP(name, T, expr)                    \
  CASE(K##name) {                             \
    A(int64_t) = pc->x.i;                     \
    const Instr* q = pc + 1;                  \
    T x = R(T, q->b);                         \
    R(T, q->a) = T(expr);                     \
    pc += 2;                                  \
    DISPATCH();                               \
  }
  KOP(Sub64, uint64_t, x - uint64_t(pc->x.i))
  KOP(Mul64, uint64_t, x * uint64_t(pc->x.i))
  KOP(And64, uint64_t, x & uint64_t(pc->x.i))
  KOP(Or64, uint64_t, x | uint64_t(pc->x.i))
  KOP(Xor64, uint64_t, x ^ uint64_t(pc->x.i))
  KOP(Shl64, uint64_t, x << pc->x.i)
  KOP(ShrI64, int64_t, x >> pc->x.i)
  KOP(ShrU64, uint64_t, x >> pc->x.i)
  KOP(DivI64, int64_t, x / pc->x.i)
  KOP(RemI64, int64_t, x % pc->x.i)
  KOP(AddF64, double, x + pc->x.f)
  KOP(SubF64, double, x - pc->x.f)
  KOP(MulF64, double, x * pc->x.f)
  KOP(DivF64, double, fdiv(x, pc->x.f))
#undef KOP

#define INDEX_ADDR()                                    \
  const rt::GoSlice& s = B(rt::GoSlice);                \
  int64_t i = C(int64_t);                               \
  if (uint64_t(i) >= uint64_t(s.len)) {                 \
    SAVE();                                             \
    glue::panic_bounds(glue::Index, i, s.len, pc->u & 1); \
  }                                                     \
  uint8_t* p = static_cast<uint8_t*>(s.ptr) + i * pc->d; \
  A(uint8_t*) = p;                                      \
  const Instr* q = pc + 1
  CASE(IndexLoad1) {
    // The macro checks the index, stores the element's address at a as the single instruction
    // would, and defines p and q for the lines below. No nil test is needed on p, since the index
    // was below the length.
    INDEX_ADDR();
    R(uint8_t, q->a) = p[q->x.i];
    pc += 2;
    DISPATCH();
  }
  CASE(IndexLoad8) {
    INDEX_ADDR();
    R(uint64_t, q->a) = *reinterpret_cast<uint64_t*>(p + q->x.i);
    pc += 2;
    DISPATCH();
  }
  CASE(IndexLoad) {
    INDEX_ADDR();
    // Strings, interfaces and slices as elements are moved inline; the rest use memmove, which
    // copes with any size and with overlap.
    if (q->c == 16)
      move_words<16>(fp + q->a, p + q->x.i);
    else if (q->c == 24)
      move_words<24>(fp + q->a, p + q->x.i);
    else
      std::memmove(fp + q->a, p + q->x.i, q->c);
    pc += 2;
    DISPATCH();
  }
  CASE(IndexStore1) {
    INDEX_ADDR();
    // The value is read after the address has been stored in the frame, the same order as in the
    // two separate instructions.
    p[q->x.i] = R(uint8_t, q->b);
    pc += 2;
    DISPATCH();
  }
  CASE(IndexStore8) {
    INDEX_ADDR();
    *reinterpret_cast<uint64_t*>(p + q->x.i) = R(uint64_t, q->b);
    pc += 2;
    DISPATCH();
  }
  CASE(IndexStore) {
    INDEX_ADDR();
    if (q->c == 16)
      move_words<16>(p + q->x.i, fp + q->b);
    else if (q->c == 24)
      move_words<24>(p + q->x.i, fp + q->b);
    else
      std::memmove(p + q->x.i, fp + q->b, q->c);
    pc += 2;
    DISPATCH();
  }
#undef INDEX_ADDR

  // The comparison's result is stored, then the jump taken when it equals d.
#define BR(name, expr)                          \
  CASE(Br##name) {                              \
    bool v = (expr);                            \
    A(bool) = v;                                \
    const Instr* q = pc + 1;                    \
    pc = v == (pc->d != 0) ? q + q->b : q + 1;  \
    DISPATCH();                                 \
  }
  // d says which jump the pair had, so both kinds share one opcode. With d = 0 and 3 < 5, v is
  // true and the code goes on after the pair. A NaN makes every ordered test false, so a jump on
  // "not less" cannot be replaced by "greater or equal".
  BR(Eq8, B(uint8_t) == C(uint8_t))
  BR(Ne8, B(uint8_t) != C(uint8_t))
  BR(EqF64, B(double) == C(double))
  BR(NeF64, B(double) != C(double))
  BR(LtF64, B(double) < C(double))
  BR(LeF64, B(double) <= C(double))
  BR(StrEq, B(rt::GoString).len == C(rt::GoString).len &&
                (B(rt::GoString).ptr == C(rt::GoString).ptr ||
                 std::memcmp(B(rt::GoString).ptr, C(rt::GoString).ptr, B(rt::GoString).len) == 0))
  BR(StrNe, !(B(rt::GoString).len == C(rt::GoString).len &&
              (B(rt::GoString).ptr == C(rt::GoString).ptr ||
               std::memcmp(B(rt::GoString).ptr, C(rt::GoString).ptr, B(rt::GoString).len) == 0)))
  BR(LtI64, B(int64_t) < C(int64_t))
  BR(LeI64, B(int64_t) <= C(int64_t))
  BR(LtU64, B(uint64_t) < C(uint64_t))
  BR(LeU64, B(uint64_t) <= C(uint64_t))
#undef BR

  CASE(Const8x2) {
    // Both constants are still stored in their own slots; the gain is one dispatch less.
    A(int64_t) = pc->x.i;
    R(int64_t, pc[1].a) = pc[1].x.i;
    pc += 2;
    DISPATCH();
  }
  CASE(Mov8x2) {
    // The first move has to be finished before the second reads, as the second may take its value
    // from the slot just written.
    A(uint64_t) = B(uint64_t);
    const Instr* q = pc + 1;
    R(uint64_t, q->a) = R(uint64_t, q->b);
    pc += 2;
    DISPATCH();
  }

  // The first's work, then straight into the second's code.
#define THEN(name, next, body) \
  CASE(name) {                 \
    body;                      \
    pc++;                      \
    goto L_##next;             \
  }
  // pc moves to the second instruction before the jump, so that handler reads its own operands and
  // a SAVE in it records its own line. The first's result is already in the frame by then.
  THEN(Mov1Ret, Ret, A(uint8_t) = B(uint8_t))
  THEN(Mov8Ret, Ret, A(uint64_t) = B(uint64_t))
  THEN(Mov16Ret, Ret, move_words<16>(fp + pc->a, fp + pc->b))
  THEN(Mov24Ret, Ret, move_words<24>(fp + pc->a, fp + pc->b))
  THEN(Add64Ret, Ret, A(uint64_t) = B(uint64_t) + C(uint64_t))
  THEN(AddF64Ret, Ret, A(double) = B(double) + C(double))
  THEN(MulF64Ret, Ret, A(double) = B(double) * C(double))
  THEN(LtI64Ret, Ret, A(bool) = B(int64_t) < C(int64_t))
  THEN(AddK64Call, Call, A(int64_t) = int64_t(B(uint64_t) + uint64_t(pc->x.i)))
  THEN(Mov8Call, Call, A(uint64_t) = B(uint64_t))
  THEN(Const8Call, Call, A(int64_t) = pc->x.i)
  THEN(Mov24Call, Call, move_words<24>(fp + pc->a, fp + pc->b))
  THEN(AddK64CallIface, CallIface, A(int64_t) = int64_t(B(uint64_t) + uint64_t(pc->x.i)))
  THEN(Mov8CallIface, CallIface, A(uint64_t) = B(uint64_t))
  THEN(Add64JLt64, JLt64, A(uint64_t) = B(uint64_t) + C(uint64_t))
  THEN(Add64JLe64, JLe64, A(uint64_t) = B(uint64_t) + C(uint64_t))
  THEN(Add64JGt64, JGt64, A(uint64_t) = B(uint64_t) + C(uint64_t))
  THEN(Add64JGe64, JGe64, A(uint64_t) = B(uint64_t) + C(uint64_t))
  THEN(LoadCaptureLoad8, Load8, A(void*) = cur->closure->slots[pc->b])
  THEN(LoadCaptureLoad24, Load24, A(void*) = cur->closure->slots[pc->b])
  THEN(Load24SliceLoad8, SliceLoad8, {
    uint8_t* p = B(uint8_t*);
    if (!p) {
      // pc is still at the Load24 here, so a nil pointer is reported on the line of the load and
      // not of the indexing.
      SAVE();
      glue::panic_nil();
    }
    move_words<24>(fp + pc->a, p + pc->x.i);
  })
  THEN(Const1Store1, Store1, A(int8_t) = int8_t(pc->x.i))
  THEN(Const8Store8, Store8, A(int64_t) = pc->x.i)
#undef THEN

  // Each part runs with pc at its own instruction.
#define THEN2(name, next, first, second) \
  CASE(name) {                           \
    first;                               \
    pc++;                                \
    second;                              \
    pc++;                                \
    goto L_##next;                       \
  }
#define INDEX_ADDR_BODY                                                                           \
  {                                                                                               \
    const rt::GoSlice& s = B(rt::GoSlice);                                                        \
    int64_t i = C(int64_t);                                                                       \
    if (uint64_t(i) >= uint64_t(s.len)) {                                                         \
      SAVE();                                                                                     \
      glue::panic_bounds(glue::Index, i, s.len, pc->u & 1);                                      \
    }                                                                                             \
    A(uint8_t*) = static_cast<uint8_t*>(s.ptr) + i * pc->d;                                       \
  }
#define LOAD1_BODY                  \
  {                                 \
    uint8_t* p = B(uint8_t*);       \
    if (!p) {                       \
      SAVE();                       \
      glue::panic_nil();            \
    }                               \
    A(uint8_t) = p[pc->x.i];        \
  }
  THEN2(Mov8x2Call, Call, A(uint64_t) = B(uint64_t), A(uint64_t) = B(uint64_t))
  THEN2(Mov8x2CallIface, CallIface, A(uint64_t) = B(uint64_t), A(uint64_t) = B(uint64_t))
  THEN2(Mov8x2CallClosure, CallClosure, A(uint64_t) = B(uint64_t), A(uint64_t) = B(uint64_t))
  THEN2(LoadCaptureSliceLoad8, SliceLoad8, A(void*) = cur->closure->slots[pc->b], {
    uint8_t* p = B(uint8_t*);
    if (!p) {
      // The middle part of a triple: pc has moved on once, so this records the Load24, and the
      // operands above are its own as well.
      SAVE();
      glue::panic_nil();
    }
    move_words<24>(fp + pc->a, p + pc->x.i);
  })
  THEN2(SliceLoad8LtI64Ret, Ret, {
    const rt::GoSlice& s = B(rt::GoSlice);
    int64_t i = C(int64_t);
    if (uint64_t(i) >= uint64_t(s.len)) {
      // The first part of its triple, with pc still at the SliceLoad8, so the bounds panic carries
      // that line.
      SAVE();
      glue::panic_bounds(glue::Index, i, s.len, pc->u & 1);
    }
    A(uint64_t) = static_cast<uint64_t*>(s.ptr)[i];
  }, A(bool) = B(int64_t) < C(int64_t))
  THEN2(IndexConst1Store1, Store1, INDEX_ADDR_BODY, A(int8_t) = int8_t(pc->x.i))
  THEN2(IndexLoad1JmpIf, JmpIf, INDEX_ADDR_BODY, LOAD1_BODY)
  THEN2(IndexLoad1JmpIfNot, JmpIfNot, INDEX_ADDR_BODY, LOAD1_BODY)
#undef INDEX_ADDR_BODY
#undef LOAD1_BODY
#undef THEN2
}

#undef R
#undef A
#undef B
#undef C

// Turns an opcode into its source name, for dumps. The table comes from the list that defines the
// enum, so the two stay in step; Count_ has no entry, so op must be below it.
const char* op_name(Op op) {
  static const char* const names[] = {
#define ZERL_OP_NAME(n) #n,
      ZERL_OPS(ZERL_OP_NAME)
#undef ZERL_OP_NAME
  };
  return names[static_cast<int>(op)];
}

}  // namespace zerl::vm
