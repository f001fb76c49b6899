// UTF-8, UTF-16BE, UTF-16LE, and UTF-16 with its byte-order mark.
#include "charset/codec.h"

namespace zerl::charset::detail {
namespace {

struct Utf8Codec {
  static constexpr bool kStateful = false;
  static constexpr bool kAsciiTransparent = true;

  static Decoded Decode(const void*, uint32_t*, const uint8_t* p, size_t n) {
    if (n == 0) return kNoRoom;
    if (p[0] < 0x80) return {p[0], 1, Status::Success};
    char32_t c;
    size_t len = DecodeRune(p, n, c);
    if (len > 1 || c != 0xFFFD) return {c, len, Status::Success};
    // Invalid, or cut short: only a valid beginning cut short by the end may still complete.
    return FullRune(p, n) ? kInvalid : kNoRoom;
  }

  static Encoded Encode(const void*, uint32_t*, uint8_t* room, size_t n, char32_t c) {
    if (n < RuneLength(c)) return {0, Status::NoRoom};
    return {AppendRune(reinterpret_cast<char*>(room), c), Status::Success};
  }
};

template <bool Big>
struct Utf16Plain {
  static constexpr bool kStateful = false;
  static constexpr bool kAsciiTransparent = false;

  static char32_t Unit(const uint8_t* p) { return Big ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]); }

  static void PutUnit(uint8_t* room, char32_t u) {
    room[Big ? 0 : 1] = static_cast<uint8_t>(u >> 8);
    room[Big ? 1 : 0] = static_cast<uint8_t>(u);
  }

  static Decoded Decode(const void*, uint32_t*, const uint8_t* p, size_t n) {
    if (n < 2) return kNoRoom;
    char32_t u = Unit(p);
    if (u < 0xD800 || u > 0xDFFF) return {u, 2, Status::Success};
    if (n < 4) return kNoRoom;
    char32_t v = Unit(p + 2);
    if (u <= 0xDBFF && v >= 0xDC00 && v <= 0xDFFF)
      return {(u - 0xD800) * 0x400 + (v - 0xDC00) + 0x10000, 4, Status::Success};
    return {0xFFFD, 2, Status::InvalidChar};
  }

  static Encoded Encode(const void*, uint32_t*, uint8_t* room, size_t n, char32_t c) {
    if (c >= 0x10000) {
      if (n < 4) return {0, Status::NoRoom};
      if (c <= 0x10FFFF) {
        PutUnit(room, 0xD800 + (c - 0x10000) / 0x400);
        PutUnit(room + 2, 0xDC00 + c % 0x400);
      } else {
        PutUnit(room, 0xFFFD);
        PutUnit(room + 2, 0xFFFD);
      }
      return {4, Status::Success};
    }
    if (n < 2) return {0, Status::NoRoom};
    PutUnit(room, c);
    return {2, Status::Success};
  }
};

using Utf16be = Utf16Plain<true>;
using Utf16le = Utf16Plain<false>;

// State: 0 until the byte order is chosen, then 1 for big-endian, 2 for little-endian. For the
// encoder, 1 once the mark is written.
struct Utf16Codec {
  static constexpr bool kStateful = true;
  static constexpr bool kAsciiTransparent = false;

  static Decoded Decode(const void* t, uint32_t* st, const uint8_t* p, size_t n) {
    if (*st == 0) {
      if (n < 2) return kNoRoom;
      if (p[0] == 0xFF && p[1] == 0xFE) {
        *st = 2;
        return {0, 2, Status::StateOnly};
      }
      *st = 1;
      if (p[0] == 0xFE && p[1] == 0xFF) return {0, 2, Status::StateOnly};
    }
    return *st == 2 ? Utf16le::Decode(t, nullptr, p, n) : Utf16be::Decode(t, nullptr, p, n);
  }

  static Encoded Encode(const void* t, uint32_t* st, uint8_t* room, size_t n, char32_t c) {
    if (*st == 0) {
      if (n < 2) return {0, Status::NoRoom};
      room[0] = 0xFE;
      room[1] = 0xFF;
      *st = 1;
      return {2, Status::StateOnly};
    }
    return Utf16be::Encode(t, nullptr, room, n, c);
  }
};

}  // namespace

Decoder Utf8Decoder() { return MakeDecoder<Utf8Codec>(); }
Encoder Utf8Encoder() { return MakeEncoder<Utf8Codec>(); }
Decoder Utf16Decoder() { return MakeDecoder<Utf16Codec>(); }
Encoder Utf16Encoder() { return MakeEncoder<Utf16Codec>(); }
Decoder Utf16beDecoder() { return MakeDecoder<Utf16be>(); }
Encoder Utf16beEncoder() { return MakeEncoder<Utf16be>(); }
Decoder Utf16leDecoder() { return MakeDecoder<Utf16le>(); }
Encoder Utf16leEncoder() { return MakeEncoder<Utf16le>(); }

}  // namespace zerl::charset::detail
