// GBK and GB18030.
#include <mutex>
#include <vector>

#include "charset/codec.h"

namespace zerl::charset::detail {
namespace {

struct GbRun {
  uint16_t rune;
  uint32_t linear;
  uint32_t count;
};
struct GbRange {
  char32_t firstRune, lastRune;
  uint32_t firstGB, lastGB;
};
#include "charset/data/gb18030.inc"

constexpr uint32_t kTableLinear = 39394;  // linear indexes the BMP table covers: 0..39393
constexpr uint32_t kBmpLinear = 39420;    // ...and range 12 after them: up to U+FFFF

// Characters beyond the BMP with a two-byte code.
constexpr struct {
  uint16_t code;
  char32_t rune;
} kSupplement[] = {{0xFE51, 0x20087}, {0xFE52, 0x20089}, {0xFE53, 0x200CC},
                   {0xFE6C, 0x215D7}, {0xFE76, 0x2298F}, {0xFE91, 0x241FE}};

// Older private-use code points that encode to the code of their standard character.
constexpr struct {
  uint16_t rune, code;
} kOneWay[] = {
    {0xE78D, 0xA6D9}, {0xE78E, 0xA6DA}, {0xE78F, 0xA6DB}, {0xE790, 0xA6DC}, {0xE791, 0xA6DD}, {0xE792, 0xA6DE},
    {0xE793, 0xA6DF}, {0xE794, 0xA6EC}, {0xE795, 0xA6ED}, {0xE796, 0xA6F3}, {0xE816, 0xFE51}, {0xE817, 0xFE52},
    {0xE818, 0xFE53}, {0xE831, 0xFE6C}, {0xE83B, 0xFE76}, {0xE855, 0xFE91}, {0xE81E, 0xFE59}, {0xE826, 0xFE61},
    {0xE82B, 0xFE66}, {0xE82C, 0xFE67}, {0xE832, 0xFE6D}, {0xE843, 0xFE7E}, {0xE854, 0xFE90}, {0xE864, 0xFEA0},
};

inline char32_t TwoByte(uint8_t lead, uint8_t trail) {
  if (lead < 0x81 || lead == 0xFF || trail < 0x40 || trail == 0xFF) return 0;
  char32_t c = kGbkTwoByte[(lead - 0x81) * 191 + (trail - 0x40)];
  if (c == 0 && lead == 0xFE) {
    uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
    for (const auto& s : kSupplement)
      if (s.code == code) return s.rune;
  }
  return c;
}

// unicodeToGBK: code point to two-byte code, with the one-way entries.
const uint16_t* UnicodeToGbk() {
  static const std::vector<uint16_t> table = [] {
    std::vector<uint16_t> t(0x10000);
    for (int lead = 0x81; lead <= 0xFE; lead++)
      for (int trail = 0x40; trail <= 0xFE; trail++)
        if (char32_t c = kGbkTwoByte[(lead - 0x81) * 191 + (trail - 0x40)]) t[c] = static_cast<uint16_t>(lead << 8 | trail);
    for (const auto& o : kOneWay) t[o.rune] = o.code;
    return t;
  }();
  return table.data();
}

inline uint16_t GbkCode(char32_t c, const uint16_t* u2g) {
  if (c < 0x10000) return u2g[c];
  for (const auto& s : kSupplement)
    if (s.rune == c) return s.code;
  return 0;
}

inline uint32_t FourBytes(uint32_t idx) {
  return (idx / 12600 + 0x81) << 24 | ((idx / 1260) % 10 + 0x30) << 16 | ((idx / 10) % 126 + 0x81) << 8 |
         (idx % 10 + 0x30);
}

// The four-byte codes of the BMP, both ways. Ranges 1 to 12 are folded into the tables; the
// table pairs are entered last, so where one lies inside a range (U+E7C7) the pair decides.
struct Gb18030Tables {
  std::vector<uint16_t> toUnicode;  // linear index 0..39419 -> code point, 0 = none
  std::vector<uint32_t> fromUnicode;  // code point -> four-byte code, 0 = none
  const uint16_t* toGbk;
};

const Gb18030Tables& Tables() {
  static const Gb18030Tables t = [] {
    Gb18030Tables g{std::vector<uint16_t>(kBmpLinear), std::vector<uint32_t>(0x10000), UnicodeToGbk()};
    for (size_t r = 1; r < std::size(kGb18030Ranges); r++) {
      const GbRange& range = kGb18030Ranges[r];
      for (uint32_t i = range.firstGB; i <= range.lastGB; i++) {
        char32_t c = range.firstRune + (i - range.firstGB);
        g.toUnicode[i] = static_cast<uint16_t>(c);
        g.fromUnicode[c] = FourBytes(i);
      }
    }
    for (const GbRun& run : kGb18030Runs)
      for (uint32_t k = 0; k < run.count; k++) {
        g.toUnicode[run.linear + k] = static_cast<uint16_t>(run.rune + k);
        g.fromUnicode[run.rune + k] = FourBytes(run.linear + k);
      }
    return g;
  }();
  return t;
}

struct GbkCodec {
  static constexpr bool kStateful = false;
  static constexpr bool kAsciiTransparent = true;

