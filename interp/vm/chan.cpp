// Goroutines of the VM (see chan.h): each runs on a runtime goroutine thread, with a Thread that
// the thread keeps for the goroutines it runs after.
#include "interp/vm/chan.h"

#include <gc/gc.h>

#include <cstring>
#include <memory>

#include "interp/runtime/gc.h"
#include "interp/runtime/sched.h"
#include "interp/vm/vm.h"

namespace zerl::vm {

namespace {

// A goroutine's Go stack: reserved, not committed; pages are touched as frames grow.
constexpr size_t kGoroutineStack = size_t(64) << 20;

struct Start {
  void* closure;
  const char* created_by;  // collected, pointer-free memory
  GoGroup* group;          // entered for this goroutine, or null
  int64_t size;
  alignas(8) uint8_t args[];
};

void run(void* p) {
  auto* s = static_cast<Start*>(p);
  thread_local std::unique_ptr<Thread> t;
  if (!t || !t->idle()) t = std::make_unique<Thread>(kGoroutineStack);
  t->set_created_by(s->created_by ? s->created_by : "");
  GoGroup* g = s->group;
  t->set_group(g);
  t->run_goroutine(s->closure, s->args, s->size, rt::goid());
  t->set_group(nullptr);
  if (g) g->leave();
}

std::string trace(void* vm) { return static_cast<Thread*>(vm)->frames_text(); }

}  // namespace

void go_start(void* closure, const void* args, int64_t size) {
  static bool hooked = (rt::set_trace_hook(&trace), true);
  (void)hooked;
  // The closure and the argument copy live in collected memory that the runtime keeps
  // reachable until the goroutine runs.
  auto* s = static_cast<Start*>(rt::gc_alloc(sizeof(Start) + size_t(size), true));
  s->closure = closure;
  s->created_by = nullptr;
  s->group = nullptr;
  if (Thread* cur = Thread::current()) {
    if ((s->group = cur->group())) s->group->enter();
    std::string text = cur->creator_text();
    auto* c = static_cast<char*>(rt::gc_alloc(text.size() + 1, false));
    std::memcpy(c, text.c_str(), text.size() + 1);
    s->created_by = c;
  }
  s->size = size;
  std::memcpy(s->args, args, size_t(size));
  rt::go_spawn(&run, s);
}

int64_t goroutine_count() { return rt::num_goroutine(); }

void gosched() { rt::gosched(); }

}  // namespace zerl::vm
