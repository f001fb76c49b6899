// Internal: the built-in sets' names, aliases and substitution bytes (data/names.inc).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zerl::charset::detail {

enum class SetKind : uint8_t { Table, Ascii, Latin1, Multibyte };

struct SetName {
  const char* name;
  SetKind kind;
  uint8_t substitution;    // table sets only
  const char* aliases[12];  // null-terminated when shorter
};

// All built-in sets in registration order; the table sets come first, in table order.
std::span<const SetName> BuiltinSets();

}  // namespace zerl::charset::detail
