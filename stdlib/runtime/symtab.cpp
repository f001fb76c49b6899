// runtime's function table: FuncForPC and *Func over the VM's compiled functions, Callers and
// Stack over the calling goroutine's frames, and GOROOT.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include <gc/gc.h>

#include "interp/runtime/sched.h"
#include "interp/vm/native.h"
#include "interp/vm/vm.h"
#include "stdlib/bind.h"
#include "stdlib/natives.h"
#include "stdlib/runtime/symtab.h"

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

// $GOROOT, else an installed Go tree, else "".
std::string goroot() {
  if (const char* e = std::getenv("GOROOT"); e && *e) return e;
  struct stat st;
  for (const char* dir : {"/usr/lib/go", "/usr/local/go"})
    if (stat((std::string(dir) + "/src").c_str(), &st) == 0) return dir;
  return "";
}

// The directory the process started in: call sites name script files by absolute path.
const std::string g_start_dir = [] {
  // $PWD when it names the working directory (it keeps the user's symbolic links)
  struct stat a, b;
  const char* pwd = std::getenv("PWD");
  if (pwd && pwd[0] == '/' && stat(pwd, &a) == 0 && stat(".", &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino)
    return std::string(pwd);
  char buf[4096];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}();

// The file of the code at pc: a line directive's name as written, a script's file by its absolute
// path.
std::string site_file(const vm::Func* f, uintptr_t pc) {
  const vm::Func* b = f->body;
  uintptr_t base = uintptr_t(b->code.data());
  size_t i = pc >= base ? (pc - base) / sizeof(vm::Instr) : 0;
  const std::string& file = pc >= base ? b->file_at(b->code.data() + i) : b->file;
  if (&file != &b->file) return file;
  bool script = file.size() > 3 && file.compare(file.size() - 3, 3, ".go") == 0;
  if (!script || file[0] == '/' || g_start_dir.empty()) return file;
  return g_start_dir + "/" + (file.compare(0, 2, "./") == 0 ? file.substr(2) : file);
}

int line_at_pc(const vm::Func* f, uintptr_t pc) {
  const vm::Func* b = f->body;
  uintptr_t base = uintptr_t(b->code.data());
  if (pc < base) return b->line;
  size_t i = (pc - base) / sizeof(vm::Instr);
  return i < b->lines.size() ? b->lines[i] : b->line;
}

// The run-time's own frames that Go's traces show around script frames: a call site inside each.
struct RuntimeFrame {
  vm::Func* fn;
  uintptr_t pc() const { return uintptr_t(fn->code.data() + 1); }
};

RuntimeFrame runtime_frame(const char* name, const char* file, int line) {
  auto* f = new vm::Func;
  f->name = name;
  std::string root = goroot();
  f->file = (root.empty() ? "/usr/local/go" : root) + "/src/runtime/" + file;
  f->line = line;
  vm::Instr in;
  in.op = vm::Op::Unreachable;
  f->code = {in, in};
  f->lines = {line, line};
  f->finish();
  return {f};
}

const RuntimeFrame& gopanic_frame() {
  static RuntimeFrame f = runtime_frame("runtime.gopanic", "panic.go", 884);
  return f;
}
const RuntimeFrame& main_frame() {
  static RuntimeFrame f = runtime_frame("runtime.main", "proc.go", 250);
  return f;
}
const RuntimeFrame& goexit_frame() {
  static RuntimeFrame f = runtime_frame("runtime.goexit", "asm_amd64.s", 1594);
  return f;
}

}  // namespace

std::vector<uintptr_t> goroutine_pcs(const vm::Thread* t) {
  std::vector<uintptr_t> pcs;
  if (!t) return pcs;
  pcs = t->callers();
  for (auto& pc : pcs)
    if (!pc) pc = gopanic_frame().pc();
  if (t->is_main()) pcs.push_back(main_frame().pc());
  pcs.push_back(goexit_frame().pc());
  return pcs;
}

namespace {

// A goroutine's frames as Go's traceback prints them: the run-time's own frames hidden, but for
// the panic.
std::string trace_text(const vm::Thread* t) {
  std::string s;
  if (!t) return s;
  for (uintptr_t pc : goroutine_pcs(t)) {
    const vm::Func* f = vm::func_for_pc(pc);
    if (!f) continue;
    bool panic = f == gopanic_frame().fn;
    if (!panic && f->name.compare(0, 8, "runtime.") == 0) continue;
    char off[32];
    std::snprintf(off, sizeof off, " +0x%zx", size_t(pc - uintptr_t(f->body->code.data())));
    s += (panic ? std::string("panic(...)") : f->name + "()") + "\n\t" + site_file(f, pc - 1) + ":" +
         std::to_string(line_at_pc(f, pc - 1)) + off + "\n";
  }
  return s + t->created_by();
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
    out->file = vm::gostr(site_file(a->f, a->pc));
    out->line = line_at_pc(a->f, a->pc);
  });
  stdlib::native("runtime", "GOROOT", [](const void*, void* r) {
    *static_cast<rt::GoString*>(r) = vm::gostr(goroot());
  });
  stdlib::native("runtime", "callers", [](const void* p, void* r) {
    struct Args {
      int64_t skip;
      rt::GoSlice pc;
    };
    auto* a = static_cast<const Args*>(p);
    std::vector<uintptr_t> pcs = goroutine_pcs(vm::Thread::current());
    size_t skip = size_t(std::max<int64_t>(a->skip, 0));
    int64_t n = 0;
    auto* out = static_cast<uintptr_t*>(a->pc.ptr);
    for (size_t i = skip; i < pcs.size() && n < a->pc.len; i++) out[n++] = pcs[i];
    *static_cast<int64_t*>(r) = n;
  });
  stdlib::native("runtime", "stackText", [](const void* p, void* r) {
    std::string s = "goroutine " + std::to_string(rt::goid()) + " [running]:\n" + trace_text(vm::Thread::current());
    if (*static_cast<const bool*>(p))
      s += rt::other_goroutines_text([](void* t) { return trace_text(static_cast<vm::Thread*>(t)); });
    *static_cast<rt::GoString*>(r) = vm::gostr(s);
  });
}

}  // namespace zerl::stdlib
