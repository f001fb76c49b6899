// os natives: file descriptors, arguments, environment, exit.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include <gc/gc.h>

#include "interp/runtime/gc.h"
#include "interp/vm/chan.h"
#include "interp/vm/native.h"
#include "stdlib/bind.h"
#include "interp/vm/vm.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {

void register_os_natives() {
  stdlib::native("os", "runtimeArgs", [](const void*, void* r) {
    auto& args = vm::program_args();
    auto* out = static_cast<rt::GoString*>(rt::gc_alloc(sizeof(rt::GoString) * std::max<size_t>(args.size(), 1), true));
    for (size_t i = 0; i < args.size(); i++) out[i] = vm::gostr(args[i]);
    *static_cast<rt::GoSlice*>(r) = rt::GoSlice{out, int64_t(args.size()), int64_t(args.size())};
  });
  stdlib::native("os", "Exit", [](const void* p, void*) {
    throw vm::ExitRequest{int(*static_cast<const int64_t*>(p))};
  });
  stdlib::native("os", "hostname", [](const void*, void* r) {
    char buf[256] = {0};
    ::gethostname(buf, sizeof buf - 1);
    *static_cast<rt::GoString*>(r) = vm::gostr(buf);
  });
}

void register_runtime_natives() {
  stdlib::native("runtime", "GC", [](const void*, void*) { rt::gc_collect(); });
  stdlib::native("runtime/debug", "FreeOSMemory", [](const void*, void*) { rt::gc_collect(); });
  stdlib::native("runtime", "Gosched", [](const void*, void*) { vm::gosched(); });
  stdlib::native("runtime", "Goexit", [](const void*, void*) { throw vm::GoexitRequest{}; });
  stdlib::native("runtime", "NumGoroutine", [](const void*, void* r) {
    *static_cast<int64_t*>(r) = vm::goroutine_count();
  });
  stdlib::native("runtime", "NumCPU", [](const void*, void* r) {
    *static_cast<int64_t*>(r) = std::max<int64_t>(1, std::thread::hardware_concurrency());
  });
  stdlib::native("runtime", "gcStats", [](const void*, void* r) {
    auto* out = static_cast<uint64_t*>(r);
    out[0] = GC_get_heap_size();
    out[1] = GC_get_free_bytes();
    out[2] = GC_get_unmapped_bytes();
    out[3] = GC_get_total_bytes();
    out[4] = GC_get_gc_no();
  });
}

}  // namespace zerl::stdlib