  static Decoded Decode(const void*, uint32_t*, const uint8_t* p, size_t n) {
    if (n == 0) return kNoRoom;
    if (p[0] < 0x80) return {p[0], 1, Status::Success};
    if (n == 1) return kNoRoom;
    char32_t c = TwoByte(p[0], p[1]);
    return c ? Decoded{c, 2, Status::Success} : kInvalid;
  }

  static Encoded Encode(const void* t, uint32_t*, uint8_t* room, size_t n, char32_t c) {
    if (n == 0) return {0, Status::NoRoom};
    if (c < 0x80) {
      room[0] = static_cast<uint8_t>(c);
      return {1, Status::Success};
    }
    if (n < 2) return {0, Status::NoRoom};
    if (uint16_t code = GbkCode(c, static_cast<const uint16_t*>(t))) return PutTwo(room, code);
    room[0] = 0x1A;
    return {1, Status::InvalidChar};
  }
};

struct Gb18030Codec {
  static constexpr bool kStateful = false;
  static constexpr bool kAsciiTransparent = true;

  static Decoded Decode(const void* t, uint32_t*, const uint8_t* p, size_t n) {
    if (n == 0) return kNoRoom;
    uint8_t b0 = p[0];
    if (b0 < 0x80) return {b0, 1, Status::Success};
    if (n == 1) return kNoRoom;
    if (b0 == 0x80 || b0 == 0xFF) return kInvalid;
    uint8_t b1 = p[1];
    if (b1 >= 0x40) {
      char32_t c = TwoByte(b0, b1);
      return c ? Decoded{c, 2, Status::Success} : kInvalid;
    }
    if (b1 < 0x30 || b1 > 0x39) return kInvalid;
    // A third byte that can never start the second half ends the sequence here, even at the end
    // of the input, so the bytes after the lead byte are decoded on their own.
    if (n >= 3 && (p[2] < 0x81 || p[2] > 0xFE)) return kInvalid;
    if (n < 4) return kNoRoom;
    uint8_t b2 = p[2], b3 = p[3];
    if (b3 < 0x30 || b3 > 0x39) return kInvalid;
    uint32_t idx = (((b0 - 0x81u) * 10 + (b1 - 0x30u)) * 126 + (b2 - 0x81u)) * 10 + (b3 - 0x30u);
    if (idx < kBmpLinear) {
      const auto& g = *static_cast<const Gb18030Tables*>(t);
      if (char32_t c = g.toUnicode[idx]) return {c, 4, Status::Success};
      return kInvalid;
    }
    const GbRange& r0 = kGb18030Ranges[0];
    if (idx >= r0.firstGB && idx <= r0.lastGB) return {r0.firstRune + (idx - r0.firstGB), 4, Status::Success};
    return kInvalid;
  }

  static Encoded Encode(const void* t, uint32_t*, uint8_t* room, size_t n, char32_t c) {
    if (n == 0) return {0, Status::NoRoom};
    if (c < 0x80) {
      room[0] = static_cast<uint8_t>(c);
      return {1, Status::Success};
    }
    if (n < 2) return {0, Status::NoRoom};
    const auto& g = *static_cast<const Gb18030Tables*>(t);
    if (uint16_t code = GbkCode(c, g.toGbk)) return PutTwo(room, code);
    if (n < 4) return {0, Status::NoRoom};
    uint32_t code = 0;
    if (c < 0x10000) {
      code = g.fromUnicode[c];
    } else if (c <= 0x10FFFF) {
      const GbRange& r0 = kGb18030Ranges[0];
      code = FourBytes(c - r0.firstRune + r0.firstGB);
    }
    if (code == 0) {  // a surrogate code point or a value above U+10FFFF
      room[0] = 0x1A;
      return {1, Status::InvalidChar};
    }
    room[0] = static_cast<uint8_t>(code >> 24);
    room[1] = static_cast<uint8_t>(code >> 16);
    room[2] = static_cast<uint8_t>(code >> 8);
    room[3] = static_cast<uint8_t>(code);
    return {4, Status::Success};
  }
};

}  // namespace

Decoder GbkDecoder() { return MakeDecoder<GbkCodec>(); }
Encoder GbkEncoder() { return MakeEncoder<GbkCodec>(UnicodeToGbk()); }
Decoder Gb18030Decoder() { return MakeDecoder<Gb18030Codec>(&Tables()); }
Encoder Gb18030Encoder() { return MakeEncoder<Gb18030Codec>(&Tables()); }

}  // namespace zerl::charset::detail
