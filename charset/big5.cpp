// Big5.
#include <vector>

#include "charset/codec.h"

namespace zerl::charset::detail {
namespace {

#include "charset/data/big5.inc"

// Each lead from A1 to F9 owns a row of 191 trails, 40 to FE. A4 40 gives index 3 * 191 + 0 = 573.
// The range checks keep the index inside its row, and 0 stands for no character.
inline char32_t Big5Rune(uint8_t lead, uint8_t trail) {
  if (lead < 0xA1 || lead > 0xF9 || trail < 0x40 || trail == 0xFF) return 0;
  return kBig5[(lead - 0xA1) * 191 + (trail - 0x40)];
}

// Built in ascending code order, so a higher code would win; no code point has two.
const uint16_t* UnicodeToBig5() {
  // Built once, on the first call; the static vector keeps the returned pointer valid. An entry of
  // 0 means no code, which no real code can equal, as the lowest possible is A140.
  static const std::vector<uint16_t> table = [] {
    std::vector<uint16_t> t(0x10000);
    for (int lead = 0xA1; lead <= 0xF9; lead++)
      for (int trail = 0x40; trail <= 0xFE; trail++)
        if (char32_t c = Big5Rune(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)))
          t[c] = static_cast<uint16_t>(lead << 8 | trail);
    return t;
  }();
  return table.data();
}

struct Big5Codec {
  static constexpr bool kStateful = false;
  static constexpr bool kAsciiTransparent = true;

  static Decoded Decode(const void*, uint32_t*, const uint8_t* p, size_t n) {
    if (n == 0) return kNoRoom;
    if (p[0] < 0x80) return {p[0], 1, Status::Success};
    if (n == 1) return kNoRoom;
    char32_t c = Big5Rune(p[0], p[1]);
    return c ? Decoded{c, 2, Status::Success} : kInvalid;
  }

  static Encoded Encode(const void* t, uint32_t*, uint8_t* room, size_t n, char32_t c) {
    if (n == 0) return {0, Status::NoRoom};
    if (c < 0x80) {
      room[0] = static_cast<uint8_t>(c);
      return {1, Status::Success};
    }
    // Checked before the lookup, so one byte of room gives NoRoom even for a character that would
    // end as '?'.
    if (n < 2) return {0, Status::NoRoom};
    if (c < 0x10000) {
      if (uint16_t code = static_cast<const uint16_t*>(t)[c]) return PutTwo(room, code);
    }
    room[0] = '?';
    return {1, Status::InvalidChar};
  }
};

}  // namespace

Decoder Big5Decoder() { return MakeDecoder<Big5Codec>(); }
Encoder Big5Encoder() { return MakeEncoder<Big5Codec>(UnicodeToBig5()); }

}  // namespace zerl::charset::detail
