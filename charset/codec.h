// Internal: how a set's codec plugs into Decoder and Encoder. Each set is a struct with static
// Decode/Encode steps; the loops of the whole-text conversions are instantiated per set so the
// step inlines into them.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "charset/charset.h"
#include "charset/utf8.h"

namespace zerl::charset::detail {

struct DecoderOps {
  Decoded (*decode)(const void* table, uint32_t* state, const uint8_t* p, size_t n);
  std::string (*convert)(const void* table, uint32_t* state, std::string_view s);
  Translated (*translate)(const void* table, uint32_t* state, std::string_view s, bool eof);
};

struct EncoderOps {
  Encoded (*encode)(const void* table, uint32_t* state, uint8_t* room, size_t n, char32_t c);
  std::string (*convert)(const void* table, uint32_t* state, std::string_view s);
};

// Decodes the whole input; with Eof false stops at a character cut short. Returns bytes consumed.
// A decoded character takes at most 3 UTF-8 bytes per input byte, so `out` is sized once.
template <class C, bool Eof>
size_t DecodeAll(const void* t, uint32_t* st, std::string_view s, std::string& out) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const size_t n = s.size();
  out.resize(3 * n + 4);
  char* o = out.data();
  size_t i = 0;
  while (i < n) {
    if constexpr (C::kAsciiTransparent) {
      if (p[i] < 0x80) {
        *o++ = static_cast<char>(p[i++]);
        continue;
      }
    }
    Decoded d = C::Decode(t, st, p + i, n - i);
    if (d.status == Status::NoRoom) {
      if constexpr (!Eof) break;
      o += AppendRune(o, 0xFFFD);
      i = n;
      break;
    }
    i += d.size;
    if (d.status == Status::StateOnly) continue;
    if (d.rune < 0x80)
      *o++ = static_cast<char>(d.rune);
    else
      o += AppendRune(o, d.rune);
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return i;
}

template <class C>
Decoded DecodeStep(const void* t, uint32_t* st, const uint8_t* p, size_t n) {
  return C::Decode(t, st, p, n);
}

template <class C>
std::string DecodeConvert(const void* t, uint32_t* st, std::string_view s) {
  std::string out;
  DecodeAll<C, true>(t, st, s, out);
  return out;
}

template <class C>
Translated DecodeTranslate(const void* t, uint32_t* st, std::string_view s, bool eof) {
  Translated r{0, {}};
  r.consumed = eof ? DecodeAll<C, true>(t, st, s, r.out) : DecodeAll<C, false>(t, st, s, r.out);
  return r;
}

template <class C>
inline constexpr DecoderOps kDecoderOps = {&DecodeStep<C>, &DecodeConvert<C>, &DecodeTranslate<C>};

template <class C>
Encoded EncodeStep(const void* t, uint32_t* st, uint8_t* room, size_t n, char32_t c) {
  return C::Encode(t, st, room, n, c);
}

// Encodes a UTF-8 text; the buffer starts at the text's length plus 10 and doubles on NoRoom.
template <class C>
std::string EncodeConvert(const void* t, uint32_t* st, std::string_view s) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const size_t n = s.size();
  std::string out(n + 10, '\0');
  size_t w = 0;
  size_t i = 0;
  while (i < n) {
    char32_t c = p[i];
    size_t len = 1;
    if (c >= 0x80) len = DecodeRune(p + i, n - i, c);
    for (;;) {
      if constexpr (C::kAsciiTransparent) {
        if (c < 0x80 && w < out.size()) {
          out[w++] = static_cast<char>(c);
          break;
        }
      }
      Encoded e = C::Encode(t, st, reinterpret_cast<uint8_t*>(out.data()) + w, out.size() - w, c);
      if (e.status == Status::NoRoom) {
        out.resize(out.size() * 2);
        continue;
      }
      w += e.size;
      if (e.status != Status::StateOnly) break;
    }
    i += len;
  }
  out.resize(w);
  return out;
}

template <class C>
inline constexpr EncoderOps kEncoderOps = {&EncodeStep<C>, &EncodeConvert<C>};

template <class C>
Decoder MakeDecoder(const void* table = nullptr) {
  return Decoder(&kDecoderOps<C>, table, C::kStateful);
}

template <class C>
Encoder MakeEncoder(const void* table = nullptr) {
  return Encoder(&kEncoderOps<C>, table, C::kStateful);
}

inline constexpr Decoded kNoRoom{0, 0, Status::NoRoom};
inline constexpr Decoded kInvalid{0xFFFD, 1, Status::InvalidChar};

// Writes a two-byte code, high byte first.
inline Encoded PutTwo(uint8_t* room, uint32_t code) {
  room[0] = static_cast<uint8_t>(code >> 8);
  room[1] = static_cast<uint8_t>(code);
  return {2, Status::Success};
}

// Built-in sets, in registry.cpp's order.
Decoder SingleByteDecoder(size_t index);
Encoder SingleByteEncoder(size_t index);
Decoder AsciiDecoder();
Encoder AsciiEncoder();
Decoder Latin1Decoder();
Encoder Latin1Encoder();
Decoder Big5Decoder();
Encoder Big5Encoder();
Decoder GbkDecoder();
Encoder GbkEncoder();
Decoder Gb18030Decoder();
Encoder Gb18030Encoder();
Decoder EucJpDecoder();
Encoder EucJpEncoder();
Decoder ShiftJisDecoder();
Encoder ShiftJisEncoder();
Decoder Utf8Decoder();
Encoder Utf8Encoder();
Decoder Utf16Decoder();
Encoder Utf16Encoder();
Decoder Utf16beDecoder();
Encoder Utf16beEncoder();
Decoder Utf16leDecoder();
Encoder Utf16leEncoder();

}  // namespace zerl::charset::detail
