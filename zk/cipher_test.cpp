/*
 * Checks the QZTE, QZDEF and QZDEE ciphers against fixed cipher texts and by round trips over
 * generated data. The string functions work on hex text and the data functions on optional byte
 * vectors, and both forms are covered. Scripted byte sources stand in for the random draws where a
 * test must know the prefix. An empty code means a process-wide default, which one test changes
 * and puts back, since other tests count on it being "wambly".
 */
#include "zk/cipher.h"

#include <gtest/gtest.h>

#include <random>

namespace zerl::zk {
namespace {

// The seed fixes the sequence and std::mt19937 gives the same numbers on every platform, so a
// failing run can be repeated.
Bytes RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes b(n);
  for (auto& x : b) x = uint8_t(gen());
  return b;
}

std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Fixed cipher texts, as files and scripts in users' hands hold them.
TEST(Cipher, KnownAnswers) {
  // QZTE adds to each byte the code byte at its place and the place counted from 1, modulo 256.
  // With "wambly", 'a' gives 0x61 + 0x77 + 1 = 0xD9. The row starting 740404 expects those bytes
  // to be decrypted like the rest: 0x74 - 0x77 - 1 = 0xFC.
  struct Case {
    std::string (*fn)(std::string_view, std::string_view);
    // QZDEF puts K prefix bytes first and also adds prefix[J]: 'H' after 11 22 is 0x48 + 0x77 + 1
    // + 0x11 = 0xD1. QZDEE puts R0 R1 before the body and R2 R3 after it, and adds R1: 'd' under
    // "key" is 0x64 + 0x6B + 1 + 0x33 = 0x103, kept as 0x03.
    std::string_view in, code, out;
  } cases[] = {
      {EncryptStringByQZTE, "abc", "", "D9C5D3"},
      {EncryptStringByQZTE, "abc", "wambly", "D9C5D3"},
      {EncryptStringByQZTE, "Hello, world!", "k", "B4D2DADBDF9D92EAE3E7E2DB99"},
      {EncryptStringByQZTE, "h\xc3\xa9llo", "\xe5\xaf\x86\xe7\xa0\x81", "4E74325711F6"},
      {EncryptStringByQZTE, "", "k", ""},
      {DecryptStringByQZTE, "D9C5D3", "", "abc"},
      {DecryptStringByQZTE, "d9c5d3", "wambly", "abc"},
      {DecryptStringByQZTE, "D9C5D", "", ""},
      {DecryptStringByQZTE, "D9C5D3\n", "", ""},
      {DecryptStringByQZTE, "740404D9C5D3", "", "\xfc\xa1\x94\x73\x54\x54"},  // no marker removed
      // QZDEF under the default code (K 2, J 0) with prefix 11 22, and under "&" (K 5, J 3).
      {DecryptStringByQZDEF, "1122D1DDA1EBEAF501DF", "", "Hi there"},
      {DecryptStringByQZDEF, "1122d1dda1ebeaf501df", "wambly", "Hi there"},
      {DecryptStringByQZDEF, "//QZDEF#1122D1DDA1EBEAF501DF", "", "Hi there"},
      {DecryptStringByQZDEF, "7404041122D1DDA1EBEAF501DF", "", "Hi there"},
      {DecryptStringByQZDEF, "0102034005DACDCCDCD0E0", "&", "secret"},
      {DecryptStringByQZDEF, "1122", "", ""},
      {DecryptStringByQZDEF, "", "", ""},
      {DecryptStringByQZDEF, "11", "", "QZERROR:decrypting failed"},
      {DecryptStringByQZDEF, "//QZDEF#", "", "QZERROR:decrypting failed"},
      {DecryptStringByQZDEF, "740404", "", "QZERROR:decrypting failed"},
      {DecryptStringByQZDEF, "01020340", "&", "QZERROR:decrypting failed"},
      {DecryptStringByQZDEF, "1122D1DDA1EBEAF501DF\n", "",
       "QZERROR:decrypting failed: encoding/hex: invalid byte: U+000A"},
      {DecryptStringByQZDEF, "1122D", "", "QZERROR:decrypting failed: encoding/hex: odd length hex string"},
      {DecryptStringByQZDEF, "//QZDEF#//QZDEF#00", "", "QZERROR:decrypting failed: encoding/hex: invalid byte: U+002F '/'"},
      // QZDEE under "key" with R0..R3 = 09 33 AA BB.
      {DecryptStringByQZDEE, "093303FB2303AABB", "key", "data"},
      {DecryptStringByQZDEE, "740404093303fb2303aabb", "key", "data"},
      {DecryptStringByQZDEE, "09330000", "key", ""},
      {DecryptStringByQZDEE, "093300", "key", "QZERROR:decrypting failed"},
      {DecryptStringByQZDEE, "//QZDEF#093303FB2303AABB", "key", "QZERROR:decrypting failed"},
      {DecryptStringByQZDEE, "093303FB2303AABB\n", "key", "QZERROR:decrypting failed"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.in, c.code), c.out) << c.in << " / " << c.code;
}

TEST(Cipher, ParametersFromByteSum) {
  // The rows fit S = byte sum modulo 256, K = S % 5 + 2 and J = S % K. For "key" the sum is 107 +
  // 101 + 121 = 329, so S is 73, K is 5 and J is 3. J stays below K, so it always points into the
  // prefix.
  struct Case {
    std::string_view code;
    int S, K, J;
  } cases[] = {{"\x80\x80", 0, 2, 0}, {"\x04", 4, 6, 4}, {"\x09", 9, 6, 3},  {"&", 38, 5, 3},
               {"\xff", 255, 2, 1},   {"", 140, 2, 0},   {"wambly", 140, 2, 0}, {"key", 73, 5, 3}};
  for (const auto& c : cases) {
    QZDEFParams p = QZDEFParamsFor(c.code);
    EXPECT_EQ(p.S, c.S) << c.code;
    EXPECT_EQ(p.K, c.K) << c.code;
    EXPECT_EQ(p.J, c.J) << c.code;
  }
  EXPECT_EQ(SumBytes(std::nullopt), 0);
  EXPECT_EQ(SumBytes(Bytes{200, 100, 1}), 45);
}

TEST(Cipher, PositionTermWrapsAt256) {
  // With a zero code byte each cipher byte is the low 8 bits of i + 1.
  std::string hex = EncryptStringByQZTE(std::string(300, '\0'), std::string(1, '\0'));
  // An assertion that stops the test, as substr below throws when its start lies past the end.
  ASSERT_EQ(hex.size(), 600u);
  // Two hex digits stand for a byte, so this starts at index 254, where i + 1 = 255; the next
  // terms 256, 257 and 258 are cut to 00, 01 and 02.
  EXPECT_EQ(hex.substr(2 * 254, 8), "FF000102");
  EXPECT_EQ(DecryptStringByQZTE(hex, std::string(1, '\0')), std::string(300, '\0'));
}

TEST(Cipher, KeystreamFollowsTheFormulaAtAnyPosition) {
  // Short and long data, codes whose period is kept as a table and one whose period is too long.
  const std::string codes[] = {"k", "wambly", std::string(300, 'z'), std::string(257, '\x81')};
  // 70000 bytes pass the longest joint period of code and position here, lcm(257, 256) = 65792.
  const Bytes plain = RandomBytes(70000, 7);
  for (const std::string& code : codes) {
    for (size_t n : {size_t(10), plain.size()}) {
      // These positions start in mid-period, next to a wrap and past 32 bits, so a keystream that
      // counts from 0 or in 32 bits shows up.
      for (uint64_t pos : {uint64_t(0), uint64_t(1), uint64_t(255), uint64_t(65535), (uint64_t(1) << 32) + 7}) {
        Bytes out(n);
        QZDEFEncryptBody(plain.data(), out.data(), n, code, 0x5a, pos);
        size_t bad = 0;
        for (size_t i = 0; i < n; i++) {
          const uint64_t at = pos + i;
          bad += out[i] != uint8_t(plain[i] + uint8_t(code[at % code.size()]) + uint8_t(at + 1) + 0x5a);
        }
        EXPECT_EQ(bad, 0u) << code.size() << " " << n << " " << pos;
        QZDEFDecryptBody(out.data(), out.data(), n, code, 0x5a, pos);
        EXPECT_TRUE(std::equal(out.begin(), out.end(), plain.begin()));
      }
    }
  }
}

TEST(Cipher, DataFormsKeepAbsentAndEmptyApart) {
  for (auto enc : {EncryptDataByQZDEE, EncryptDataByQZDEF}) {
    EXPECT_EQ(enc(std::nullopt, ""), std::nullopt);
    EXPECT_EQ(enc(Bytes{}, ""), Bytes{});
  }
  // K is 5 for "&": 4 bytes are too few for a prefix, and exactly 5 are a prefix with an empty
  // body. QZDEE needs its 4 random bytes in the same way.
  const int K = QZDEFParamsFor("&").K;
  EXPECT_EQ(DecryptDataByQZDEF(std::nullopt, "&"), std::nullopt);
  EXPECT_EQ(DecryptDataByQZDEF(Bytes(K - 1), "&"), std::nullopt);
  EXPECT_EQ(DecryptDataByQZDEF(Bytes(K), "&"), Bytes{});
  EXPECT_EQ(DecryptDataByQZDEE(std::nullopt, ""), std::nullopt);
  EXPECT_EQ(DecryptDataByQZDEE(Bytes(3), ""), std::nullopt);
  EXPECT_EQ(DecryptDataByQZDEE(Bytes(4), ""), Bytes{});
}

TEST(Cipher, RoundTripsEveryFormAndCode) {
  const std::string codes[] = {"", "wambly", "k", "\x04", "\x09", "&", "\xff", "\xe5\xaf\x86\xe7\xa0\x81",
                               std::string(300, 'z')};
  uint32_t seed = 1;
  for (const std::string& code : codes) {
    const bool big = &code - codes < 3;  // a few MB for some codes only
    const size_t K = QZDEFParamsFor(code).K;
    for (size_t n : {size_t(1), K - 1, K, size_t(255), size_t(256), size_t(257), size_t(999), size_t(1000),
                     size_t(1001), size_t(3) << 20}) {
      if (n > 5000 && !big) continue;
      const Bytes plain = RandomBytes(n, seed++);
      const std::string text = AsText(plain);
      SCOPED_TRACE(testing::Message() << "code size " << code.size() << ", n " << n);

      auto def = EncryptDataByQZDEF(plain, code);
      ASSERT_EQ(def->size(), n + K);
      EXPECT_EQ(DecryptDataByQZDEF(def, code), plain);
      auto dee = EncryptDataByQZDEE(plain, code);
      ASSERT_EQ(dee->size(), n + 4);
      EXPECT_EQ(DecryptDataByQZDEE(dee, code), plain);

      const std::string tdef = EncryptStringByQZDEF(text, code);
      EXPECT_EQ(tdef.size(), 2 * (n + K));
      EXPECT_EQ(tdef.find_first_not_of("0123456789ABCDEF"), std::string::npos);
      // Leading digits 740404 are taken off as a marker, so this holds for every draw only because
      // encryption redraws a prefix that could read as one.
      EXPECT_EQ(DecryptStringByQZDEF(tdef, code), text);
      EXPECT_EQ(DecryptStringByQZDEF(std::string(kMarkerQZDEF) + tdef, code), text);
      EXPECT_EQ(DecryptStringByQZDEE(EncryptStringByQZDEE(text, code), code), text);
      EXPECT_EQ(DecryptStringByQZTE(EncryptStringByQZTE(text, code), code), text);
    }
  }
  // The empty code and the default code are one code.
  EXPECT_EQ(DecryptStringByQZDEF(EncryptStringByQZDEF("x", ""), "wambly"), "x");
  EXPECT_EQ(DecryptStringByQZDEE(EncryptStringByQZDEE("x", "wambly"), ""), "x");
  EXPECT_EQ(EncryptStringByQZDEF("", "k"), "");
  EXPECT_EQ(EncryptStringByQZDEE("", "k"), "");
}

TEST(Cipher, RandomPrefixDiffers) {
  const std::string a = EncryptStringByQZDEF("same text", "k"), b = EncryptStringByQZDEF("same text", "k");
  // Two encryptions can share their prefix by chance; ten in a row cannot.
  bool differ = a != b;
  for (int i = 0; i < 10 && !differ; i++) differ = EncryptStringByQZDEF("same text", "k") != a;
  EXPECT_TRUE(differ);
}

TEST(Cipher, PrefixThatReadsAsMarkerIsDrawnAgain) {
  // Replays the listed bytes in order; at() throws when more are drawn than the case lists.
  auto script = [](std::vector<uint8_t> v) {
    return [v, i = size_t(0)]() mutable { return v.at(i++); };
  };
  // A prefix is refused when it matches a marker as far as its K bytes reach, and then all K are
  // drawn afresh. With K = 2, 74 04 is refused, as a body byte 04 would complete 74 04 04; with K
  // = 3, 74 04 05 stands.
  struct Case {
    int K;
    std::vector<uint8_t> draws, prefix;
  } cases[] = {
      {2, {0x74, 0x04, 0x74, 0x05}, {0x74, 0x05}},
      {3, {0x74, 0x04, 0x04, 0x74, 0x04, 0x05}, {0x74, 0x04, 0x05}},
      {6, {0x74, 0x04, 0x04, 1, 2, 3, 0x04, 0x04, 0x74, 1, 2, 3}, {0x04, 0x04, 0x74, 1, 2, 3}},
      {2, {'/', '/', '/', 'Q'}, {'/', 'Q'}},
      {5, {'/', '/', 'Q', 'Z', 'D', '/', '/', 'Q', 'Z', 'E'}, {'/', '/', 'Q', 'Z', 'E'}},
  };
  for (const auto& c : cases) EXPECT_EQ(DrawQZDEFPrefix(c.K, script(c.draws)), c.prefix) << c.K;

  // The pair 74 04 is refused and 75 04 taken; 7 and 8 then follow the one-byte body, so index 4
  // holds 8.
  auto dee = EncryptDataByQZDEEWith(Bytes{1}, "k", script({0x74, 0x04, 0x75, 0x04, 7, 8}));
  EXPECT_EQ(dee->at(0), 0x75);
  EXPECT_EQ(dee->at(4), 8);
}

TEST(Cipher, DefaultCodeIsASetting) {
  const std::string under_builtin = EncryptStringByQZDEF("payload", "");
  SetDefaultCipherCode("another code");
  EXPECT_EQ(DefaultCipherCode(), "another code");
  EXPECT_EQ(DecryptStringByQZDEF(EncryptStringByQZDEF("payload", ""), "another code"), "payload");
  EXPECT_EQ(DecryptStringByQZTE(EncryptStringByQZTE("payload", "another code"), ""), "payload");
  EXPECT_NE(DecryptStringByQZDEF(under_builtin, ""), "payload");
  // The empty text restores the built-in code. The checks above are EXPECTs, which go on after a
  // failure, so later tests still find the default they need.
  SetDefaultCipherCode("");
  EXPECT_EQ(DefaultCipherCode(), kBuiltinCipherCode);
  EXPECT_EQ(DecryptStringByQZDEF(under_builtin, ""), "payload");
}

}  // namespace
}  // namespace zerl::zk
