// Helpers for natives: the VM's view of strings, program arguments, script call sites.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "interp/vm/func.h"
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
