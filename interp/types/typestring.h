// Go's spelling of types.
#pragma once

#include <string>

#include "interp/types/type.h"

namespace zerl::types {

// Spells t as Go does; named types of package `rel` are left unqualified (error messages),
// every other named type is qualified by its package name ("main.T", "strings.Builder").
std::string type_string(Type* t, Package* rel);

}  // namespace zerl::types
