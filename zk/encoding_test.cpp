#include "zk/encoding.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace zerl::zk {
namespace {

Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(Base64, EncodeAndDecodeLikeGo) {
  for (std::string_view s : {"", "A", "AB", "ABC", "ABCD", "\xff\xfe\x00z"}) {
    std::string enc = EncodeToBase64(B(s));
    auto [dec, err] = DecodeFromBase64(enc);
    EXPECT_FALSE(err) << enc;
    EXPECT_EQ(dec, B(s));
  }
  EXPECT_EQ(EncodeToBase64(B("ABCD")), "QUJDRA==");
  EXPECT_EQ(EncodeToBase64(Bytes{0xfb, 0xff}), "+/8=");

  // Results of Go's StdEncoding.DecodeString.
  struct Case {
    std::string_view in, out;
    int fault;  // -1: no error
  } cases[] = {
      {"QQ==", "A", -1},           {"QU\nJD\r\nRA==", "ABCD", -1},
      {"QQ==\n", "A", -1},         {"QUJDRA=\n=", "ABCD", -1},
      {"QUJDREVG\nR0g=", "ABCDEFGH", -1},
      {"QQ", "", 0},               {"Q", "", 0},
      {"QUJDRA", "ABC", 4},        {"QQ=", "", 3},
      {"QQ==QQ==", "A", 4},        {"QQ==x", "A", 4},
      {"QUJD!A==", "ABC", 4},      {"QUJD=", "ABC", 4},
      {"QUJDR===", "ABC", 5},      {"QUJDREVGR0hJ@", "ABCDEFGHI", 12},
  };
  for (const auto& c : cases) {
    auto [dec, err] = DecodeFromBase64(c.in);
    EXPECT_EQ(dec, B(c.out)) << c.in;
    if (c.fault < 0)
      EXPECT_FALSE(err) << c.in;
    else
      EXPECT_EQ(err.value_or(""), "illegal base64 data at input byte " + std::to_string(c.fault)) << c.in;
  }
}

TEST(Escapes, EncodersAndDecoders) {
  struct Case {
    std::string (*fn)(std::string_view);
    std::string_view in, out;
  } cases[] = {
      {EncodeStringSimple, "abc123", "abc123"},
      {EncodeStringSimple, "A b", "%41%20b"},
      {EncodeStringSimple, "\xc3\xa9", "%C3%A9"},
      {EncodeStringSimple, "%", "%25"},
      {EncodeStringUnderline, "a_b", "a_5Fb"},
      {EncodeStringUnderline, "Az9.", "Az9_2E"},
      {DecodeStringSimple, "%41%4", "%41%4"},
      {DecodeStringSimple, "%4g", "%4g"},
      {DecodeStringSimple, "%e9%C3", "\xe9\xc3"},
      {DecodeStringSimple, "100%", "100%"},
      {DecodeStringSimple, "a%20b", "a b"},
      {DecodeStringUnderline, "_4z", "\x40"},
      {DecodeStringUnderline, "ab_4", "ab_4"},
      {DecodeStringUnderline, "_5F_5F", "__"},
      {DecodeStringUnderline, "x_41y", "xAy"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << c.in;

  struct CustomCase {
    std::string (*fn)(std::string_view, uint8_t);
    std::string_view in;
    uint8_t esc;
    std::string_view out;
  } custom[] = {
      {EncodeStringCustom, "a.b", 0, "a_2Eb"},   {EncodeStringCustom, "a.b", '~', "a~2Eb"},
      {EncodeStringCustomEx, "Ab", 0, "_41b"},   {EncodeStringCustom, "x.x", 'x', "xx2Ex"},
      {DecodeStringCustom, "a~2Eb", '~', "a.b"}, {DecodeStringCustom, "_41b", 0, "Ab"},
      {DecodeStringCustom, "x41", 'x', "A"},     {DecodeStringCustom, "ab~4", '~', "ab~4"},
  };
  for (const auto& c : custom) EXPECT_EQ(c.fn(c.in, c.esc), c.out) << c.in;
}

TEST(Escapes, EveryByteRoundTrips) {
  std::string all;
  for (int i = 0; i < 256; i++) all += char(i);
  all += all;
  EXPECT_EQ(DecodeStringSimple(EncodeStringSimple(all)), all);
  EXPECT_EQ(DecodeStringUnderline(EncodeStringUnderline(all)), all);
  EXPECT_EQ(DecodeStringCustom(EncodeStringCustom(all, '#'), '#'), all);
  EXPECT_EQ(DecodeStringCustom(EncodeStringCustomEx(all, 0), 0), all);
  EXPECT_EQ(DecodeStringCustom(EncodeStringCustomEx(all, 'Q'), 'Q'), all);
}

TEST(Hex, BytesIntsAndGoDecoderErrors) {
  EXPECT_EQ(BytesToHex(Bytes{}), "");
  EXPECT_EQ(BytesToHex(Bytes{0x00, 0xab, 0x7f}), "00AB7F");
  EXPECT_EQ(HexToBytes("aBcD"), (Bytes{0xab, 0xcd}));
  EXPECT_EQ(HexToBytes(""), Bytes{});
  EXPECT_EQ(HexToBytes("0G"), std::nullopt);
  EXPECT_EQ(HexToBytes("abc"), std::nullopt);

  struct IntCase {
    std::string_view in;
    int64_t out;
  } ints[] = {{"ff", 255},          {"0100", 256}, {"", 0},
              {"abc", -1},          {"zz", -1},    {"FFFFFFFFFFFFFFFF", -1},
              {"01FFFFFFFFFFFFFFFF", -1},          {"8000000000000000", INT64_MIN},
              {"017FFFFFFFFFFFFFFF", INT64_MAX}};
  for (const auto& c : ints) EXPECT_EQ(HexToInt(c.in), c.out) << c.in;

  // Go's hex.DecodeString: the bytes decoded before the fault, and its message.
  struct DecCase {
    std::string_view in, out, err;
  } decs[] = {
      {"41aA", "A\xaa", ""},
      {"0G", "", "encoding/hex: invalid byte: U+0047 'G'"},
      {"abc", "\xab", "encoding/hex: odd length hex string"},
      {"ABCD\n", "\xab\xcd", "encoding/hex: invalid byte: U+000A"},
      {"41 2", "A", "encoding/hex: invalid byte: U+0020 ' '"},
      {"4\xe9", "", "encoding/hex: invalid byte: U+00E9 '\xc3\xa9'"},
      {"4\xa0", "", "encoding/hex: invalid byte: U+00A0"},
      {"4\xad", "", "encoding/hex: invalid byte: U+00AD"},
      {"4\x80", "", "encoding/hex: invalid byte: U+0080"},
  };
  for (const auto& c : decs) {
    std::string s(c.in);
    auto err = DecodeHexInPlace(s);
    EXPECT_EQ(s, c.out) << c.in;
    EXPECT_EQ(err.value_or(""), c.err) << c.in;
  }
}

TEST(MD5, KnownDigests) {
  EXPECT_EQ(MD5Encrypt(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(MD5Encrypt("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(RandomByte, CoversEveryValue) {
  std::set<int> seen;
  for (int i = 0; i < 20000; i++) seen.insert(GetRandomByte());
  EXPECT_EQ(seen.size(), 256u);
}

}  // namespace
}  // namespace zerl::zk
