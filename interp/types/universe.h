// Predeclared objects beyond those of checker.h.
#pragma once

#include "interp/types/type.h"

namespace zerl::types {

Basic* basic(BasicKind k);
Package* unsafe_package();
Object* universe_iota();
TypeName* universe_comparable();

}  // namespace zerl::types
