// Pattern analysis the RE2 engine does not give in Go's terms.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "stdlib/regexp/regexp.h"

namespace zerl::gostd::regexp {

// The first construct in s that Go's parser rejects although RE2 accepts it (\C, a Unicode
// class Go does not know, invalid UTF-8, nesting past Go's limit): its offset and Go's error.
std::optional<std::pair<size_t, SyntaxError>> goOnlyError(std::string_view s, bool posix);

// The literal text every match of s must begin with, and whether that text is the whole
// pattern, as Go's compiled program shows them.
std::pair<std::string, bool> literalPrefix(std::string_view s, bool posix);

// A $ reference of a replacement template: the text after the $ holds a name (letters,
// digits, _) or {name}; num is its value when the name is a number without leading zeros.
struct TemplateRef {
  std::string_view name;
  int num = -1;
  std::string_view rest;
};
bool extractTemplateRef(std::string_view s, TemplateRef* ref);

}  // namespace zerl::gostd::regexp
