// Go strings: creation, concatenation, comparison, conversions and UTF-8 decoding.
#pragma once

#include <cstdint>
#include <string_view>

#include "interp/runtime/value.h"

namespace zerl::rt {

// A GC-allocated copy of s.
GoString make_string(std::string_view s);
// A GoString over existing immutable bytes (no copy).
inline GoString string_over(const void* p, int64_t n) { return GoString{static_cast<const uint8_t*>(p), n}; }

GoString concat(GoString a, GoString b);
GoString concat_n(const GoString* parts, int64_t n);

bool string_equal(GoString a, GoString b);
int string_compare(GoString a, GoString b);  // -1, 0, +1 by bytes

// s[i] with Go's bounds panic; s[lo:hi] with Go's slice panics (hi = s.len when omitted).
uint8_t string_index(GoString s, int64_t i);
GoString substring(GoString s, int64_t lo, int64_t hi);

// Conversions.
GoString bytes_to_string(GoSlice b);   // string([]byte): copies
GoSlice string_to_bytes(GoString s);   // []byte(s): cap rounded up to a size class as Go does
GoSlice string_to_runes(GoString s);   // []rune(s)
GoString runes_to_string(GoSlice r);   // string([]rune): invalid runes become U+FFFD
GoString rune_to_string(int64_t r);    // string(rune(r)) for any integer; out of range -> "\uFFFD"
GoString uint_to_string(uint64_t r);   // string(x) for an unsigned integer type

// UTF-8 as `for range` decodes it: an invalid or short sequence gives U+FFFD with width 1.
struct DecodedRune {
  int32_t r;
  int64_t width;
};
DecodedRune decode_rune(GoString s, int64_t i);
DecodedRune decode_rune(const uint8_t* p, int64_t n);
// Appends the UTF-8 encoding of r (invalid -> U+FFFD) to buf (at least 4 bytes); returns bytes written.
int encode_rune(uint8_t* buf, int32_t r);
int rune_len(int32_t r);  // bytes encode_rune writes

uint64_t string_hash(GoString s, uint64_t seed);

}  // namespace zerl::rt
