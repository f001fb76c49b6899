// Compiled functions and closures.
//
// A frame is raw memory: [results][params][receiver][locals and temporaries]. A caller lays
// out the callee's results and parameters at some offset of its own frame, which becomes the
// callee's frame base; on return the results are there. The receiver slot of a method comes
// after the parameters so that a call through an interface needs no knowledge of the receiver
// type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interp/vm/opcodes.h"

namespace zerl::vm {

// A host function: reads its parameters (a struct in Go layout) and writes its results.
using NativeFn = void (*)(const void* params, void* results);

enum class FuncKind : uint8_t {
  Bytecode,
  Bound,       // a method value: slots[0] is the method, then a copy of its receiver
  Native,      // kinds from here on run C++
  NativeMethod,  // a runtime type's method in C++: gets the receiver word
};

constexpr uint64_t kFuncMagic = 0x7a65726c46756e63;  // tells a Func from a Closure

struct Func {
  uint64_t magic = kFuncMagic;
  std::string name;  // as Go's stack traces print it: "main.f", "main.(*T).M", "main.main.func1"
  std::string file;
  FuncKind kind = FuncKind::Bytecode;
  std::vector<Instr> code;
  std::vector<int32_t> lines;  // source line of each instruction
  // Files named by line directives: file_of[i] indexes files for instruction i, -1 for `file`;
  // file_of is empty (or shorter) where no directive applies.
  std::vector<std::string> files;
  std::vector<int16_t> file_of;
  int32_t line = 0;            // the declaration's line
  int32_t frame_size = 0;      // bytes, including the argument area
  int32_t results_size = 0;    // bytes of the results struct (rounded up to 8)
  int32_t params_off = 0;      // offset of the params struct
  int32_t params_size = 0;
  int32_t recv_off = -1;       // offset of the receiver slot, -1 for functions
  int32_t recv_size = 0;
  int32_t entry = 0;           // index of the first instruction to run
  int32_t epilogue = 0;        // index of the RunDefers that ends the body
  const Instr* ip = nullptr;   // code start (shared with ptr_entry); set by finish()
  bool has_defer = false;
  bool recover_in_caller = false;  // `defer recover()`: recovers as its deferring function would
  NativeFn native = nullptr;
  void (*native_method)(void* recv, const void* params, void* results) = nullptr;
  // A func value for this function (a closure without captures), allocated on first use.
  void* value = nullptr;
  // Bytecode of a value-receiver method also runs through a pointer to the receiver: the
  // entry at 0 derefs the receiver slot, the normal entry is at `entry`.
  Func* ptr_entry = nullptr;
  const Func* body = this;  // the Func that owns code and lines

  // Fixes ip after code is complete (and makes the code findable by func_for_pc).
  void finish();
  ~Func();
  int line_at(const Instr* pc) const {
    auto i = pc - body->code.data();
    return i >= 0 && size_t(i) < body->lines.size() ? body->lines[i] : body->line;
  }
  const std::string& file_at(const Instr* pc) const {
    auto i = pc - body->code.data();
    if (i < 0 || size_t(i) >= body->file_of.size() || body->file_of[i] < 0) return body->file;
    return body->files[size_t(body->file_of[i])];
  }
};

// A func value points to a Closure: the function, then the captured variables' cells (for
// Bytecode) or the bound receiver's bytes (for Bound).
struct Closure {
  Func* fn;
  void* slots[];
};

// Writes the function's instructions to stderr (ZERL_DUMP=1 dumps every function).
void dump(const Func* f);

// The function whose bytecode holds the instruction address pc (runtime.FuncForPC), or null.
const Func* func_for_pc(uintptr_t pc);

// The func value of a top-level function (a static closure, kept alive for the program).
void* func_value(Func* fn);
// The function of every method value's closure.
Func* bound_func();

}  // namespace zerl::vm
