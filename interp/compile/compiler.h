// The compiler: lowers checked Go code (a whole file or script text) to bytecode functions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interp/syntax/ast.h"
#include "interp/types/checker.h"
#include "interp/vm/func.h"

namespace zerl::compile {

class Program;

class Compiler {
 public:
  Compiler();
  ~Compiler();
  Compiler(const Compiler&) = delete;
  Compiler& operator=(const Compiler&) = delete;

  // The result of compiling one checked file or script text.
  struct Unit {
    vm::Func* init = nullptr;   // package variable initialisation and init() calls, or script statements
    vm::Func* main = nullptr;   // main.main of a whole file, else null
    // Script text: where the last expression statement's value is stored (an interface{}), or
    // null when the text does not end with one.
    void* result = nullptr;
  };

  // Compiles the functions and the initialisation of a package that `checker` has just
  // checked (`file` is what it checked). Errors come back as "file:line:col: message".
  bool compile(types::Checker& checker, syntax::File* file, Unit* out, std::string* err);

  // The function for a declared Go function (compiled when its package is).
  vm::Func* function(types::Func* f);

 private:
  std::unique_ptr<Program> prog_;
};

}  // namespace zerl::compile
