/*
 * Converts between runes and UTF-16 units, putting U+FFFD in place of whatever cannot be
 * represented. Encode picks out the runes that need two units before it calls EncodeRune, and
 * Decode checks both halves before it calls DecodeRune. Bad input never stops a conversion.
 */
#include "stdlib/unicode/utf16/utf16.h"

namespace zerl::gostd::utf16 {

namespace {
constexpr Rune kReplacement = 0xFFFD;
constexpr Rune kSurr1 = 0xD800, kSurr2 = 0xDC00, kSurr3 = 0xE000, kSurrSelf = 0x10000;
constexpr Rune kMaxRune = 0x10FFFF;
}  // namespace

Rune DecodeRune(Rune r1, Rune r2) {
  if (kSurr1 <= r1 && r1 < kSurr2 && kSurr2 <= r2 && r2 < kSurr3)
    return ((r1 - kSurr1) << 10 | (r2 - kSurr2)) + kSurrSelf;
  return kReplacement;
}

Pair EncodeRune(Rune r) {
  if (r < kSurrSelf || r > kMaxRune) return {kReplacement, kReplacement};
  r -= kSurrSelf;
  // The upper and lower ten bits go to the two halves: 0x1F600 becomes 0xF600, giving 0xD800 +
  // 0x3D and 0xDC00 + 0x200.
  return {kSurr1 + (r >> 10 & 0x3FF), kSurr2 + (r & 0x3FF)};
}

std::vector<uint16_t> Encode(const std::vector<Rune>& s) {
  std::vector<uint16_t> out;
  out.reserve(s.size());
  for (Rune r : s) {
    if ((r >= 0 && r < kSurr1) || (r >= kSurr3 && r < kSurrSelf)) {
      out.push_back(static_cast<uint16_t>(r));
    } else if (r >= kSurrSelf && r <= kMaxRune) {
      Pair p = EncodeRune(r);
      out.push_back(static_cast<uint16_t>(p.r1));
      out.push_back(static_cast<uint16_t>(p.r2));
    } else {
      out.push_back(static_cast<uint16_t>(kReplacement));
    }
  }
  return out;
}

std::vector<Rune> Decode(const std::vector<uint16_t>& s) {
  std::vector<Rune> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); i++) {
    Rune r = s[i];
    if (r < kSurr1 || r >= kSurr3) {
      out.push_back(r);
    } else if (r < kSurr2 && i + 1 < s.size() && s[i + 1] >= kSurr2 && s[i + 1] < kSurr3) {
      out.push_back(DecodeRune(r, s[i + 1]));
      i++;
    } else {
      // A lone surrogate uses up one unit, so the unit after it is still decoded by itself.
      out.push_back(kReplacement);
    }
  }
  return out;
}

}  // namespace zerl::gostd::utf16
