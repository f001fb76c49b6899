// Hooks through which runtime code calls Go code.
#include "interp/runtime/call.h"

#include <atomic>

#include "interp/runtime/panic.h"

namespace zerl::rt {

namespace {
// Holds three process-wide hooks through which C++ reaches Go code, each null until its setter
// runs. call_func and call_method both end in the call hook, except that a native method runs
// directly; without that hook they panic, while the two lookups just return null.
std::atomic<CallHook> g_call{nullptr};
std::atomic<MethodHook> g_method{nullptr};
std::atomic<MethodExprHook> g_method_expr{nullptr};
}  // namespace

void set_call_hook(CallHook hook) { g_call.store(hook); }
CallHook call_hook() { return g_call.load(); }
void set_method_hook(MethodHook hook) { g_method.store(hook); }

void set_method_expr_hook(MethodExprHook hook) { g_method_expr.store(hook); }

void* method_expr(const RType* t, const RMethod* m) {
  MethodExprHook h = g_method_expr.load();
  return h ? h(t, m) : nullptr;
}

void* method_entry(const RType* t, const RMethod* m) {
  // The entry is cached in m itself, and a null result is asked for again next time. Threads
  // racing on first use may each call the hook; acquire here pairs with the release store below.
  void* e = __atomic_load_n(&m->entry, __ATOMIC_ACQUIRE);
  if (e) return e;
  MethodHook h = g_method.load();
  if (!h) return nullptr;
  e = h(t, m);
  __atomic_store_n(&m->entry, e, __ATOMIC_RELEASE);
  return e;
}

void call_func(void* closure, const void* args, void* results) {
  if (!closure) panic_nil_deref();
  CallHook h = g_call.load();
  if (!h) panic_plain("call of Go function from the runtime without a VM");
  h(closure, nullptr, args, results);
}

void call_method(const RType* t, const RMethod* m, void* recv, const void* args, void* results) {
  if (m->native) {
    m->native(recv, args, results);
    return;
  }
  void* e = method_entry(t, m);
  CallHook h = g_call.load();
  if (!e || !h) panic_plain("call of Go method from the runtime without a VM");
  h(e, recv, args, results);
}

}  // namespace zerl::rt
