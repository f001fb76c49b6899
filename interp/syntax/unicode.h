// Unicode classification and UTF-8 helpers as Go's unicode, unicode/utf8 and strconv see them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zerl::syntax {

constexpr int32_t kRuneError = 0xFFFD;
constexpr int32_t kMaxRune = 0x10FFFF;

bool is_letter(int32_t r);  // unicode.IsLetter
bool is_digit(int32_t r);   // unicode.IsDigit
bool is_print(int32_t r);   // strconv.IsPrint

// Decodes the rune at s[i]; returns its width (>= 1 when i < s.size()). An invalid or
// incomplete sequence gives kRuneError with width 1, as utf8.DecodeRune does.
int decode_utf8(std::string_view s, size_t i, int32_t* r);
void append_utf8(std::string& out, int32_t r);  // invalid runes append U+FFFD

std::string format_rune_U(int32_t r);  // fmt's %#U: "U+0041 'A'"
std::string quote_rune(int32_t r);     // fmt's %q of a rune: 'a', '\n', '\x00'

}  // namespace zerl::syntax
