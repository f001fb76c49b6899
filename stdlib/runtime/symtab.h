// runtime's call stacks, shared by Callers and the memory profile.
#pragma once

#include <cstdint>
#include <vector>

#include "interp/vm/vm.h"

namespace zerl::stdlib {

// The goroutine's return addresses, innermost first, down to runtime.goexit (empty for null).
std::vector<uintptr_t> goroutine_pcs(const vm::Thread* t);

}  // namespace zerl::stdlib
