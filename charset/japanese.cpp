// EUC-JP and Shift_JIS through a multi-byte table: a byte trie for decoding, a code-point map for
// encoding, each filled once from the JIS tables.
#include <vector>

#include "charset/codec.h"

namespace zerl::charset::detail {
namespace {

#include "charset/data/jis.inc"

// Each row holds 94 cells and both indexes start at 0x21, so row 0x24, cell 0x22 reads entry 3 *
// 94 + 1 = 283. Neither argument is checked; callers keep to the rows and cells the table has.
inline char32_t Jis0208(int row, int cell) { return kJis0208[(row - 0x21) * 94 + (cell - 0x21)]; }
inline char32_t Jis0212(int row, int cell) { return kJis0212[(row - 0x22) * 94 + (cell - 0x21)]; }

// Decoding walks nodes_ one byte at a time and stops at the first node with a character, so no
// entered sequence may be the start of another.
class MbcsTable {
 public:
  MbcsTable() : nodes_(1), fromUnicode_(0x10000) {}

  // Enters a character and its byte sequence (1 to 3 bytes); later entries replace earlier ones.
  void AddCharacter(char32_t c, std::initializer_list<uint8_t> bytes) {
    // Two bytes A4 A2 pack to 0x02A4A200. The length in the top byte keeps the entry for the
    // single byte 0 different from "none".
    uint32_t seq = static_cast<uint32_t>(bytes.size()) << 24;
    int shift = 16;
    uint32_t node = 0;
    for (uint8_t b : bytes) {
      seq |= uint32_t(b) << shift;
      shift -= 8;
      if (nodes_[node].children == 0) {
        // The resize may move the nodes, so links between them are indexes, not pointers.
        uint32_t first = static_cast<uint32_t>(nodes_.size());
        nodes_.resize(nodes_.size() + 256);
        nodes_[node].children = first;
      }
      node = nodes_[node].children + b;
    }
    nodes_[node].ch = c;
    fromUnicode_[c] = seq;  // every JIS character lies in the BMP
  }

  Decoded Decode(const uint8_t* p, size_t n) const {
    if (n == 0) return kNoRoom;
    // U+0000 cannot be told from "no character" in a node, so the zero byte is answered before the
    // walk.
    if (p[0] == 0) return {0, 1, Status::Success};
    const Node* node = &nodes_[0];
    size_t taken = 0;
    for (;;) {
      if (node->ch != 0) return {node->ch, taken, Status::Success};
      if (node->children == 0) return kInvalid;
      // Checked after the node's character, so a sequence that ends exactly at n still succeeds.
      if (taken == n) return kNoRoom;
      node = &nodes_[node->children + p[taken++]];
    }
  }

  Encoded Encode(uint8_t* room, size_t n, char32_t c) const {
    // The map covers the BMP only; a larger code point must not index it and counts as unmapped.
    uint32_t seq = c < 0x10000 ? fromUnicode_[c] : 0;
    if (seq == 0) {
      if (n == 0) return {0, Status::NoRoom};
      room[0] = '?';
      return {1, Status::InvalidChar};
    }
    size_t len = seq >> 24;
    if (n < len) return {0, Status::NoRoom};
    for (size_t i = 0; i < len; i++) room[i] = static_cast<uint8_t>(seq >> (16 - 8 * i));
    return {len, Status::Success};
  }

 private:
  struct Node {
    char32_t ch = 0;         // character of the sequence ending here; 0 = none
    uint32_t children = 0;   // index of the first of 256 children; 0 = none (the root is node 0)
  };
  std::vector<Node> nodes_;
  std::vector<uint32_t> fromUnicode_;  // length << 24 | bytes, first byte highest; 0 = none
};

const MbcsTable& EucJpTable() {
  static const MbcsTable t = [] {
    MbcsTable m;
    // Order decides the encoding: a character that is also in JIS X 0208 is entered again below
    // and then encodes to two bytes instead of three.
    for (int r = 0x22; r <= 0x6D; r++)
      for (int c = 0x21; c <= 0x7E; c++)
        if (char32_t u = Jis0212(r, c)) m.AddCharacter(u, {0x8F, uint8_t(r + 0x80), uint8_t(c + 0x80)});
    for (int r = 0x21; r <= 0x74; r++)
      for (int c = 0x21; c <= 0x7E; c++)
        if (char32_t u = Jis0208(r, c)) m.AddCharacter(u, {uint8_t(r + 0x80), uint8_t(c + 0x80)});
    for (int b = 0x80; b <= 0xFF; b++)
      if (char32_t u = kJis0201[b]) m.AddCharacter(u, {0x8E, uint8_t(b)});
    // Control codes and 0x7F stand for themselves; the other bytes take their character from the
    // JIS X 0201 table.
    for (int b = 0; b < 0x80; b++) m.AddCharacter(b < 0x20 || b == 0x7F ? char32_t(b) : kJis0201[b], {uint8_t(b)});
    return m;
  }();
  return t;
}

const MbcsTable& ShiftJisTable() {
  static const MbcsTable t = [] {
    MbcsTable m;
    for (int r = 0x21; r <= 0x74; r++)
      for (int c = 0x21; c <= 0x7E; c++) {
        char32_t u = Jis0208(r, c);
        if (!u) continue;
        // Two rows share a lead byte: rows 0x21 and 0x22 both give 0x81. Row 0x5E gives 0x9F and
        // row 0x5F jumps to 0xE0, leaving out 0xA0 to 0xDF.
        int first = (r + 1) / 2 + (r < 0x5F ? 0x70 : 0xB0);
        // Odd rows take trail bytes 0x40 to 0x9E without 0x7F: cell 0x5F gives 0x7E, cell 0x60
        // gives 0x80. Even rows follow with 0x9F to 0xFC.
        int second = (r & 1) ? c + 0x1F + (c >= 0x60 ? 1 : 0) : c + 0x7E;
        m.AddCharacter(u, {uint8_t(first), uint8_t(second)});
      }
    // Entered after the two-byte forms, so a character found in both tables encodes to one byte.
    for (int b = 0; b < 256; b++)
      if (char32_t u = kJis0201[b]) m.AddCharacter(u, {uint8_t(b)});
    for (int b = 0; b < 0x20; b++) m.AddCharacter(b, {uint8_t(b)});
    m.AddCharacter(0x7F, {0x7F});
    return m;
  }();
  return t;
}

// Adapts a table to the codec interface: t is the MbcsTable given to MakeDecoder or MakeEncoder,
// and the state argument goes unused.
struct MbcsCodec {
  static constexpr bool kStateful = false;
  static constexpr bool kAsciiTransparent = false;

  static Decoded Decode(const void* t, uint32_t*, const uint8_t* p, size_t n) {
    return static_cast<const MbcsTable*>(t)->Decode(p, n);
  }
  static Encoded Encode(const void* t, uint32_t*, uint8_t* room, size_t n, char32_t c) {
    return static_cast<const MbcsTable*>(t)->Encode(room, n, c);
  }
};

}  // namespace

Decoder EucJpDecoder() { return MakeDecoder<MbcsCodec>(&EucJpTable()); }
Encoder EucJpEncoder() { return MakeEncoder<MbcsCodec>(&EucJpTable()); }
Decoder ShiftJisDecoder() { return MakeDecoder<MbcsCodec>(&ShiftJisTable()); }
Encoder ShiftJisEncoder() { return MakeEncoder<MbcsCodec>(&ShiftJisTable()); }

}  // namespace zerl::charset::detail
