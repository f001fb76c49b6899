// Short source forms of syntax trees, for messages: function bodies and composite literal
// contents print as "…" (e.g. "func(x int) {…}", "T{…}").
#pragma once

#include <string>
#include <vector>

#include "interp/syntax/ast.h"

namespace zerl::syntax {

std::string expr_string(const Expr* x);
std::string expr_list_string(const std::vector<Expr*>& list);  // "a, b"
std::string stmt_string(const Stmt* s);  // simple statements; others print their keyword

}  // namespace zerl::syntax
