// Internal UTF-8 helpers with the script language's rules: shortest form only, no surrogates,
// nothing above U+10FFFF; a bad byte reads as U+FFFD of one byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zerl::charset::detail {

// Accepted range of the second byte after lead byte b (b >= 0xC2 and <= 0xF4).
inline void SecondByteRange(uint8_t b, uint8_t& lo, uint8_t& hi) {
  lo = 0x80;
  hi = 0xBF;
  if (b == 0xE0) lo = 0xA0;
  else if (b == 0xED) hi = 0x9F;
  else if (b == 0xF0) lo = 0x90;
  else if (b == 0xF4) hi = 0x8F;
}

// Bytes a lead byte announces: 2, 3, 4, or 1 for ASCII and bytes that cannot begin a sequence.
inline size_t AnnouncedLength(uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 1;
}

// Decodes one character at p (n >= 1); returns its length, or 1 with r = U+FFFD when invalid.
inline size_t DecodeRune(const uint8_t* p, size_t n, char32_t& r) {
  uint8_t b = p[0];
  if (b < 0x80) {
    r = b;
    return 1;
  }
  size_t len = AnnouncedLength(b);
  r = 0xFFFD;
  if (len == 1 || n < len) return 1;
  uint8_t lo, hi;
  SecondByteRange(b, lo, hi);
  if (p[1] < lo || p[1] > hi) return 1;
  if (len == 2) {
    r = (char32_t(b & 0x1F) << 6) | (p[1] & 0x3F);
    return 2;
  }
  if ((p[2] & 0xC0) != 0x80) return 1;
  if (len == 3) {
    r = (char32_t(b & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    return 3;
  }
  if ((p[3] & 0xC0) != 0x80) return 1;
  r = (char32_t(b & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
  return 4;
}

// True when p[0..n) (n >= 1) begins with a whole character or with bytes that can never become
// one; false when it is a valid beginning cut short.
inline bool FullRune(const uint8_t* p, size_t n) {
  size_t len = AnnouncedLength(p[0]);
  if (n >= len) return true;
  uint8_t lo, hi;
  SecondByteRange(p[0], lo, hi);
  if (n > 1 && (p[1] < lo || p[1] > hi)) return true;
  if (n > 2 && (p[2] < 0x80 || p[2] > 0xBF)) return true;
  return false;
}

inline size_t RuneLength(char32_t r) {
  if (r < 0x80) return 1;
  if (r < 0x800) return 2;
  if (r < 0x10000) return 3;
  return r <= 0x10FFFF ? 4 : 3;  // U+FFFD in place of a value out of range
}

// Writes r as UTF-8 (U+FFFD for a surrogate or a value above U+10FFFF); returns the length.
inline size_t AppendRune(char* o, char32_t r) {
  auto* u = reinterpret_cast<uint8_t*>(o);
  if (r < 0x80) {
    u[0] = static_cast<uint8_t>(r);
    return 1;
  }
  if (r < 0x800) {
    u[0] = static_cast<uint8_t>(0xC0 | (r >> 6));
    u[1] = static_cast<uint8_t>(0x80 | (r & 0x3F));
    return 2;
  }
  if ((r >= 0xD800 && r <= 0xDFFF) || r > 0x10FFFF) r = 0xFFFD;
  if (r < 0x10000) {
    u[0] = static_cast<uint8_t>(0xE0 | (r >> 12));
    u[1] = static_cast<uint8_t>(0x80 | ((r >> 6) & 0x3F));
    u[2] = static_cast<uint8_t>(0x80 | (r & 0x3F));
    return 3;
  }
  u[0] = static_cast<uint8_t>(0xF0 | (r >> 18));
  u[1] = static_cast<uint8_t>(0x80 | ((r >> 12) & 0x3F));
  u[2] = static_cast<uint8_t>(0x80 | ((r >> 6) & 0x3F));
  u[3] = static_cast<uint8_t>(0x80 | (r & 0x3F));
  return 4;
}

}  // namespace zerl::charset::detail
