/*
 * Checks name lookup, single decode and encode steps, whole-text conversion, input cut into
 * pieces, the toolkit helpers and, last, a round trip of code points through the registered sets.
 * Most tests are tables: bytes are written as hex, turned into a string by Hex, run through a
 * codec made for that row, and compared as code points, text or hex again. A new codec per row
 * matters because UTF-16 remembers its byte order or mark between calls. Several expected numbers
 * are totals over the registry, so adding a set or an alias means updating them.
 */
#include "charset/charset.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "charset/test_util.h"
#include "charset/toolkit.h"
#include "zk/errtext.h"

namespace zerl::charset {
namespace {

using testing::Hex;
using testing::ToHex;
using testing::Utf8;

// Short forms for the case tables. StateOnly has none because no row expects it.
constexpr auto S = Status::Success;
constexpr auto I = Status::InvalidChar;
constexpr auto N = Status::NoRoom;

// Makes a new decoder on each call, so a stateful set starts without a byte order. A test about
// kept state must hold on to one value instead of calling this again.
Decoder Dec(std::string_view name) {
  auto d = NewDecoder(name);
  EXPECT_TRUE(d) << name;
  return *d;
}

Encoder Enc(std::string_view name) {
  auto e = NewEncoder(name);
  EXPECT_TRUE(e) << name;
  return *e;
}

// Some literals are split after a hex escape because the escape would swallow a following hex
// digit: the 8 after \x93 or the B after \xB0. Rows with an empty set name expect the lookup to
// fail, as cp1252 does although windows-1252 exists.
TEST(Registry, NamesResolveByTheirSimplifiedForm) {
  struct Case {
    const char* name;
    const char* set;  // "" = none
  } cases[] = {
      {"UTF-8", "UTF-8"}, {"utf-8", "UTF-8"}, {"UTF8", "UTF-8"}, {"utf_8", "UTF-8"}, {"Utf 8", "UTF-8"},
      {"UTF\xE2\x80\x93" "8", "UTF-8"},  // an en dash is dropped like a hyphen
      {"\xFFutf8", "UTF-8"},              // so is a byte that is not UTF-8
      {"UTF\xC3\xA9" "8", ""},            // a letter outside ASCII is kept and matches nothing
      {"\xC4\xB0" "BM037", "IBM037"},     // U+0130 lowers to "i"
      {"GB-18030", "GB18030"}, {"csShiftJIS", "Shift_JIS"}, {"sjis", "Shift_JIS"},
      {"latin2", "ISO-8859-2"}, {"ISO_8859-2:1987", "ISO-8859-2"}, {"csisolatin2", "ISO-8859-2"},
      {"ISO_8859-1:1987", "ISO-8859-1"}, {"ISO Latin 1", "ISO-8859-1"}, {"ANSI_X3.4-1968", "US-ASCII"},
      {"cseucpkdfmtjapanese", "EUC-JP"}, {"csBig5", "Big5"}, {"macintosh", "macos-0_2-10.2"},
      {"ebcdic-se-278+euro", "ibm-1143_P100-1997"}, {"273", "ibm-273_P100-1995"},
      {"", ""}, {"-", ""}, {"no-such-set", ""}, {"cp1252", ""},
  };
  for (const auto& c : cases) {
    auto cs = GetCharset(c.name);
    EXPECT_EQ(cs ? cs->Name : "", c.set) << c.name;
    // The first character of the expected name is nonzero exactly when a set is expected, so this
    // holds NewDecoder to the same answer as GetCharset.
    EXPECT_EQ(NewDecoder(c.name).has_value(), *c.set != 0) << c.name;
  }
  // The underscore, hyphen and colon go, and the digits of the year join those of the set number.
  EXPECT_EQ(SimplifyName("ISO_8859-1:1987"), "iso885911987");
  EXPECT_EQ(SimplifyName("\u212A\u00C9\u0661-x"), "k\u00E9\u0661x");  // KELVIN SIGN, É, an Arabic-Indic digit
}

TEST(Registry, EveryNameAndAliasFindsItsSet) {
  auto names = CharsetNames();
  // Pinned, so a set that is lost or added by accident shows up here.
  EXPECT_EQ(names.size(), 134u);
  std::map<std::string, std::string> keys;
  for (const auto& n : names) {
    auto cs = GetCharset(n);
    ASSERT_TRUE(cs) << n;
    EXPECT_EQ(cs->Name, n);
    std::vector<std::string> all = cs->Aliases;
    all.push_back(n);
    for (const auto& a : all) {
      auto found = GetCharset(a);
      EXPECT_TRUE(found && found->Name == n) << a << " should find " << n;
      // emplace leaves an existing entry alone, so it->second is the set that claimed the key
      // first. Two spellings within one set may share a key, as UTF-8 and utf_8 would; a key
      // claimed by two sets fails, since the later registration would hide the earlier.
      auto [it, fresh] = keys.emplace(SimplifyName(a), n);
      EXPECT_EQ(it->second, n) << "key " << it->first << " shared";
    }
  }
  // Counts distinct keys, not aliases: spellings that simplify to the same key count once.
  EXPECT_EQ(keys.size(), 553u);
}

// One decode step: in is hex, and size is the number of bytes the step must consume. rune is not
// compared when the status is N.
struct DecodeCase {
  const char* set;
  const char* in;
  char32_t rune;
  size_t size;
  Status status;
};

// Bad input consumes as little as possible so that the bytes after it are read again: one byte in
// the byte-based sets, one 2-byte unit in UTF-16. Four-byte GB18030 counts on from 90 30 81 30 =
// U+10000: E3 32 9A 35 lies 83 * 12600 + 2 * 1260 + 25 * 10 + 5 = 1048575 further, which is
// U+10FFFF, and the next code, ending in 36, is invalid. UTF-16BE reports DE 00 alone as cut short
// and rejects it only once two more bytes are there.
TEST(Codec, DecodeSteps) {
  const DecodeCase cases[] = {
      {"GB18030", "81 30 81 30", 0x80, 4, S}, {"GB18030", "81 35 F4 37", 0xE7C7, 4, S},
      {"GB18030", "84 31 82 36", 0xFE10, 4, S}, {"GB18030", "84 31 A4 37", 0xFFFD, 4, S},
      {"GB18030", "84 31 A4 39", 0xFFFF, 4, S}, {"GB18030", "90 30 81 30", 0x10000, 4, S},
      {"GB18030", "E3 32 9A 35", 0x10FFFF, 4, S}, {"GB18030", "FE 51", 0x20087, 2, S},
      {"GB18030", "A6 D9", 0xFE10, 2, S}, {"GB18030", "C4 E3", 0x4F60, 2, S},
      {"GB18030", "81 3A 81 30", 0xFFFD, 1, I}, {"GB18030", "80 40", 0xFFFD, 1, I},
      {"GB18030", "FF 40", 0xFFFD, 1, I}, {"GB18030", "81 7F", 0xFFFD, 1, I},
      {"GB18030", "E3 32 9A 36", 0xFFFD, 1, I}, {"GB18030", "84 31 A5 30", 0xFFFD, 1, I},
      {"GB18030", "81 30 81 41", 0xFFFD, 1, I}, {"GB18030", "81 30 41", 0xFFFD, 1, I},
      {"GB18030", "81 30", 0, 0, N}, {"GB18030", "81 30 81", 0, 0, N}, {"GB18030", "B0", 0, 0, N},
      {"GB18030", "", 0, 0, N},
      {"GBK", "FE 51", 0x20087, 2, S}, {"GBK", "A1 A1", 0x3000, 2, S}, {"GBK", "81 30", 0xFFFD, 1, I},
      {"GBK", "81", 0, 0, N},
      {"Big5", "A4 40", 0x4E00, 2, S}, {"Big5", "F9 D5", 0x9F98, 2, S}, {"Big5", "80 40", 0xFFFD, 1, I},
      {"Big5", "A1 C3", 0xFFFD, 1, I}, {"Big5", "A4", 0, 0, N},
      {"EUC-JP", "B0 EC", 0x4E00, 2, S}, {"EUC-JP", "8E A1", 0xFF61, 2, S}, {"EUC-JP", "8F A2 AF", 0x02D8, 3, S},
      {"EUC-JP", "5C", 0xA5, 1, S}, {"EUC-JP", "7E", 0x203E, 1, S}, {"EUC-JP", "00", 0, 1, S},
      {"EUC-JP", "A1", 0, 0, N}, {"EUC-JP", "8F A2", 0, 0, N}, {"EUC-JP", "A1 41", 0xFFFD, 1, I},
      {"EUC-JP", "8F 41", 0xFFFD, 1, I}, {"EUC-JP", "80", 0xFFFD, 1, I},
      {"Shift_JIS", "81 40", 0x3000, 2, S}, {"Shift_JIS", "88 EA", 0x4E00, 2, S}, {"Shift_JIS", "EA A4", 0x7199, 2, S},
      {"Shift_JIS", "81 5F", 0x5C, 2, S}, {"Shift_JIS", "A1", 0xFF61, 1, S}, {"Shift_JIS", "8E A1", 0x6CBB, 2, S},
      {"Shift_JIS", "5C", 0xA5, 1, S}, {"Shift_JIS", "80", 0xFFFD, 1, I}, {"Shift_JIS", "A0", 0xFFFD, 1, I},
      {"Shift_JIS", "81", 0, 0, N},
      {"UTF-8", "E4 BD", 0, 0, N}, {"UTF-8", "E4 41", 0xFFFD, 1, I}, {"UTF-8", "EF BF BD", 0xFFFD, 3, S},
      {"UTF-8", "C0 80", 0xFFFD, 1, I}, {"UTF-8", "ED A0 80", 0xFFFD, 1, I}, {"UTF-8", "F4 90", 0xFFFD, 1, I},
      {"UTF-8", "F0 9F 98", 0, 0, N}, {"UTF-8", "F0 9F 98 80", 0x1F600, 4, S},
      {"UTF-16BE", "D8 3D DE 00", 0x1F600, 4, S}, {"UTF-16LE", "3D D8 00 DE", 0x1F600, 4, S},
      {"UTF-16BE", "DE 00", 0, 0, N}, {"UTF-16BE", "DE 00 00 41", 0xFFFD, 2, I},
      {"UTF-16BE", "D8 3D 00 41", 0xFFFD, 2, I}, {"UTF-16BE", "00", 0, 0, N},
      {"windows-1252", "80", 0x20AC, 1, S}, {"windows-1252", "81", 0xFFFD, 1, I},
      {"IBM037", "25", 0x0A, 1, S}, {"IBM037", "15", 0x85, 1, S}, {"ebcdic-xml-us", "15", 0x0A, 1, S},
      {"ibm-857_P100-1995", "1A", 0x1C, 1, S}, {"KOI8-R", "C1", 0x0430, 1, S},
      {"US-ASCII", "80", 0xFFFD, 1, I}, {"ISO-8859-1", "E9", 0xE9, 1, S}, {"ISO-8859-1", "", 0, 0, N},
  };
  for (const auto& c : cases) {
    Decoded d = Dec(c.set).Decode(Hex(c.in));
    EXPECT_EQ(d.status, c.status) << c.set << " " << c.in;
    // The size tells a decoded NUL from missing input: EUC-JP 00 gives rune 0 with size 1, while
    // an empty input has size 0.
    EXPECT_EQ(d.size, c.size) << c.set << " " << c.in;
    if (c.status != N) {
      EXPECT_EQ(d.rune, c.rune) << c.set << " " << c.in;
    }
  }
}

// One encode step: room is how many bytes the encoder is offered, and out is the hex it must
// write, empty when nothing fits.
struct EncodeCase {
  const char* set;
  char32_t rune;
  size_t room;
  const char* out;
  Status status;
};

// The substitute for an unmapped character depends on the set: 1A in GB18030 and GBK, 6F in
// IBM037, which is its question mark, and 3F in the other tables here. The UTF encoders write
// U+FFFD instead and still report Success. Rows with a small room check that a character is
// written whole or not at all: U+0080 needs four bytes in GB18030, so three give NoRoom.
TEST(Codec, EncodeSteps) {
  const EncodeCase cases[] = {
      {"GB18030", 0x3000, 8, "A1 A1", S}, {"GB18030", 0x20AC, 8, "A2 E3", S}, {"GB18030", 0x1E3F, 8, "A8 BC", S},
      {"GB18030", 0xE7C7, 8, "81 35 F4 37", S}, {"GB18030", 0xA5, 8, "81 30 84 36", S},
      {"GB18030", 0x20087, 8, "FE 51", S}, {"GB18030", 0xE816, 8, "FE 51", S}, {"GB18030", 0xE78D, 8, "A6 D9", S},
      {"GB18030", 0xFE10, 8, "A6 D9", S}, {"GB18030", 0x10000, 8, "90 30 81 30", S},
      {"GB18030", 0x10FFFF, 8, "E3 32 9A 35", S}, {"GB18030", 0xFFFD, 8, "84 31 A4 37", S},
      {"GB18030", 0x80, 3, "", N}, {"GB18030", 0x80, 2, "", N}, {"GB18030", 0x3000, 1, "", N},
      {"GB18030", 0x41, 0, "", N}, {"GB18030", 0x110000, 8, "1A", I}, {"GB18030", 0xD800, 8, "1A", I},
      {"GBK", 0x10000, 8, "1A", I}, {"GBK", 0x80, 8, "1A", I}, {"GBK", 0x20087, 8, "FE 51", S},
      {"Big5", 0x4E00, 8, "A4 40", S}, {"Big5", 0x20AC, 8, "3F", I},
      {"EUC-JP", 0x5C, 8, "A1 C0", S}, {"EUC-JP", 0x7E, 8, "8F A2 B7", S}, {"EUC-JP", 0xA5, 8, "5C", S},
      {"EUC-JP", 0xFF61, 8, "8E A1", S}, {"EUC-JP", 0x4E00, 8, "B0 EC", S}, {"EUC-JP", 0xAC00, 8, "3F", I},
      {"EUC-JP", 0x7E, 2, "", N}, {"EUC-JP", 0xAC00, 0, "", N},
      {"Shift_JIS", 0x3000, 8, "81 40", S}, {"Shift_JIS", 0x7E, 8, "3F", I}, {"Shift_JIS", 0xA5, 8, "5C", S},
      {"Shift_JIS", 0xFF61, 8, "A1", S}, {"Shift_JIS", 0x3000, 1, "", N},
      {"windows-1252", 0x20AC, 8, "80", S}, {"windows-1252", 0x4E00, 8, "3F", I},
      {"IBM037", 0x41, 8, "C1", S}, {"IBM037", 0x4E00, 8, "6F", I}, {"ebcdic-xml-us", 0x0A, 8, "25", S},
      {"ibm-1051_P100-1995", 0x2D, 8, "2D", S}, {"ibm-1051_P100-1995", 0xA3, 8, "BB", S},
      {"ibm-857_P100-1995", 0x1A, 8, "7F", S}, {"ibm-838_P100-1995", 0x0E48, 8, "ED", S},
      {"US-ASCII", 0xE9, 8, "3F", I}, {"ISO-8859-1", 0x100, 8, "3F", I}, {"ISO-8859-1", 0xE9, 0, "", N},
      {"UTF-8", 0xD800, 8, "EF BF BD", S}, {"UTF-8", 0x4E00, 2, "", N}, {"UTF-8", 0x1F600, 4, "F0 9F 98 80", S},
      {"UTF-16BE", 0x1F600, 8, "D8 3D DE 00", S}, {"UTF-16LE", 0x1F600, 8, "3D D8 00 DE", S},
      {"UTF-16BE", 0x110000, 8, "FF FD FF FD", S}, {"UTF-16LE", 0x41, 8, "41 00", S},
      {"UTF-16BE", 0x10000, 3, "", N},
  };
  for (const auto& c : cases) {
    uint8_t room[8] = {};
    // The span covers only the first c.room bytes of the array, so the encoder sees the shortage
    // the row asks for.
    Encoded e = Enc(c.set).Encode(std::span<uint8_t>(room, c.room), c.rune);
    EXPECT_EQ(e.status, c.status) << c.set << " U+" << std::hex << uint32_t(c.rune);
    EXPECT_EQ(ToHex(std::string(reinterpret_cast<char*>(room), e.size)), c.out)
        << c.set << " U+" << std::hex << uint32_t(c.rune);
  }
}

// A character cut short at the end becomes one U+FFFD however many bytes it has, while invalid
// bytes are replaced one by one: 78 E4 BD ends in one, ED A0 80 gives three. UTF-16 without a mark
// is read as big-endian, so 41 00 becomes U+4100.
TEST(Convert, WholeTexts) {
  struct Case {
    const char* set;
    std::string in;
    std::string out;
  } decodes[] = {
      {"GB18030", Hex("C4 E3 BA C3"), "\u4F60\u597D"},
      {"GB18030", Hex("41 B0"), "A\uFFFD"},
      {"GB18030", Hex("81 30 41"), "\uFFFD" "0A"},  // the bad third byte ends the sequence; nothing is lost
      {"GB18030", Hex("81 30 81"), "\uFFFD"},
      {"GB18030", Hex("81 30 81 30 81"), "\u0080\uFFFD"},
      {"UTF-8", Hex("78 E4 BD"), "x\uFFFD"},
      {"UTF-8", Hex("E4 41"), "\uFFFDA"},
      {"UTF-8", Hex("C0 80"), "\uFFFD\uFFFD"},
      {"UTF-8", Hex("ED A0 80"), "\uFFFD\uFFFD\uFFFD"},
      {"UTF-8", Hex("F4 90"), "\uFFFD\uFFFD"},
      {"UTF-16", Hex("FE FF 00 41"), "A"},
      {"UTF-16", Hex("FF FE 41 00"), "A"},
      {"UTF-16", Hex("00 41"), "A"},
      {"UTF-16", Hex("41 00"), "\u4100"},
      {"UTF-16", Hex("00 41 00"), "A\uFFFD"},
      {"UTF-16BE", Hex("DE 00 00 41"), "\uFFFDA"},
      {"EUC-JP", Hex("A1 41 8F A2"), "\uFFFDA\uFFFD"},
      {"Shift_JIS", Hex("82 A0 5C 7E"), "\u3042\u00A5\u203E"},
      {"US-ASCII", "", ""},
  };
  for (const auto& c : decodes) {
    EXPECT_EQ(Dec(c.set).ConvertString(c.in), c.out) << c.set << " " << ToHex(c.in);
    // Translate with eof set must match ConvertString. It gets a decoder of its own, since the
    // first one may already have taken its byte order from the text.
    EXPECT_EQ(Dec(c.set).Translate(c.in, true).out, c.out) << c.set << " " << ToHex(c.in);
  }
  // Here in is UTF-8 and out is hex. UTF-16 puts its mark before the first character, so an empty
  // text stays empty.
  struct EncCase {
    const char* set;
    std::string in;
    const char* out;
  } encodes[] = {
      {"GB18030", "\xFF", "84 31 A4 37"},
      {"GB18030", "A\xE4\xBD", "41 84 31 A4 37 84 31 A4 37"},  // each byte of a cut character counts
      {"GB18030", "\u4F60\U00020087", "C4 E3 FE 51"},
      {"GBK", "\U00010000x", "1A 78"},
      {"UTF-16", "A", "FE FF 00 41"},
      {"UTF-16", "\U0001F600", "FE FF D8 3D DE 00"},
      {"UTF-16", "", ""},
      {"UTF-16LE", "A", "41 00"},
      {"IBM037", "A?\u4E00", "C1 6F 6F"},
      {"Shift_JIS", "\\~", "81 5F 3F"},
      {"EUC-JP", "", ""},
  };
  for (const auto& c : encodes) EXPECT_EQ(ToHex(Enc(c.set).ConvertString(c.in)), c.out) << c.set << " " << c.in;
}

TEST(Convert, Utf16StateStaysWithTheValue) {
  Decoder d = Dec("UTF-16");
  EXPECT_EQ(d.ConvertString(Hex("FF FE 41 00")), "A");
  EXPECT_EQ(d.ConvertString(Hex("FF FE 41 00")), "\uFEFFA");  // order kept; the mark is data now
  Encoder e = Enc("UTF-16");
  EXPECT_EQ(ToHex(e.ConvertString("A")), "FE FF 00 41");
  // The mark is written once per encoder value, so the second text follows without one.
  EXPECT_EQ(ToHex(e.ConvertString("A")), "00 41");
  Decoder copy = Dec("UTF-16");
  Decoder same = copy;
  EXPECT_EQ(copy.ConvertString(Hex("FF FE")), "");
  // Without the mark seen by copy, 41 00 would be read as big-endian U+4100.
  EXPECT_EQ(same.ConvertString(Hex("41 00")), "A");  // copies share one state
}

TEST(Convert, TranslateStopsBeforeACutCharacter) {
  Decoder d = Dec("GB18030");
  // C4 is only the first half of a two-byte character, so it stays unconsumed. The caller passes
  // it again with the next byte, as the call after these checks does with C4 E3.
  Translated t = d.Translate(Hex("41 C4"), false);
  EXPECT_EQ(t.consumed, 1u);
  EXPECT_EQ(t.out, "A");
  EXPECT_EQ(d.Translate(Hex("C4 E3"), false).out, "\u4F60");
  t = d.Translate(Hex("41 81 30 81"), false);
  EXPECT_EQ(t.consumed, 1u);
  // The same bytes with eof set: the three left over are now consumed together and give one
  // U+FFFD.
  t = d.Translate(Hex("41 81 30 81"), true);
  EXPECT_EQ(t.consumed, 4u);
  EXPECT_EQ(t.out, "A\uFFFD");
  // Streaming a text in pieces of every length gives the whole-text result.
  std::string text = Hex("41 C4 E3 81 30 81 30 FE 51 90 30 81 30 80 42 81 30 41");
  // Safe to compare with the later calls on the same decoder, because GB18030 keeps no state
  // between them.
  std::string whole = d.ConvertString(text);
  // Lengths 1 to 5 put a cut at every position inside a four-byte character.
  for (size_t piece = 1; piece <= 5; piece++) {
    std::string out, pending;
    for (size_t i = 0; i < text.size(); i += piece) {
      pending += text.substr(i, piece);
      Translated r = d.Translate(pending, false);
      out += r.out;
      // What was not consumed stays at the front and is joined by the next piece.
      pending.erase(0, r.consumed);
    }
    out += d.Translate(pending, true).out;
    EXPECT_EQ(out, whole) << "pieces of " << piece;
  }
}

// An empty set name gives the same result as gb-18030, so that set is the default.
TEST(Toolkit, Conversions) {
  std::string gb = Hex("C4 E3 BA C3");
  std::vector<uint8_t> bytes(gb.begin(), gb.end());
  EXPECT_EQ(ConvertToUTF8(bytes, ""), "\u4F60\u597D");
  EXPECT_EQ(ConvertStringToUTF8(gb, ""), "\u4F60\u597D");
  EXPECT_EQ(ConvertStringToUTF8(gb, "gb-18030"), "\u4F60\u597D");
  std::vector<uint8_t> cut{'A', 0xB0};
  EXPECT_EQ(ConvertToUTF8(cut, ""), "A\uFFFD");
  std::vector<uint8_t> utf8cut{'x', 0xE4, 0xBD};
  EXPECT_EQ(ConvertToUTF8(utf8cut, "UTF-8"), "x\uFFFD");
  EXPECT_EQ(ConvertToGB18030("\u4F60\u597D"), gb);
  EXPECT_EQ(ConvertToGB18030Bytes("\xFF"), (std::vector<uint8_t>{0x84, 0x31, 0xA4, 0x37}));
  // An unknown set is reported through the returned string itself, which IsErrorString recognises.
  // rfind with position 0 succeeds only if the message starts with the prefix.
  for (std::string r : {ConvertToUTF8(bytes, "klingon"), ConvertStringToUTF8(gb, "klingon")}) {
    EXPECT_TRUE(zk::IsErrorString(r)) << r;
    EXPECT_EQ(zk::GetErrorString(r).rfind("encoding failed: ", 0), 0u) << r;
  }
}

// Sets whose encoder maps some code points one way only: {set: code points}.
const std::map<std::string, std::set<char32_t>>& OneWayEncodings() {
  static const std::map<std::string, std::set<char32_t>> m = [] {
    // These 24 private-use code points share their two bytes with another code point, and decoding
    // gives the other one: U+E816 encodes to FE 51, which decodes to U+20087.
    std::set<char32_t> pua{0xE78D, 0xE78E, 0xE78F, 0xE790, 0xE791, 0xE792, 0xE793, 0xE794, 0xE795, 0xE796, 0xE816, 0xE817,
                           0xE818, 0xE831, 0xE83B, 0xE855, 0xE81E, 0xE826, 0xE82B, 0xE82C, 0xE832, 0xE843, 0xE854, 0xE864};
    return std::map<std::string, std::set<char32_t>>{{"GB18030", pua}, {"GBK", pua}};
  }();
  return m;
}

// Encodes every code point alone and decodes what came out: every mapped character comes back,
// and the number of mapped characters is the set's size.
TEST(RoundTrip, EveryMappedCharacter) {
  // Sets missing from this map need only map something. 0x110000 - 0x800 is every code point but
  // the surrogates. The 128 added to Big5 and GBK is ASCII, and the 24 in GBK is the one-way list
  // above, as those characters count as mapped.
  std::map<std::string, size_t> want = {
      {"EUC-JP", 13137}, {"Shift_JIS", 7070}, {"Big5", 13703 + 128}, {"GBK", 23934 + 6 + 24 + 128},
      {"GB18030", 0x110000 - 0x800}, {"UTF-8", 0x110000 - 0x800}, {"US-ASCII", 128}, {"ISO-8859-1", 256},
      {"windows-1252", 251}, {"ISO-8859-6", 256 - 45}, {"ibm-838_P100-1995", 256 - 5},
  };
  for (const auto& name : CharsetNames()) {
    Encoder e = Enc(name);
    const auto& oneWay = OneWayEncodings().count(name) ? OneWayEncodings().at(name) : std::set<char32_t>{};
    if (name == "UTF-16") continue;  // UTF-16BE with a mark, tested apart
    // GBK needs the full range as well, since it maps U+20087. A set with another kind of name is
    // tried only up to U+FFFF, so one that maps higher characters has to be added to this
    // condition.
    char32_t limit = name.starts_with("UTF") || name.starts_with("GB") ? 0x110000 : 0x10000;
    size_t mapped = 0;
    std::string text;  // every character that maps both ways, as one text
    for (char32_t c = 0; c < limit; c++) {
      // Surrogates are no characters, yet the UTF-8 encoder answers them with U+FFFD and Success,
      // so they would be counted and then fail to come back.
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      uint8_t room[8];
      Encoded r = e.Encode(room, c);
      if (r.status != Status::Success) continue;
      mapped++;
      Decoded d = Dec(name).Decode(std::span<const uint8_t>(room, r.size));
      // Already counted as mapped, but left out of the text, which must survive both ways. The
      // check fails if a listed code point starts to come back as itself.
      if (oneWay.count(c)) {
        EXPECT_NE(d.rune, c) << name;
        continue;
      }
      ASSERT_TRUE(d.status == Status::Success && d.rune == c && d.size == r.size)
          << name << " U+" << std::hex << uint32_t(c) << " -> " << ToHex(std::string((char*)room, r.size));
      text += Utf8(c);
    }
    // Neighbouring characters must not run together, which the single steps cannot show. Comparing
    // inside EXPECT_TRUE keeps a failure from printing the whole text, which can be megabytes
    // long.
    EXPECT_TRUE(Dec(name).ConvertString(e.ConvertString(text)) == text) << name << ": whole-text round trip";
    if (want.count(name)) {
      EXPECT_EQ(mapped, want[name]) << name;
    }
    EXPECT_GT(mapped, 0u) << name;
  }
}

}  // namespace
}  // namespace zerl::charset
