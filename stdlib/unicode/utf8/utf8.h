// Go's package unicode/utf8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zerl::gostd::utf8 {

using Rune = int32_t;

constexpr Rune RuneError = 0xFFFD;
constexpr Rune RuneSelf = 0x80;
constexpr Rune MaxRune = 0x10FFFF;
constexpr int UTFMax = 4;

struct Decoded {
  Rune r;
  int size;
};

// The first rune of s and its width; (RuneError, 1) for an invalid encoding,
// (RuneError, 0) for an empty s.
Decoded decodeSlow(std::string_view s);
inline Decoded DecodeRune(std::string_view s) {
  if (!s.empty() && static_cast<unsigned char>(s[0]) < RuneSelf) return {static_cast<unsigned char>(s[0]), 1};
  return decodeSlow(s);
}
inline Decoded DecodeRuneInString(std::string_view s) { return DecodeRune(s); }
Decoded DecodeLastRune(std::string_view s);
inline Decoded DecodeLastRuneInString(std::string_view s) { return DecodeLastRune(s); }

// Writes r (RuneError if r is not a valid scalar value) to p, which has room for
// UTFMax bytes; returns the number of bytes written.
int EncodeRune(char* p, Rune r);
void AppendRune(std::string& out, Rune r);
int RuneLen(Rune r);  // -1 if r is not encodable

bool FullRune(std::string_view s);
inline bool FullRuneInString(std::string_view s) { return FullRune(s); }
size_t RuneCount(std::string_view s);
inline size_t RuneCountInString(std::string_view s) { return RuneCount(s); }
bool Valid(std::string_view s);
inline bool ValidString(std::string_view s) { return Valid(s); }
inline bool ValidRune(Rune r) { return (r >= 0 && r < 0xD800) || (r > 0xDFFF && r <= MaxRune); }
inline bool RuneStart(unsigned char b) { return (b & 0xC0) != 0x80; }

}  // namespace zerl::gostd::utf8
