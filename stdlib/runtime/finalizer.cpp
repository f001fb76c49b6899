// runtime.SetFinalizer: the collector finds unreachable objects with finalizers and notifies a
// finalizer thread, which runs the Go functions one at a time (as Go's finalizer goroutine does).
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gc/gc.h>

#include "interp/runtime/gc.h"
#include "interp/runtime/panic.h"
#include "interp/runtime/print.h"
#include "interp/runtime/rtype.h"
#include "interp/vm/native.h"
#include "stdlib/bind.h"
#include "interp/vm/vm.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

namespace {

std::mutex g_mu;
std::condition_variable g_cv;
bool g_pending = false;
vm::Thread* g_thread = nullptr;

// Kept in uncollectable memory: the finalizer's func value stays alive with it.
struct Fin {
  void* closure;
  const rt::RType* type;  // the object's pointer type
};

void run_one(void* obj, void* cd) {
  auto* f = static_cast<Fin*>(cd);
  void* closure = f->closure;
  rt::GoEface boxed{f->type, obj};  // for a finalizer taking interface{}
  GC_FREE(f);
  const void* params = &obj;
  if (static_cast<vm::Closure*>(closure)->fn->params_size == 16) params = &boxed;
  // a finalizer's results are ignored, but they need room (finalA in Go's tests returns 2 kB)
  std::vector<uint64_t> results(size_t(static_cast<vm::Closure*>(closure)->fn->results_size) / 8 + 2);
  try {
    g_thread->call(closure, nullptr, nullptr, params, results.data());
  } catch (rt::GoPanic& p) {
    std::fflush(stdout);
    rt::panic_value(p.value);
  }
}

void finalizer_loop() {
  rt::gc_register_thread();
  g_thread = new vm::Thread(size_t(64) << 20);
  for (;;) {
    {
      std::unique_lock lk(g_mu);
      g_cv.wait(lk, [] { return g_pending; });
      g_pending = false;
    }
    try {
      GC_invoke_finalizers();
    } catch (rt::GoPanic& p) {
      std::fflush(stdout);
      rt::write_stderr("panic: " + rt::panic_value_text(p.value) + "\n\ngoroutine 2 [finalizer]:\n");
      std::_Exit(2);
    }
  }
}

void notify() {
  std::lock_guard lk(g_mu);
  g_pending = true;
  g_cv.notify_one();
}

void start_thread() {
  static std::once_flag once;
  std::call_once(once, [] {
    GC_set_finalize_on_demand(1);
    GC_set_finalizer_notifier(notify);
    std::thread(finalizer_loop).detach();
  });
}

}  // namespace

void register_finalizer_natives() {
  stdlib::native("runtime", "SetFinalizer", [](const void* p, void*) {
    auto* a = static_cast<const rt::GoEface*>(p);
    const rt::GoEface& obj = a[0];
    const rt::GoEface& fin = a[1];
    if (!obj.type) rt::panic_plain("runtime.SetFinalizer: first argument is nil");
    if (obj.type->kind != rt::Kind::Pointer)
      rt::panic_plain("runtime.SetFinalizer: first argument is " + obj.type->str + ", not pointer");
    void* base = GC_base(obj.data);
    if (!base) return;  // not heap memory: no finalizer, as Go ignores globals
    if (!fin.type || !fin.data) {
      GC_register_finalizer_ignore_self(base, nullptr, nullptr, nullptr, nullptr);
      return;
    }
    if (fin.type->kind != rt::Kind::Func)
      rt::panic_plain("runtime.SetFinalizer: second argument is " + fin.type->str + ", not a function");
    start_thread();
    auto* f = static_cast<Fin*>(GC_MALLOC_UNCOLLECTABLE(sizeof(Fin)));
    f->closure = fin.data;
    f->type = obj.type;
    GC_register_finalizer_ignore_self(base, run_one, f, nullptr, nullptr);
  });
}

}  // namespace zerl::stdlib
