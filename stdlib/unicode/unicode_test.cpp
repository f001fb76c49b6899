/*
 * Checks the predicates, case mappings and named tables, mostly by folding a sweep over all code
 * points into one 64-bit digest and comparing it with a stored constant. A digest shows that
 * something differs but not which rune, so the later tests pin single runes by hand. The digest
 * depends on order, so the sweeps must run upwards and the name lists must stay sorted. Changing
 * Digest or the bounds of a predicate or mapping sweep invalidates the stored constants.
 */
#include "stdlib/unicode/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace u = zerl::gostd::unicode;
using u::Rune;

namespace {

// FNV-1a over every rune from -2 to U+110001 that a predicate accepts, or over every mapped
// value; the expected digests come from Go 1.19's package unicode.
struct Digest {
  uint64_t h = 14695981039346656037ULL;
  // Mixes in the whole 32-bit value in one step, where textbook FNV-1a goes byte by byte, so a
  // standard FNV routine will not reproduce these constants.
  void add(uint32_t v) { h = (h ^ v) * 1099511628211ULL; }
};

TEST(Unicode, PredicatesMatchGoOverAllRunes) {
  struct Case {
    const char* name;
    bool (*f)(Rune);
    uint64_t want;
  } cases[] = {
      {"IsLetter", u::IsLetter, 0xdf611624dccf5fe4ULL},  {"IsDigit", u::IsDigit, 0x44a8f86af92ac9baULL},
      {"IsNumber", u::IsNumber, 0x94db819d463ecec7ULL},  {"IsSpace", u::IsSpace, 0x231591ad12ffe059ULL},
      {"IsUpper", u::IsUpper, 0xaa17336306b258f4ULL},    {"IsLower", u::IsLower, 0x9371f94201fbbd57ULL},
      {"IsTitle", u::IsTitle, 0x87fd939e4214d25fULL},    {"IsPunct", u::IsPunct, 0xcf829f138bc41aeaULL},
      {"IsSymbol", u::IsSymbol, 0xd42ef2ee251655d8ULL},  {"IsMark", u::IsMark, 0xa6e8ff9df30efc4aULL},
      {"IsControl", u::IsControl, 0x47783dcc96f6448eULL}, {"IsGraphic", u::IsGraphic, 0x1eb20a95d4679cb4ULL},
      {"IsPrint", u::IsPrint, 0x13a27d39cfeade2dULL},
  };
  for (const Case& c : cases) {
    Digest d;
    // Starts below zero and ends two past MaxRune, so a predicate that accepts an out-of-range
    // value changes the digest too.
    for (Rune r = -2; r <= 0x110001; r++)
      if (c.f(r)) d.add(static_cast<uint32_t>(r));
    EXPECT_EQ(d.h, c.want) << c.name;
  }
}

// Case::f is a plain function pointer, which cannot hold a member function bound to TurkishCase,
// hence these two wrappers.
Rune turkishUpper(Rune r) { return u::TurkishCase.ToUpper(r); }
Rune turkishLower(Rune r) { return u::TurkishCase.ToLower(r); }

TEST(Unicode, CaseMappingsMatchGoOverAllRunes) {
  struct Case {
    const char* name;
    Rune (*f)(Rune);
    uint64_t want;
  } cases[] = {
      {"ToUpper", u::ToUpper, 0x347e9da3feafbc6dULL},       {"ToLower", u::ToLower, 0x5e9370bfe7906326ULL},
      {"ToTitle", u::ToTitle, 0x7e6540dbb09e1695ULL},       {"SimpleFold", u::SimpleFold, 0xa8f0fdc76f8ea22bULL},
      {"TurkishUpper", turkishUpper, 0xaab1098e3002d406ULL}, {"TurkishLower", turkishLower, 0x5cd0fa20c3fde2deULL},
  };
  for (const Case& c : cases) {
    Digest d;
    // Every result goes in, even when the rune maps to itself, so a mapping that wrongly appears
    // is caught as well as one that is lost.
    for (Rune r = -2; r <= 0x110001; r++) d.add(static_cast<uint32_t>(c.f(r)));
    EXPECT_EQ(d.h, c.want) << c.name;
  }
}

TEST(Unicode, NamedTablesMatchGo) {
  // Every name of each of Go's maps, sorted; digest over name bytes and members.
  auto digest = [](const std::vector<std::string>& names, const u::RangeTable* (*find)(std::string_view)) {
    Digest d;
    for (const std::string& n : names) {
      // The name goes in ahead of its members, which ties each set to its name: two tables swapped
      // between names give another digest.
      for (unsigned char c : n) d.add(c);
      const u::RangeTable* t = find(n);
      // Avoids dereferencing null below. Zero equals none of the expected digests, so a missing
      // name fails the comparison.
      if (!t) return uint64_t(0);
      for (Rune r = 0; r <= u::MaxRune; r++)
        if (u::Is(*t, r)) d.add(static_cast<uint32_t>(r));
    }
    return d.h;
  };
  std::vector<std::string> cats = {"C", "Cc", "Cf", "Co", "Cs", "L", "Ll", "Lm", "Lo", "Lt", "Lu", "M",
                                   "Mc", "Me", "Mn", "N", "Nd", "Nl", "No", "P", "Pc", "Pd", "Pe", "Pf",
                                   "Pi", "Po", "Ps", "S", "Sc", "Sk", "Sm", "So", "Z", "Zl", "Zp", "Zs"};
  EXPECT_EQ(digest(cats, u::Category), 0x928e5979784baa40ULL);
  auto names = [](std::span<const u::NamedTable> m) {
    std::vector<std::string> v;
    for (const u::NamedTable& e : m) v.push_back(e.name);
    return v;
  };
  // Vector equality also checks the order, so the map must list exactly these names, sorted.
  EXPECT_EQ(names(u::Categories()), cats);
  EXPECT_EQ(u::Scripts().size(), 156u);
  // The names come from the map itself, so this also proves that Script finds each entry that
  // Scripts lists.
  EXPECT_EQ(digest(names(u::Scripts()), u::Script), 0x70472ca4c3669247ULL);
  EXPECT_EQ(u::Properties().size(), 35u);
  EXPECT_EQ(digest(names(u::Properties()), u::Property), 0x2ed5a713aeaa108fULL);
  EXPECT_EQ(digest({"L", "Ll", "Lt", "Lu", "M", "Mn"}, u::FoldCategory), 0xe5d6d63a6eb899f1ULL);
  EXPECT_EQ(digest({"Common", "Greek", "Inherited"}, u::FoldScript), 0x286d5615a5837d1cULL);
  EXPECT_EQ(u::Category("Lx"), nullptr);
  // Lookup is case-sensitive: "Latin" is a script, "latin" is not.
  EXPECT_EQ(u::Script("latin"), nullptr);
  EXPECT_EQ(u::Property(""), nullptr);
}

TEST(Unicode, ScriptsAndProperties) {
  struct Case {
    const u::RangeTable* table;
    Rune r;
    bool want;
  } cases[] = {
      {u::Script("Han"), 0x4E2D, true},      {u::Script("Han"), 'a', false},
      {u::Script("Latin"), 'z', true},       {u::Script("Latin"), 0x0391, false},
      {u::Script("Greek"), 0x03A3, true},    {u::Script("Hiragana"), 0x3042, true},
      {u::Script("Adlam"), 0x1E900, true},   {u::Script("Yezidi"), 0x10E80, true},
      {u::Property("White_Space"), 0x3000, true}, {u::Property("Hex_Digit"), 'G', false},
      {u::Property("Dash"), '-', true},      {u::Category("Nd"), 0x0660, true},
      {u::Category("Lu"), 0x10400, true},    {u::Category("Cs"), 0xD800, true},
  };
  for (const Case& c : cases) {
    // The tables were looked up while the array was built; a failed lookup ends the test here,
    // before Is dereferences the pointer.
    ASSERT_NE(c.table, nullptr);
    EXPECT_EQ(u::Is(*c.table, c.r), c.want) << std::hex << c.r;
  }
  // The match is in the second table, so In must go on after a miss in the first.
  EXPECT_TRUE(u::In(0x4E2D, {u::Script("Latin"), u::Script("Han")}));
}

TEST(Unicode, EdgeRunes) {
  // U+00A0 is a space and graphic but not printable; U+0085 is a control and a space.
  EXPECT_TRUE(u::IsSpace(0xA0));
  EXPECT_TRUE(u::IsGraphic(0xA0));
  EXPECT_FALSE(u::IsPrint(0xA0));
  EXPECT_TRUE(u::IsControl(0x85) && u::IsSpace(0x85));
  EXPECT_FALSE(u::IsControl(0x2028));  // only Latin-1 controls
  EXPECT_TRUE(u::IsSpace(0x2028) && u::IsSpace(0x3000) && !u::IsSpace(0x200B));
  // Case orbit of K: K -> k -> KELVIN SIGN -> K.
  EXPECT_EQ(u::SimpleFold('K'), 'k');
  EXPECT_EQ(u::SimpleFold('k'), 0x212A);
  EXPECT_EQ(u::SimpleFold(0x212A), 'K');
  // Values outside the code point range come back unchanged.
  EXPECT_EQ(u::SimpleFold(-1), -1);
  EXPECT_EQ(u::SimpleFold(0x110000), 0x110000);
  EXPECT_EQ(u::ToTitle(0x01C6), 0x01C5);  // dz with caron -> Dz
  // The title case form U+01C5 differs from both the upper case U+01C4 and the lower case U+01C6,
  // so ToUpper must change it.
  EXPECT_EQ(u::ToUpper(0x01C5), 0x01C4);
  EXPECT_EQ(u::ToLower(0x0130), 'i');
  EXPECT_EQ(u::TurkishCase.ToUpper('i'), 0x0130);
  EXPECT_EQ(u::TurkishCase.ToLower('I'), 0x0131);
  // 5 names no case, so the result is U+FFFD even though 'a' is a valid rune.
  EXPECT_EQ(u::To(5, 'a'), u::ReplacementChar);
}

}  // namespace
