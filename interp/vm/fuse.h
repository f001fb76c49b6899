// Peephole selection over a function's finished code (fused pairs, fixed-size moves).
#pragma once

#include <cstdint>
#include <vector>

#include "interp/vm/opcodes.h"

namespace zerl::vm {

// Rewrites code in place; lines holds each instruction's source line. Running it again over
// code that has grown is safe.
void fuse(std::vector<Instr>& code, const std::vector<int32_t>& lines);

}  // namespace zerl::vm
