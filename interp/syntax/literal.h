// Values of string and rune literals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zerl::syntax {

// The value of a string literal given in its source form ("..." or `...`): escapes decoded,
// carriage returns dropped from raw strings. nullopt when `lit` is malformed.
std::optional<std::string> unquote_string(std::string_view lit);

// The value of a rune literal given in its source form ('x', '\n', '\u00e9' ...).
// nullopt when `lit` is malformed.
std::optional<int32_t> unquote_rune(std::string_view lit);

}  // namespace zerl::syntax
