// Single-byte sets: US-ASCII, ISO-8859-1, and the table-driven pages.
#include <array>
#include <memory>
#include <mutex>

#include "charset/codec.h"
#include "charset/names.h"

namespace zerl::charset::detail {
namespace {

// One row per table set, byte to code point, with 0xFFFD for an unassigned byte. Rows must follow
// the order of the Table entries in BuiltinSets().
constexpr std::array<uint16_t, 256> kTables[] = {
#include "charset/data/single_byte.inc"
};
constexpr size_t kTableCount = std::size(kTables);

// One table-driven set; the reverse map is unpacked on the first request for a codec.
struct TableSet {
  const uint16_t* byte2char = nullptr;
  uint8_t substitution = 0x3F;
  bool asciiCompatible = false;
  // char2byte: per high byte of a code point, 256 entries of 0x100 | byte (0 = none).
  std::array<std::unique_ptr<uint16_t[]>, 256> pages;
  std::once_flag once;

  // Runs once per set, under the once_flag in Unpacked; afterwards the set is only read, so codecs
  // share it without a lock.
  void unpack(size_t index) {
    byte2char = kTables[index].data();
    size_t k = 0;
    for (const auto& s : BuiltinSets()) {
      if (s.kind != SetKind::Table) continue;
      // k numbers the table sets alone, skipping the other kinds, so it matches the row number in
      // kTables.
      if (k++ == index) substitution = s.substitution;
    }
    asciiCompatible = true;
    // One differing byte below 128 clears the flag for good, and Encode then looks up ASCII
    // through the pages as well.
    for (uint16_t b = 0; b < 128; b++) asciiCompatible &= byte2char[b] == b;
    // Ascending bytes: where a character has two, the higher byte wins.
    for (uint16_t b = 0; b < 256; b++) {
      uint16_t c = byte2char[b];
      if (c == 0xFFFD) continue;
      auto& page = pages[c >> 8];
      // Pages exist only for high bytes in use; make_unique zeroes them, which marks each entry as
      // "none".
      if (!page) page = std::make_unique<uint16_t[]>(256);
      // The 0x100 bit tells byte 0 from "none". If byte 0x80 holds U+20AC, then pages[0x20][0xAC]
      // becomes 0x180.
      page[c & 0xFF] = static_cast<uint16_t>(0x100 | b);
    }
  }
};

TableSet g_sets[kTableCount];

// Concurrent first callers wait until one of them has finished unpacking. The index is not checked
// and must be below kTableCount.
TableSet* Unpacked(size_t index) {
  TableSet& s = g_sets[index];
  std::call_once(s.once, [&] { s.unpack(index); });
  return &s;
}

struct TableCodec {
  static constexpr bool kStateful = false;
  static constexpr bool kAsciiTransparent = false;

  static Decoded Decode(const void* t, uint32_t*, const uint8_t* p, size_t n) {
    if (n == 0) return kNoRoom;
    char32_t c = static_cast<const TableSet*>(t)->byte2char[p[0]];
    // An unassigned byte still takes up one byte, so the caller moves on past it.
    return {c, 1, c == 0xFFFD ? Status::InvalidChar : Status::Success};
  }

  static Encoded Encode(const void* t, uint32_t*, uint8_t* room, size_t n, char32_t c) {
    if (n == 0) return {0, Status::NoRoom};
    const auto* s = static_cast<const TableSet*>(t);
    if (c < 0x80 && s->asciiCompatible) {
      room[0] = static_cast<uint8_t>(c);
      return {1, Status::Success};
    }
    // Pages cover the BMP; larger code points go straight to the substitution byte.
    if (c < 0x10000) {
      if (const uint16_t* page = s->pages[c >> 8].get(); page && page[c & 0xFF]) {
        // The cast drops the 0x100 mark: 0x180 writes 0x80.
        room[0] = static_cast<uint8_t>(page[c & 0xFF]);
        return {1, Status::Success};
      }
    }
    // The set's own byte is used because '?' need not be 0x3F in a set that is not ASCII
    // compatible.
    room[0] = s->substitution;
    return {1, Status::InvalidChar};
  }
};

template <char32_t Max>
struct RangeCodec {  // ASCII (Max 0x7F) and Latin-1 (Max 0xFF): a byte is its code point
  static constexpr bool kStateful = false;
  static constexpr bool kAsciiTransparent = true;

  static Decoded Decode(const void*, uint32_t*, const uint8_t* p, size_t n) {
    if (n == 0) return kNoRoom;
    // With Max 0xFF no byte can be out of range, so the test is compiled for ASCII only.
    if constexpr (Max < 0xFF) {
      if (p[0] > Max) return kInvalid;
    }
    return {p[0], 1, Status::Success};
  }

  static Encoded Encode(const void*, uint32_t*, uint8_t* room, size_t n, char32_t c) {
    if (n == 0) return {0, Status::NoRoom};
    if (c > Max) {
      room[0] = '?';
      return {1, Status::InvalidChar};
    }
    room[0] = static_cast<uint8_t>(c);
    return {1, Status::Success};
  }
};

}  // namespace

// Codecs keep a pointer into g_sets, whose elements stay in place for the life of the program.
Decoder SingleByteDecoder(size_t index) { return MakeDecoder<TableCodec>(Unpacked(index)); }
Encoder SingleByteEncoder(size_t index) { return MakeEncoder<TableCodec>(Unpacked(index)); }
Decoder AsciiDecoder() { return MakeDecoder<RangeCodec<0x7F>>(); }
Encoder AsciiEncoder() { return MakeEncoder<RangeCodec<0x7F>>(); }
Decoder Latin1Decoder() { return MakeDecoder<RangeCodec<0xFF>>(); }
Encoder Latin1Encoder() { return MakeEncoder<RangeCodec<0xFF>>(); }

}  // namespace zerl::charset::detail
