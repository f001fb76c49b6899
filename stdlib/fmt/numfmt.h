// The number formatting and quoting fmt needs, over package strconv's C++ implementation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zerl::fmt {

// strconv.AppendFloat(dst, v, verb, prec, bitSize)
void append_float(std::string& dst, double v, char verb, int prec, int bit_size);
std::string quote(std::string_view s);
std::string quote_ascii(std::string_view s);
std::string quote_rune(int32_t r);
std::string quote_rune_ascii(int32_t r);
bool can_backquote(std::string_view s);
bool is_print(int32_t r);

}  // namespace zerl::fmt
