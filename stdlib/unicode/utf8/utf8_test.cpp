/*
 * Tests UTF-8 and UTF-16 conversion from several sides. A table of short strings runs through the
 * string functions together, so their answers for one input can be compared. The decoder is then
 * checked against a separate one that computes the value first and judges it afterwards, and
 * encoding is checked by decoding its result for all runes and a few values outside the range.
 */
#include "stdlib/unicode/utf8/utf8.h"

#include <gtest/gtest.h>

#include "stdlib/unicode/utf16/utf16.h"

namespace utf8 = zerl::gostd::utf8;
namespace utf16 = zerl::gostd::utf16;
using utf8::Rune;

namespace {

TEST(Utf8, DecodeCountValidateTable) {
  struct Case {
    std::string_view s;
    Rune r;
    int n;
    Rune lastR;
    int lastN;
    // False for empty input and for a prefix that more bytes could complete; input that is already
    // invalid counts as full.
    bool full;
    size_t count;
    bool valid;
  } cases[] = {
      {"", 0xFFFD, 0, 0xFFFD, 0, false, 0, true},
      {"a", 'a', 1, 'a', 1, true, 1, true},
      {"\xc3\xa9x", 0xE9, 2, 'x', 1, true, 2, true},
      {"\xe2\x82\xac", 0x20AC, 3, 0x20AC, 3, true, 1, true},
      {"\xf0\x9f\x98\x80", 0x1F600, 4, 0x1F600, 4, true, 1, true},
      {"\xed\xa0\x80", 0xFFFD, 1, 0xFFFD, 1, true, 3, false},      // surrogate
      {"\xc0\x80", 0xFFFD, 1, 0xFFFD, 1, true, 2, false},          // overlong
      {"\xf4\x90\x80\x80", 0xFFFD, 1, 0xFFFD, 1, true, 4, false},  // past MaxRune
      {"\xe2\x82", 0xFFFD, 1, 0xFFFD, 1, false, 2, false},         // truncated
      {"\xf0\x9f\x98", 0xFFFD, 1, 0xFFFD, 1, false, 3, false},
      {"\xf0\x9f", 0xFFFD, 1, 0xFFFD, 1, false, 2, false},
      {"\x80\x80", 0xFFFD, 1, 0xFFFD, 1, true, 2, false},
      {"ab\xe2\x82\xac", 'a', 1, 0x20AC, 3, true, 3, true},
      {"a\xf0\x9f\x98\x80\x80", 'a', 1, 0xFFFD, 1, true, 3, false},
      {"\xff", 0xFFFD, 1, 0xFFFD, 1, true, 1, false},
      {"x\xe2\x82", 'x', 1, 0xFFFD, 1, true, 3, false},
      {"0123456789abcdef\xe2\x82\xac", '0', 1, 0x20AC, 3, true, 17, true},
      {"0123456789abcdef\xe2\x82", '0', 1, 0xFFFD, 1, true, 18, false},
  };
  for (const Case& c : cases) {
    utf8::Decoded d = utf8::DecodeRuneInString(c.s);
    utf8::Decoded l = utf8::DecodeLastRuneInString(c.s);
    EXPECT_EQ(d.r, c.r) << c.s;
    EXPECT_EQ(d.size, c.n) << c.s;
    EXPECT_EQ(l.r, c.lastR) << c.s;
    EXPECT_EQ(l.size, c.lastN) << c.s;
    EXPECT_EQ(utf8::FullRuneInString(c.s), c.full) << c.s;
    EXPECT_EQ(utf8::RuneCountInString(c.s), c.count) << c.s;
    EXPECT_EQ(utf8::ValidString(c.s), c.valid) << c.s;
  }
}

// Decoding every 1- to 3-byte prefix (padded with a continuation byte) agrees with a
// decoder written from the definition: minimal length, no surrogates, at most U+10FFFF.
TEST(Utf8, DecodeAgreesWithDefinitionExhaustively) {
  auto reference = [](const unsigned char* p, size_t n) -> utf8::Decoded {
    // The length follows from the leading one bits alone, so C0 or F5 pass here and are rejected
    // by the value check at the end.
    int len = p[0] < 0x80 ? 1 : (p[0] >> 5) == 6 ? 2 : (p[0] >> 4) == 14 ? 3 : (p[0] >> 3) == 30 ? 4 : 0;
    if (len == 0 || n < static_cast<size_t>(len)) return {0xFFFD, n == 0 ? 0 : 1};
    if (len == 1) return {p[0], 1};
    // Keeps the payload bits of the lead byte: 0x1F, 0x0F and 0x07 for lengths 2, 3 and 4.
    Rune v = p[0] & (0x7F >> len);
    for (int i = 1; i < len; i++) {
      if ((p[i] & 0xC0) != 0x80) return {0xFFFD, 1};
      v = v << 6 | (p[i] & 0x3F);
    }
    // Indexed by length: the smallest value that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, and so is overlong.
    static const Rune minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < minimum[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return {0xFFFD, 1};
    return {v, len};
  };
  // Runs through all 2^24 values of the first three bytes. The fourth stays 0x80, so four-byte
  // forms are tried with that last byte only.
  for (uint32_t x = 0; x < (1u << 24); x++) {
    unsigned char b[4] = {static_cast<unsigned char>(x >> 16), static_cast<unsigned char>(x >> 8),
                          static_cast<unsigned char>(x), 0x80};
    std::string_view s(reinterpret_cast<const char*>(b), 4);
    utf8::Decoded got = utf8::DecodeRune(s), want = reference(b, 4);
    // A plain comparison keeps the loop cheap, and FAIL leaves the test at the first mismatch.
    if (got.r != want.r || got.size != want.size) {
      FAIL() << std::hex << x << " got " << got.r << "/" << got.size << " want " << want.r << "/" << want.size;
    }
  }
}

TEST(Utf8, EncodeRoundTrip) {
  for (Rune r = -1; r <= 0x110001; r++) {
    char buf[4];
    int n = utf8::EncodeRune(buf, r);
    utf8::Decoded d = utf8::DecodeRune(std::string_view(buf, n));
    Rune want = utf8::ValidRune(r) ? r : utf8::RuneError;
    ASSERT_EQ(d.r, want) << r;
    // Holds for invalid runes as well: the replacement is itself a valid three-byte sequence, so
    // it decodes with width 3, not with the error width 1.
    ASSERT_EQ(d.size, n) << r;
    ASSERT_EQ(utf8::RuneLen(r), utf8::ValidRune(r) ? n : -1) << r;
  }
  std::string s = "x";
  utf8::AppendRune(s, 0x20AC);
  // A negative rune is appended as U+FFFD, the bytes EF BF BD.
  utf8::AppendRune(s, -5);
  EXPECT_EQ(s, "x\xe2\x82\xac\xef\xbf\xbd");
}

TEST(Utf16, EncodeDecode) {
  // The surrogate, the negative value and the one past the maximum each become a single 65533,
  // while 0xFFFF still fits in one unit.
  EXPECT_EQ(utf16::Encode({'a', 0x10000, 0x10FFFF, 0xD800, -1, 0x110000, 0xFFFF}),
            (std::vector<uint16_t>{97, 55296, 56320, 56319, 57343, 65533, 65533, 65533, 65535}));
  // Covers a low half without a high one, a high half before 'b', which must survive, and a high
  // half at the very end.
  EXPECT_EQ(utf16::Decode({'a', 0xD800, 0xDC00, 0xDC00, 0xD800, 'b', 0xDBFF, 0xDFFF, 0xD800}),
            (std::vector<Rune>{97, 65536, 65533, 65533, 98, 1114111, 65533}));
  utf16::Pair p = utf16::EncodeRune(0x1F600);
  EXPECT_EQ(p.r1, 0xD83D);
  EXPECT_EQ(p.r2, 0xDE00);
  EXPECT_EQ(utf16::EncodeRune('a').r1, 0xFFFD);
  EXPECT_EQ(utf16::DecodeRune(0xD83D, 0xDE00), 0x1F600);
  // The same two halves in the wrong order are not a pair.
  EXPECT_EQ(utf16::DecodeRune(0xDE00, 0xD83D), 0xFFFD);
  EXPECT_TRUE(utf16::IsSurrogate(0xDFFF));
  EXPECT_FALSE(utf16::IsSurrogate(0xE000));
}

}  // namespace
