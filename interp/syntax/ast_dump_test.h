// Test helper: a syntax tree as a compact s-expression.
#pragma once

#include <string>

#include "interp/syntax/ast.h"

namespace zerl::syntax {

std::string dump(const Node* n);

}  // namespace zerl::syntax
