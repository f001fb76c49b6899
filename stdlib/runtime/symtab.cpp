// runtime's function table: FuncForPC and *Func over the VM's compiled functions, and GOROOT.
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include <gc/gc.h>

#include "interp/vm/native.h"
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
    auto* at = reinterpret_cast<const vm::Instr*>(a->pc);
    out->line = a->f->line_at(at);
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
