// The Go type checker: resolves every identifier, type and constant of a parsed file or script
// text and records them in the AST's slots.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interp/syntax/ast.h"
#include "interp/types/constant.h"
#include "interp/types/type.h"

namespace zerl::types {

struct TypeError {
  syntax::Pos pos;
  std::string filename;
  std::string msg;  // Go's wording, e.g. "undefined: x", "declared but not used: x"
  std::string format() const;  // "file:line:col: msg"
};

// Resolves an import path to a package whose scope holds the exported objects with their types.
// The host layer implements it over the registry; the standard-library tables are found the same
// way. Returns null and sets *err when the path is unknown.
class Importer {
 public:
  virtual ~Importer() = default;
  virtual Package* import(std::string_view path, std::string* err) = 0;
};

class Context;  // owns every Type, Object, Scope, Constant and Package; defined in context.h

// Built-in types for the compiler and the host layer.
Basic* basic(BasicKind k);
Type* universe_error();      // the predeclared `error` interface (a Named)
Type* universe_any();        // interface{}
Scope* universe_scope();

// Checks one whole file (package main) or one script text. A Checker keeps its package and its
// top scope between calls: for script text each call checks incrementally in that scope and a
// later call sees what earlier ones declared (and may declare a name again).
class Checker {
 public:
  explicit Checker(Importer* importer);
  ~Checker();

  // Checks `file` (the parser's result). Returns false when errors were found (appended to
  // errors()). On success every node's slots are filled.
  bool check(syntax::File* file);

  const std::vector<TypeError>& errors() const { return errors_; }
  void clear_errors() { errors_.clear(); }

  Package* package() const { return pkg_; }
  Context& context();

  // Package-level variables in initialization order (Go's dependency order), with the
  // expression that initializes each group; appended by each check() call.
  struct Initializer {
    std::vector<Var*> lhs;       // one var, or several for `var a, b = f()`
    syntax::Expr* rhs = nullptr;
  };
  const std::vector<Initializer>& init_order() const { return init_order_; }

  // Functions declared by the checked files, including methods and init functions in order.
  const std::vector<syntax::FuncDecl*>& funcs() const { return funcs_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Importer* importer_;
  Package* pkg_ = nullptr;
  std::vector<TypeError> errors_;
  std::vector<Initializer> init_order_;
  std::vector<syntax::FuncDecl*> funcs_;
  friend struct Impl;
};

}  // namespace zerl::types
