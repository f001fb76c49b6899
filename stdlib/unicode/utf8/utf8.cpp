/*
 * Decodes, encodes, counts and validates UTF-8. Decoding rests on a table indexed by the lead
 * byte, which gives the length and the allowed second byte, so no decoded value has to be
 * range-checked afterwards. An invalid sequence yields RuneError with width 1, so callers step one
 * byte and try again. RuneCount and Valid skip ASCII in blocks and use decodeSlow for the rest.
 */
#include "stdlib/unicode/utf8/utf8.h"

namespace zerl::gostd::utf8 {

namespace {

// For a lead byte: the sequence length (0 = invalid lead) and the range allowed for
// the second byte, which rules out overlong forms, surrogates and values past MaxRune.
struct Lead {
  uint8_t size, lo, hi;
};

constexpr Lead lead(unsigned char b) {
  if (b < 0x80) return {1, 0, 0};
  // Covers stray continuation bytes as well as 0xC0 and 0xC1, which could only start overlong
  // forms of values below 0x80.
  if (b < 0xC2) return {0, 0, 0};
  if (b < 0xE0) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b < 0xF0) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b < 0xF4) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

struct LeadTable {
  Lead t[256];
  constexpr LeadTable() : t() {
    for (int i = 0; i < 256; i++) t[i] = lead(static_cast<unsigned char>(i));
  }
};
// Built at compile time, so it needs no initialization order or locking.
constexpr LeadTable kLeads;

inline bool cont(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

Decoded decodeSlow(std::string_view s) {
  size_t n = s.size();
  if (n == 0) return {RuneError, 0};
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
  const Lead& l = kLeads.t[p[0]];
  if (l.size == 1) return {p[0], 1};
  // The length test must come before p[1] is read. It also covers the later reads of p[2] and
  // p[3].
  if (l.size == 0 || n < l.size || p[1] < l.lo || p[1] > l.hi) return {RuneError, 1};
  if (l.size == 2) return {static_cast<Rune>((p[0] & 0x1F) << 6 | (p[1] & 0x3F)), 2};
  if (!cont(p[2])) return {RuneError, 1};
  // Example: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
  if (l.size == 3) return {static_cast<Rune>((p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)), 3};
  if (!cont(p[3])) return {RuneError, 1};
  return {static_cast<Rune>((p[0] & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F)), 4};
}

Decoded DecodeLastRune(std::string_view s) {
  size_t end = s.size();
  if (end == 0) return {RuneError, 0};
  unsigned char last = static_cast<unsigned char>(s[end - 1]);
  if (last < RuneSelf) return {last, 1};
  // Back up to a possible start byte, at most UTFMax bytes.
  size_t lim = end >= UTFMax ? end - UTFMax : 0;
  size_t start = end - 1;
  while (start > lim && !RuneStart(static_cast<unsigned char>(s[start]))) start--;
  Decoded d = DecodeRune(s.substr(start));
  // The rune found must end exactly at the end of s. In "a" F0 9F 98 80 80 the search stops at 9F,
  // which decodes with width 1 and ends short, so only the last byte is reported, as an error.
  if (start + d.size != end) return {RuneError, 1};
  return d;
}

int EncodeRune(char* p, Rune r) {
  // As unsigned, a negative rune is huge, so the single MaxRune comparison below rejects it too.
  uint32_t u = static_cast<uint32_t>(r);
  if (u < 0x80) {
    p[0] = static_cast<char>(u);
    return 1;
  }
  if (u < 0x800) {
    p[0] = static_cast<char>(0xC0 | u >> 6);
    p[1] = static_cast<char>(0x80 | (u & 0x3F));
    return 2;
  }
  // Must stay ahead of the three-byte branch, which then writes the replacement as EF BF BD.
  if (u > static_cast<uint32_t>(MaxRune) || (u >= 0xD800 && u <= 0xDFFF)) u = RuneError;
  if (u < 0x10000) {
    p[0] = static_cast<char>(0xE0 | u >> 12);
    p[1] = static_cast<char>(0x80 | (u >> 6 & 0x3F));
    p[2] = static_cast<char>(0x80 | (u & 0x3F));
    return 3;
  }
  p[0] = static_cast<char>(0xF0 | u >> 18);
  p[1] = static_cast<char>(0x80 | (u >> 12 & 0x3F));
  p[2] = static_cast<char>(0x80 | (u >> 6 & 0x3F));
  p[3] = static_cast<char>(0x80 | (u & 0x3F));
  return 4;
}

void AppendRune(std::string& out, Rune r) {
  if (static_cast<uint32_t>(r) < 0x80) {
    out.push_back(static_cast<char>(r));
    return;
  }
  char buf[UTFMax];
  out.append(buf, EncodeRune(buf, r));
}

int RuneLen(Rune r) {
  if (r < 0) return -1;
  if (r < 0x80) return 1;
  if (r < 0x800) return 2;
  // Surrogates give -1 here, although EncodeRune writes three bytes for them.
  if (r >= 0xD800 && r <= 0xDFFF) return -1;
  if (r < 0x10000) return 3;
  if (r <= MaxRune) return 4;
  return -1;
}

// An invalid prefix counts as full: it decodes to a width-1 error.
bool FullRune(std::string_view s) {
  size_t n = s.size();
  if (n == 0) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
  const Lead& l = kLeads.t[p[0]];
  if (l.size <= 1 || n >= l.size) return true;
  // A wrong byte already present settles the matter: more input cannot repair the sequence.
  if (n > 1 && (p[1] < l.lo || p[1] > l.hi)) return true;
  if (n > 2 && !cont(p[2])) return true;
  return false;
}

size_t RuneCount(std::string_view s) {
  size_t count = 0;
  size_t i = 0, n = s.size();
  while (i < n) {
    // Skip ASCII eight bytes at a time.
    while (i + 8 <= n) {
      uint64_t w;
      __builtin_memcpy(&w, s.data() + i, 8);
      // Nonzero if any of the eight bytes is 0x80 or above, whatever the byte order of the
      // machine.
      if (w & 0x8080808080808080ULL) break;
      i += 8;
      count += 8;
    }
    // The block loop may have used up the input, and s[i] would then be out of range.
    if (i >= n) break;
    if (static_cast<unsigned char>(s[i]) < RuneSelf) {
      i++;
    } else {
      // The width is at least 1 because the rest is not empty, so the loop advances, and each
      // invalid byte counts as one rune.
      i += decodeSlow(s.substr(i)).size;
    }
    count++;
  }
  return count;
}

bool Valid(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    while (i + 8 <= n) {
      uint64_t w;
      __builtin_memcpy(&w, s.data() + i, 8);
      if (w & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= n) break;
    if (static_cast<unsigned char>(s[i]) < RuneSelf) {
      i++;
      continue;
    }
    Decoded d = decodeSlow(s.substr(i));
    if (d.size == 1) return false;  // a valid multi-byte rune is never 1 byte wide
    i += d.size;
  }
  return true;
}

}  // namespace zerl::gostd::utf8
