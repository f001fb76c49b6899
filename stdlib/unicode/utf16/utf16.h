// Go's package unicode/utf16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zerl::gostd::utf16 {

using Rune = int32_t;

inline bool IsSurrogate(Rune r) { return r >= 0xD800 && r < 0xE000; }

// The rune of a surrogate pair, or U+FFFD when the pair is not one.
Rune DecodeRune(Rune r1, Rune r2);

struct Pair {
  Rune r1, r2;
};
// The surrogate pair of r; (U+FFFD, U+FFFD) when r needs none or is invalid.
Pair EncodeRune(Rune r);

std::vector<uint16_t> Encode(const std::vector<Rune>& s);
std::vector<Rune> Decode(const std::vector<uint16_t>& s);

}  // namespace zerl::gostd::utf16
