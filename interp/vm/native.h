// Host functions bound to bodiless Go declarations of embedded packages, by import path and
// name ("Index", or "T.Method" / "(*T).Method" for methods).
#pragma once

#include <string_view>

#include "interp/vm/func.h"

namespace zerl::vm {

void register_native(std::string_view path, std::string_view name, NativeFn fn);
NativeFn find_native(std::string_view path, std::string_view name);

// Registration at static-initialisation time: `static vm::NativeReg r("strings", "Index", fn);`
struct NativeReg {
  NativeReg(std::string_view path, std::string_view name, NativeFn fn) { register_native(path, name, fn); }
};

}  // namespace zerl::vm

#include <string>
#include <vector>

#include "interp/runtime/string.h"
#include "interp/runtime/value.h"

namespace zerl::vm {

inline std::string_view sv(const rt::GoString& s) { return rt::view(s); }
inline rt::GoString gostr(std::string_view s) { return rt::make_string(s); }

// os.Args as the embedding program set it.
std::vector<std::string>& program_args();

// The thread's script call sites (for runtime.Caller): file and line `skip` frames up.
bool caller_site(int skip, std::string* file, int* line, std::string* func);

}  // namespace zerl::vm
