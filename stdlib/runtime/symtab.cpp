// runtime's function table: FuncForPC and *Func over the VM's compiled functions, the call
// sites of Caller, Callers and Stack, and GOROOT.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

#include <gc/gc.h>

#include "interp/vm/native.h"
#include "interp/vm/vm.h"
#include "stdlib/bind.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

namespace {

// The one *runtime.Func of each function (so that FuncForPC results compare equal).
void* func_handle(const vm::Func* f) {
  if (!f) return nullptr;
  static std::mutex mu;
  static std::map<const vm::Func*, void*> cache;
  std::lock_guard lk(mu);
  void*& h = cache[f];
  if (!h) {
    h = GC_MALLOC_UNCOLLECTABLE(8);
    *static_cast<const vm::Func**>(h) = f;
  }
  return h;
}

const vm::Func* fn_arg(const void* p) { return *static_cast<const vm::Func* const*>(p); }

// The instruction of f's code that pc points into (a pc may be an instruction's address plus
// a byte, as a return address is), or null.
const vm::Instr* instr_at(const vm::Func* f, uintptr_t pc) {
  const vm::Func* b = f->body;
  uintptr_t lo = uintptr_t(b->code.data());
  if (pc < lo) return nullptr;
  size_t i = (pc - lo) / sizeof(vm::Instr);
  return i < b->code.size() ? b->code.data() + i : nullptr;
}

// A pc for a call site: the first instruction of its line plus one, so that both pc and pc-1
// lead back to the site's function and line.
uintptr_t site_pc(const vm::Func* fn, int line) {
  const vm::Func* b = fn->body;
  if (b->code.empty()) return 0;
  for (size_t i = 0; i < b->lines.size() && i < b->code.size(); i++)
    if (b->lines[i] == line) return uintptr_t(b->code.data() + i) + 1;
  return uintptr_t(b->code.data()) + 1;
}

}  // namespace

void register_symtab_natives() {
  stdlib::native("runtime", "funcForPC", [](const void* p, void* r) {
    *static_cast<void**>(r) = func_handle(vm::func_for_pc(*static_cast<const uintptr_t*>(p)));
  });
  stdlib::native("runtime", "funcName", [](const void* p, void* r) {
    *static_cast<rt::GoString*>(r) = vm::gostr(fn_arg(p)->name);
  });
  stdlib::native("runtime", "funcEntry", [](const void* p, void* r) {
    *static_cast<uintptr_t*>(r) = uintptr_t(fn_arg(p)->code.data());
  });
  stdlib::native("runtime", "funcFileLine", [](const void* p, void* r) {
    struct Args {
      const vm::Func* f;
      uintptr_t pc;
    };
    struct Res {
      rt::GoString file;
      int64_t line;
    };
    auto* a = static_cast<const Args*>(p);
    auto* out = static_cast<Res*>(r);
    out->file = vm::gostr(a->f->file);
    const vm::Instr* at = instr_at(a->f, a->pc);
    out->line = at ? a->f->line_at(at) : a->f->line;
  });
  stdlib::native("runtime", "Caller", [](const void* p, void* r) {
    struct Res {
      uintptr_t pc;
      rt::GoString file;
      int64_t line;
      bool ok;
    };
    auto* res = static_cast<Res*>(r);
    *res = Res{};
    // skip 0 is the caller of runtime.Caller: the innermost script frame
    vm::Thread* t = vm::Thread::current();
    if (!t) return;
    auto sites = t->sites(int(*static_cast<const int64_t*>(p)));
    if (sites.empty()) return;
    res->pc = site_pc(sites[0].fn, sites[0].line);
    res->file = vm::gostr(sites[0].fn->file);
    res->line = sites[0].line;
    res->ok = true;
  });
  stdlib::native("runtime", "callers", [](const void* p, void* r) {
    // callers(skip int, pc []uintptr) int: skip 0 is the script frame that called the native
    struct Args {
      int64_t skip;
      uintptr_t* pc;
      int64_t len, cap;
    };
    auto* a = static_cast<const Args*>(p);
    int64_t n = 0;
    if (vm::Thread* t = vm::Thread::current())
      for (const auto& s : t->sites(int(std::max<int64_t>(a->skip, 0)))) {
        if (n == a->len) break;
        a->pc[n++] = site_pc(s.fn, s.line);
      }
    *static_cast<int64_t*>(r) = n;
  });
  stdlib::native("runtime", "stack", [](const void* p, void* r) {
    // stack(skip int) string: the goroutine's trace without its innermost skip frames
    std::string text = "goroutine 1 [running]:\n";
    if (vm::Thread* t = vm::Thread::current())
      for (const auto& s : t->sites(int(*static_cast<const int64_t*>(p))))
        text += s.fn->name + "()\n\t" + s.fn->file + ":" + std::to_string(s.line) + "\n";
    *static_cast<rt::GoString*>(r) = vm::gostr(text);
  });
  stdlib::native("runtime", "GOROOT", [](const void*, void* r) {
    // $GOROOT, else an installed Go tree
    std::string root;
    if (const char* e = std::getenv("GOROOT"); e && *e) {
      root = e;
    } else {
      struct stat st;
      for (const char* dir : {"/usr/lib/go", "/usr/local/go"})
        if (stat((std::string(dir) + "/src").c_str(), &st) == 0) {
          root = dir;
          break;
        }
    }
    *static_cast<rt::GoString*>(r) = vm::gostr(root);
  });
}

}  // namespace zerl::stdlib
