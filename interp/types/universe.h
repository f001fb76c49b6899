// Predeclared objects beyond those of checker.h.
#pragma once

#include "interp/types/type.h"

namespace zerl::types {

Basic* basic(BasicKind k);
// The types named byte and rune: identical to uint8 and int32, spelled as written.
Basic* universe_byte();
Basic* universe_rune();
Package* unsafe_package();
Object* universe_iota();
TypeName* universe_comparable();

}  // namespace zerl::types
