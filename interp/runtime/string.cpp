// Go strings.
#include "interp/runtime/string.h"

#include <cstring>

#include "interp/runtime/alg.h"
#include "interp/runtime/gc.h"
#include "interp/runtime/panic.h"
#include "interp/runtime/slice.h"

namespace zerl::rt {

namespace {
// Builds, joins, compares and slices strings, and converts them to and from bytes and runes.
// Strings are pointer and length pairs whose bytes are not changed once built, so concatenation
// and substring can hand back existing storage, while conversions between strings and slices copy.
// All UTF-8 work goes through decode_rune, rune_len and encode_rune, which turn bad input into
// U+FFFD instead of failing. Functions that build from several pieces measure first, allocate
// once, then fill.
uint8_t* alloc_bytes(int64_t n) { return static_cast<uint8_t*>(gc_alloc_atomic(size_t(n))); }
}  // namespace

GoString make_string(std::string_view s) {
  if (s.empty()) return GoString{nullptr, 0};
  uint8_t* p = alloc_bytes(int64_t(s.size()));
  std::memcpy(p, s.data(), s.size());
  return GoString{p, int64_t(s.size())};
}

GoString concat(GoString a, GoString b) {
  if (a.len == 0) return b;
  if (b.len == 0) return a;
  int64_t n = a.len + b.len;
  if (n < 0) panic_plain("string concatenation too long");
  uint8_t* p = alloc_bytes(n);
  std::memcpy(p, a.ptr, size_t(a.len));
  std::memcpy(p + a.len, b.ptr, size_t(b.len));
  return GoString{p, n};
}

// The first pass adds up the lengths and remembers the last non-empty part. If it is the only one,
// as in "", "ab", "", it is returned without a copy.
GoString concat_n(const GoString* parts, int64_t n) {
  int64_t total = 0, nonempty = 0, last = 0;
  for (int64_t i = 0; i < n; i++) {
    if (parts[i].len) {
      nonempty++;
      last = i;
    }
    total += parts[i].len;
    if (total < 0) panic_plain("string concatenation too long");
  }
  if (nonempty == 0) return GoString{nullptr, 0};
  if (nonempty == 1) return parts[last];
  uint8_t* p = alloc_bytes(total);
  int64_t off = 0;
  for (int64_t i = 0; i < n; i++) {
    if (parts[i].len) std::memcpy(p + off, parts[i].ptr, size_t(parts[i].len));
    off += parts[i].len;
  }
  return GoString{p, total};
}

bool string_equal(GoString a, GoString b) {
  return a.len == b.len && (a.ptr == b.ptr || a.len == 0 || std::memcmp(a.ptr, b.ptr, size_t(a.len)) == 0);
}

// Compares bytes as unsigned values over the common length; on a tie the shorter string comes
// first, so "ab" sorts before "abc".
int string_compare(GoString a, GoString b) {
  int64_t n = a.len < b.len ? a.len : b.len;
  int c = n ? std::memcmp(a.ptr, b.ptr, size_t(n)) : 0;
  if (c) return c < 0 ? -1 : 1;
  return a.len < b.len ? -1 : a.len > b.len ? 1 : 0;
}

uint8_t string_index(GoString s, int64_t i) {
  // The unsigned comparison rejects a negative i as well as one past the end.
  if (uint64_t(i) >= uint64_t(s.len)) panic_index(i, s.len);
  return s.ptr[i];
}

// The result points into s's bytes; an empty result gets a null pointer instead of one that may
// lie past the end.
GoString substring(GoString s, int64_t lo, int64_t hi) {
  if (uint64_t(hi) > uint64_t(s.len)) panic_bounds(BoundsCode::SliceAlen, hi, s.len);
  if (uint64_t(lo) > uint64_t(hi)) panic_bounds(BoundsCode::SliceB, lo, hi);
  return GoString{hi > lo ? s.ptr + lo : nullptr, hi - lo};
}

// The copy keeps later writes to the slice from changing the string.
GoString bytes_to_string(GoSlice b) {
  return make_string(std::string_view(static_cast<const char*>(b.ptr), size_t(b.len)));
}

// The array of an empty slice converted from a string: not nil, as in Go.
alignas(16) char g_empty_array[16];

GoSlice string_to_bytes(GoString s) {
  // The whole size class becomes capacity: 5 bytes give cap 8.
  int64_t cap = s.len ? roundupsize(s.len) : 0;
  uint8_t* p = cap ? alloc_bytes(cap) : reinterpret_cast<uint8_t*>(g_empty_array);
  if (s.len) std::memcpy(p, s.ptr, size_t(s.len));
  return GoSlice{p, s.len, cap};
}

// Both passes must step alike, since the first count sizes the array the second fills. Three runes
// need 12 bytes, which round up to 16, so cap is 4.
GoSlice string_to_runes(GoString s) {
  int64_t n = 0;
  for (int64_t i = 0; i < s.len; n++) i += decode_rune(s, i).width;
  int64_t cap = n ? roundupsize(n * 4) / 4 : 0;
  auto* p = static_cast<int32_t*>(cap ? gc_alloc_atomic(size_t(cap) * 4) : g_empty_array);
  int64_t k = 0;
  for (int64_t i = 0; i < s.len; k++) {
    auto d = decode_rune(s, i);
    p[k] = d.r;
    i += d.width;
  }
  return GoSlice{p, n, cap};
}

GoString runes_to_string(GoSlice r) {
  auto* rs = static_cast<const int32_t*>(r.ptr);
  int64_t n = 0;
  // rune_len must agree with encode_rune for every value, invalid ones included, or the second
  // loop would overrun the buffer.
  for (int64_t i = 0; i < r.len; i++) n += rune_len(rs[i]);
  if (n == 0) return GoString{nullptr, 0};
  uint8_t* p = alloc_bytes(n);
  int64_t off = 0;
  for (int64_t i = 0; i < r.len; i++) off += encode_rune(p + off, rs[i]);
  return GoString{p, n};
}

GoString rune_to_string(int64_t r) {
  uint8_t buf[4];
  // The range is checked before narrowing; otherwise 0x100000041 would be cut to 0x41 and come out
  // as "A".
  int32_t c = (r < 0 || r > 0x10FFFF) ? 0xFFFD : int32_t(r);
  int n = encode_rune(buf, c);
  return make_string(std::string_view(reinterpret_cast<char*>(buf), size_t(n)));
}

GoString uint_to_string(uint64_t r) { return rune_to_string(r > 0x10FFFF ? -1 : int64_t(r)); }

DecodedRune decode_rune(GoString s, int64_t i) {
  if (i < 0 || i >= s.len) return {0xFFFD, 1};
  return decode_rune(s.ptr + i, s.len - i);
}

// Any malformed sequence yields U+FFFD with width 1, so callers' loops move on and retry at the
// next byte. E2 82 AC decodes to 0x2000 | 0x80 | 0x2C = U+20AC; cut short to E2 82, it gives two
// U+FFFD.
DecodedRune decode_rune(const uint8_t* p, int64_t n) {
  if (n <= 0) return {0xFFFD, 1};
  uint8_t c = p[0];
  if (c < 0x80) return {c, 1};
  auto cont = [&](int64_t k) { return k < n && (p[k] & 0xC0) == 0x80; };
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) {
    if (cont(1)) return {int32_t((c & 0x1F) << 6 | (p[1] & 0x3F)), 2};
  } else if (c >= 0xE0 && c <= 0xEF) {
    // Excludes overlong forms (E0 80..9F) and surrogates (ED A0..BF).
    uint8_t lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    if (n > 1 && p[1] >= lo && p[1] <= hi && cont(2))
      return {int32_t((c & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)), 3};
  } else if (c >= 0xF0 && c <= 0xF4) {
    // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
    // U+10FFFF.
    uint8_t lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    if (n > 1 && p[1] >= lo && p[1] <= hi && cont(2) && cont(3))
      return {int32_t((c & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F)), 4};
  }
  return {0xFFFD, 1};
}

