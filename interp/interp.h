// The engine's public API: an Interpreter evaluates Go source text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interp/runtime/value.h"

namespace zerl {

namespace types {
class Package;
}

// Supplies the Go source of importable packages (the embedded standard library is one).
class PackageProvider {
 public:
  virtual ~PackageProvider() = default;
  // The source text of package `path` (one file), or false when this provider has none.
  virtual bool source(std::string_view path, std::string* text) = 0;
  // Called once package `path` from source() is type-checked, before it is compiled: a host
  // table binds its bodiless functions and its variables to host code and storage here.
  // Returns false with *err set when the package does not fit its bindings.
  virtual bool bind(std::string_view path, types::Package* pkg, std::string* err) {
    (void)path, (void)pkg, (void)err;
    return true;
  }
  // When `path` is a second name of another package of this provider, that package's path: both
  // imports then give one package (same types, same variables).
  virtual bool alias_of(std::string_view path, std::string* canonical) {
    (void)path, (void)canonical;
    return false;
  }
};

// The standard library packages embedded in the binary.
std::shared_ptr<PackageProvider> embedded_stdlib();

struct EvalResult {
  bool ok = true;
  // A syntax, type or compile error ("file:line:col: message" lines), or a panic's text.
  std::string error;
  bool panicked = false;
  std::string panic_text;  // "panic: ...\n" lines, with " [recovered]" chains
  std::string stack;       // "goroutine 1 [running]:\n..." with file:line of each frame
  bool exited = false;     // os.Exit was called
  int exit_code = 0;
  // Script text ending in an expression statement: its value and its %v text.
  bool has_value = false;
  rt::GoEface value{};
  std::string value_text;
};

class Interpreter {
 public:
  struct Options {
    std::vector<std::string> args;  // os.Args
  };
  Interpreter();
  explicit Interpreter(Options opts);
  // Frees the interpreter's code, types and their run-time descriptors. Goroutines that its code
  // started must have ended (see goroutines()); values of its own types must not be used after.
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Registers a package provider (searched after those registered before it).
  void use(std::shared_ptr<PackageProvider> provider);

  // Evaluates a whole file (with a package clause: its main() runs) or script text (evaluated in
  // the interpreter's top scope; what it declares stays visible to later calls).
  EvalResult eval(std::string_view text, std::string_view filename = "main.go");
  // Parses, type-checks and compiles text as eval does, without running it (imported packages
  // are still initialised). The result carries eval's errors; ok when the text would run.
  EvalResult check(std::string_view text, std::string_view filename = "main.go");

  // Goroutines started by this interpreter's code that are still running.
  int64_t goroutines() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zerl
