// Deep copies of syntax trees, with the checker's slots left empty: a generic declaration is
// copied once per instantiation and each copy is checked with its own type arguments.
#pragma once

#include <functional>

#include "interp/syntax/ast.h"

namespace zerl::syntax {

// Copies n and everything below it into `arena`. Positions are kept.
Node* clone_node(Arena& arena, Node* n);

// Calls f for every identifier in n's tree.
void for_each_ident(Node* n, const std::function<void(Ident*)>& f);

template <class T>
T* clone(Arena& arena, T* n) {
  return static_cast<T*>(clone_node(arena, n));
}

}  // namespace zerl::syntax
