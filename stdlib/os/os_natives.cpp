// os natives: file descriptors, arguments, environment, exit.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include <gc/gc.h>

#include "interp/runtime/gc.h"
#include "interp/vm/chan.h"
#include "interp/vm/native.h"
#include "interp/vm/vm.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

namespace {
struct FdBytes {
  int64_t fd;
  rt::GoSlice b;
};
struct FdString {
  int64_t fd;
  rt::GoString s;
};
struct StrBool {
  rt::GoString s;
  bool ok;
};

int64_t write_all(int fd, const void* p, int64_t n) {
  const char* c = static_cast<const char*>(p);
  int64_t done = 0;
  while (done < n) {
    ssize_t w = ::write(fd, c + done, size_t(n - done));
    if (w < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += w;
  }
  return done;
}
}  // namespace

void register_os_natives() {
  vm::register_native("os", "runtimeArgs", [](const void*, void* r) {
    auto& args = vm::program_args();
    auto* out = static_cast<rt::GoString*>(rt::gc_alloc(sizeof(rt::GoString) * std::max<size_t>(args.size(), 1), true));
    for (size_t i = 0; i < args.size(); i++) out[i] = vm::gostr(args[i]);
    *static_cast<rt::GoSlice*>(r) = rt::GoSlice{out, int64_t(args.size()), int64_t(args.size())};
  });
  vm::register_native("os", "write", [](const void* p, void* r) {
    auto* a = static_cast<const FdBytes*>(p);
    *static_cast<int64_t*>(r) = write_all(int(a->fd), a->b.ptr, a->b.len);
  });
  vm::register_native("os", "writeString", [](const void* p, void* r) {
    auto* a = static_cast<const FdString*>(p);
    *static_cast<int64_t*>(r) = write_all(int(a->fd), a->s.ptr, a->s.len);
  });
  vm::register_native("os", "read", [](const void* p, void* r) {
    auto* a = static_cast<const FdBytes*>(p);
    ssize_t n;
    do {
      n = ::read(int(a->fd), a->b.ptr, size_t(a->b.len));
    } while (n < 0 && errno == EINTR);
    *static_cast<int64_t*>(r) = n;
  });
  vm::register_native("os", "Exit", [](const void* p, void*) {
    throw vm::ExitRequest{int(*static_cast<const int64_t*>(p))};
  });
  vm::register_native("os", "Getenv", [](const void* p, void* r) {
    std::string k(vm::sv(*static_cast<const rt::GoString*>(p)));
    const char* v = std::getenv(k.c_str());
    *static_cast<rt::GoString*>(r) = vm::gostr(v ? v : "");
  });
  vm::register_native("os", "LookupEnv", [](const void* p, void* r) {
    std::string k(vm::sv(*static_cast<const rt::GoString*>(p)));
    const char* v = std::getenv(k.c_str());
    auto* res = static_cast<StrBool*>(r);
    res->s = vm::gostr(v ? v : "");
    res->ok = v != nullptr;
  });
  vm::register_native("os", "setenv", [](const void* p, void*) {
    auto* a = static_cast<const rt::GoString*>(p);
    ::setenv(std::string(vm::sv(a[0])).c_str(), std::string(vm::sv(a[1])).c_str(), 1);
  });
  vm::register_native("os", "Getpid", [](const void*, void* r) { *static_cast<int64_t*>(r) = ::getpid(); });
  vm::register_native("os", "hostname", [](const void*, void* r) {
    char buf[256] = {0};
    ::gethostname(buf, sizeof buf - 1);
    *static_cast<rt::GoString*>(r) = vm::gostr(buf);
  });
}

void register_runtime_natives() {
  vm::register_native("runtime", "GC", [](const void*, void*) { rt::gc_collect(); });
  vm::register_native("runtime/debug", "FreeOSMemory", [](const void*, void*) { rt::gc_collect(); });
  vm::register_native("runtime", "Gosched", [](const void*, void*) { vm::gosched(); });
  vm::register_native("runtime", "NumGoroutine", [](const void*, void* r) {
    *static_cast<int64_t*>(r) = vm::goroutine_count();
  });
  vm::register_native("runtime", "NumCPU", [](const void*, void* r) {
    *static_cast<int64_t*>(r) = std::max<int64_t>(1, std::thread::hardware_concurrency());
  });
  vm::register_native("runtime", "readMemStats", [](const void* p, void*) {
    struct MemStats {
      uint64_t alloc, total_alloc, sys, mallocs, frees, heap_alloc, heap_sys, heap_idle, heap_inuse;
      uint32_t num_gc;
    };
    auto* m = *static_cast<MemStats* const*>(p);
    uint64_t heap = GC_get_heap_size(), free = GC_get_free_bytes();
    m->alloc = m->heap_alloc = m->heap_inuse = heap - free;
    m->total_alloc = GC_get_total_bytes();
    m->sys = m->heap_sys = heap + GC_get_unmapped_bytes();
    m->heap_idle = free;
    m->num_gc = uint32_t(GC_get_gc_no());
  });
  vm::register_native("runtime", "Caller", [](const void* p, void* r) {
    struct Res {
      uint64_t pc;
      rt::GoString file;
      int64_t line;
      bool ok;
    };
    auto* res = static_cast<Res*>(r);
    std::string file, func;
    int line = 0;
    // skip 0 is the caller of runtime.Caller: the innermost script frame
    bool ok = vm::caller_site(int(*static_cast<const int64_t*>(p)), &file, &line, &func);
    res->pc = ok ? 1 : 0;
    res->file = vm::gostr(file);
    res->line = line;
    res->ok = ok;
  });
}

}  // namespace zerl::stdlib