// Negative, surrogate and too large values count 3 bytes, the length of the U+FFFD that
// encode_rune writes for them.
int rune_len(int32_t r) {
  if (r < 0) return 3;
  if (r < 0x80) return 1;
  if (r < 0x800) return 2;
  if (r >= 0xD800 && r <= 0xDFFF) return 3;
  if (r < 0x10000) return 3;
  if (r <= 0x10FFFF) return 4;
  return 3;
}

// b needs room for the encoded length, up to 4 bytes. U+00E9 takes the two-byte form: C0 | 3 and
// 80 | 29 give C3 A9.
int encode_rune(uint8_t* b, int32_t r) {
  if (r < 0 || r > 0x10FFFF || (r >= 0xD800 && r <= 0xDFFF)) r = 0xFFFD;
  if (r < 0x80) {
    b[0] = uint8_t(r);
    return 1;
  }
  if (r < 0x800) {
    b[0] = uint8_t(0xC0 | r >> 6);
    b[1] = uint8_t(0x80 | (r & 0x3F));
    return 2;
  }
  if (r < 0x10000) {
    b[0] = uint8_t(0xE0 | r >> 12);
    b[1] = uint8_t(0x80 | (r >> 6 & 0x3F));
    b[2] = uint8_t(0x80 | (r & 0x3F));
    return 3;
  }
  b[0] = uint8_t(0xF0 | r >> 18);
  b[1] = uint8_t(0x80 | (r >> 12 & 0x3F));
  b[2] = uint8_t(0x80 | (r >> 6 & 0x3F));
  b[3] = uint8_t(0x80 | (r & 0x3F));
  return 4;
}

uint64_t string_hash(GoString s, uint64_t seed) { return mem_hash(s.ptr, size_t(s.len), seed); }

}  // namespace zerl::rt
