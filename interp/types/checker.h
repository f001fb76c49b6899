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

class Context;       // owns every Type, Object, Scope, Constant and Package; defined in context.h

struct CheckerImpl;  // the checker's internal state (checker_impl.h)

// Built-in types for the compiler and the host layer.
Basic* basic(BasicKind k);
Type* universe_error();      // the predeclared `error` interface (a Named)
Type* universe_any();        // interface{}
Scope* universe_scope();

// What the checked AST holds:
//  - Expr::type is the expression's final type: an untyped constant has the type its context
//    gives it (or its default type), and Expr::cval is converted to that type's representation
//    (an Int for integer types, a rounded Float for float types ...). Untyped nil takes the type
//    it is compared with or assigned to. Implicit conversions (a value assigned to an
//    interface, an int compared with an interface{}) are not recorded: the compiler compares
//    the expression's type with its target's.
//  - A comma-ok use (v, ok := m[k], x.(T), <-c) keeps its mode (MapIndex, CommaOk) and gets a
//    2-tuple type (T, bool).
//  - A CompositeLit whose type is a pointer *T is an elided &T{...} inside an outer literal.
//  - Ident::obj is set for declared and used names (a declared variable's Ident also carries
//    its type); the lhs of `v := x.(type)` has none: each clause's variable is
//    CaseClause::implicit.
//  - SelectorExpr::selection is null for a qualified pkg.Name; for a method value its type is
//    the method's signature without receiver; for a method expression T.m it is the function
//    with the receiver as first parameter.
//  - BranchStmt::target is the for/range/switch/select statement that break or continue leaves
//    (never the LabeledStmt); for goto it is the LabeledStmt.
//  - Package-level vars in init_order() are those with an initializer; the others start at
//    their zero value.
//
// Checks one whole file (package main) or one script text. A Checker keeps its package and its
// top scope between calls: for script text each call checks incrementally in that scope and a
// later call sees what earlier ones declared (and may declare a name again). A whole file
// wants a Checker of its own. init_order() and funcs() grow with each call.
class Checker {
 public:
  explicit Checker(Importer* importer);
  // A checker for a package with the given import path (the host layer's Go-syntax
  // declarations of a library package); "main" otherwise.
  Checker(Importer* importer, std::string pkg_path);
  ~Checker();

  // Checks `file` (the parser's result). Returns false when errors were found (appended to
  // errors()). On success every node's slots are filled.
  bool check(syntax::File* file);

  // A scope between the universe and the package scope, shared by the checkers of one
  // interpreter; set before the first check(). Top-level dot imports of script text go into it,
  // so whole files see those names too and any declaration of the same name shadows them.
  void set_prelude(Scope* prelude);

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

  // Script text only: the top-level statements (syntax::Stmt) and `var` declarations
  // (syntax::GenDecl with tok Var) of the latest check(), in source order, to be run in that
  // order. Their variables, and those of top-level `:=`, are package-level (Var::is_global)
  // and are not listed in init_order(). Types, constants and functions of script text are
  // package-level declarations, visible to the whole text.
  const std::vector<syntax::Node*>& script_stmts() const;

 private:
  std::unique_ptr<CheckerImpl> impl_;
  Importer* importer_;
  Package* pkg_ = nullptr;
  std::vector<TypeError> errors_;
  std::vector<Initializer> init_order_;
  std::vector<syntax::FuncDecl*> funcs_;
  friend struct CheckerImpl;
};

}  // namespace zerl::types
