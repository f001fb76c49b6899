/*
 * Checks the string functions against tables of inputs and expected results, one test per family
 * of functions. Most tests loop over rows and stream the inputs into the failure message, so a
 * broken row can be found without a debugger; single calls after a loop cover functions whose
 * signature does not fit the table. Many rows hold bytes that are not UTF-8, multi-byte runes,
 * empty strings and empty separators, where byte-wise and rune-wise functions differ. The tests
 * share no state and can run in any order.
 */
#include "stdlib/strings/strings.h"

#include <gtest/gtest.h>

namespace st = zerl::gostd::strings;
namespace unicode = zerl::gostd::unicode;
using Views = std::vector<std::string_view>;

namespace {

// Expected values come from Go 1.19.

TEST(Strings, Split) {
  // One row serves both functions because they cut at the same places; after keeps the separator
  // on the piece before it. For "aaa" with "aa", the match at 0 leaves "a", so split is {"", "a"}
  // and after is {"aa", "a"}. A positive n caps the number of pieces and leaves the rest uncut:
  // "a,b,c" with 2 ends in "b,c".
  struct Case {
    std::string_view s, sep;
    int64_t n;
    Views split, after;
  } cases[] = {
      {"a,b,c", ",", -1, {"a", "b", "c"}, {"a,", "b,", "c"}},
      {"a,b,c", ",", 2, {"a", "b,c"}, {"a,", "b,c"}},
      {"a,b,c", ",", 0, {}, {}},
      {"a,b,c", ",", 1, {"a,b,c"}, {"a,b,c"}},
      {"", ",", -1, {""}, {""}},
      {"", "", -1, {}, {}},
      {"abc", "", -1, {"a", "b", "c"}, {"a", "b", "c"}},
      {"abc", "", 2, {"a", "bc"}, {"a", "bc"}},
      {"a\377b\342\230\272", "", -1, {"a", "\357\277\275", "b", "\342\230\272"}, {"a", "\357\277\275", "b", "\342\230\272"}},
      {"\377\376", "", 1, {"\377\376"}, {"\377\376"}},
      {",a,,b,", ",", -1, {"", "a", "", "b", ""}, {",", "a,", ",", "b,", ""}},
      {"aaa", "aa", -1, {"", "a"}, {"aa", "a"}},
      {"abc", "abcd", -1, {"abc"}, {"abc"}},
      {"a b", " ", 5, {"a", "b"}, {"a ", "b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(st::SplitN(c.s, c.sep, c.n), c.split) << c.s << " / " << c.sep << " / " << c.n;
    EXPECT_EQ(st::SplitAfterN(c.s, c.sep, c.n), c.after) << c.s << " / " << c.sep << " / " << c.n;
    // Split and SplitAfter take no count, so only the unlimited rows apply to them.
    if (c.n < 0) {
      EXPECT_EQ(st::Split(c.s, c.sep), c.split);
      EXPECT_EQ(st::SplitAfter(c.s, c.sep), c.after);
    }
  }
}

TEST(Strings, Fields) {
  // Unlike Split, Fields yields no empty pieces: leading, repeated and trailing space vanishes,
  // and a string of nothing but space gives an empty list.
  struct Case {
    std::string_view s;
    Views want;
  } cases[] = {
      {"", {}},
      {"  ", {}},
      {" a  b\011c\012", {"a", "b", "c"}},
      {"a\302\240b\302\205c\342\200\203d\342\200\213e", {"a", "b", "c", "d\342\200\213e"}},
      {"\377a \376", {"\377a", "\376"}},
      {"x\343\200\200y  ", {"x", "y"}},
  };
  for (const Case& c : cases) EXPECT_EQ(st::Fields(c.s), c.want) << c.s;
  // The run "22" is one gap, not two. The parentheses around Views{...} keep the preprocessor from
  // taking its commas as macro argument separators.
  EXPECT_EQ(st::FieldsFunc("a1b22c", [](st::Rune r) { return r >= '0' && r <= '9'; }), (Views{"a", "b", "c"}));
}

TEST(Strings, CaseMapping) {
  // title maps each rune, while titleWords changes just the first letter of a word: "hello,
  // World!" becomes "HELLO, WORLD!" in one and "Hello, World!" in the other.
  struct Case {
    std::string_view s, upper, lower, title, titleWords;
  } cases[] = {
      {"", "", "", "", ""},
      {"hello, World!", "HELLO, WORLD!", "hello, world!", "HELLO, WORLD!", "Hello, World!"},
      {"h\303\251llo w\303\266rld", "H\303\211LLO W\303\226RLD", "h\303\251llo w\303\266rld", "H\303\211LLO W\303\226RLD", "H\303\251llo W\303\266rld"},
      {"\307\206emal \307\263", "\307\204EMAL \307\261", "\307\206emal \307\263", "\307\205EMAL \307\262", "\307\205emal \307\262"},
      {"\377ab\303", "\357\277\275AB\357\277\275", "\357\277\275ab\357\277\275", "\357\277\275AB\357\277\275", "\357\277\275ab\357\277\275"},
      {"\303\237 \357\254\201 \304\260 \304\261", "\303\237 \357\254\201 \304\260 I", "\303\237 \357\254\201 i \304\261", "\303\237 \357\254\201 \304\260 I", "\303\237 \357\254\201 \304\260 I"},
      {"\317\203\317\202 \316\243", "\316\243\316\243 \316\243", "\317\203\317\202 \317\203", "\316\243\316\243 \316\243", "\316\243\317\202 \316\243"},
      {"\342\223\220\342\223\221", "\342\222\266\342\222\267", "\342\223\220\342\223\221", "\342\222\266\342\222\267", "\342\222\266\342\223\221"},
      {"\360\220\220\250", "\360\220\220\200", "\360\220\220\250", "\360\220\220\200", "\360\220\220\200"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(st::ToUpper(c.s), c.upper) << c.s;
    EXPECT_EQ(st::ToLower(c.s), c.lower) << c.s;
    EXPECT_EQ(st::ToTitle(c.s), c.title) << c.s;
    EXPECT_EQ(st::Title(c.s), c.titleWords) << c.s;
  }
  // The special table overrides the default mapping: plain "i" gains a dot as U+0130, and the
  // dotless letter maps to plain "I". The next check runs the same pairs backwards.
  EXPECT_EQ(st::ToUpperSpecial(unicode::TurkishCase, "iı"), "\u0130I");
  EXPECT_EQ(st::ToLowerSpecial(unicode::TurkishCase, "I\u0130"), "\u0131i");
  // Dropped, invalid and changed runes.
  auto m = [](st::Rune r) -> st::Rune { return r == 'a' ? -1 : r == 'b' ? 0x110000 : unicode::ToUpper(r); };
  EXPECT_EQ(st::Map(m, "abc\u00e9\xff"), "\uFFFDC\u00c9\uFFFD");
}

TEST(Strings, EqualFold) {
  // Folding pairs single runes, so strings with different rune counts are unequal. Two different
  // bytes that are not UTF-8 are equal, since both decode to U+FFFD.
  struct Case {
    std::string_view s, t;
    bool want;
  } cases[] = {
      {"Go", "GO", true},
      {"\317\203", "\316\243", true},
      {"\317\202", "\316\243", true},
      {"K", "\342\204\252", true},
      {"k", "\342\204\252", true},
      {"\303\237", "SS", false},
      {"abc", "abcd", false},
      {"\377", "\376", true},
      {"\377", "\357\277\275", true},
      {"\307\205", "\307\206", true},
      {"", "", true},
      {"a", "b", false},
      {"\304\260", "i", false},
  };
  for (const Case& c : cases) {
    // Each row is run in both directions, because folding must not depend on which side holds the
    // upper-case form.
    EXPECT_EQ(st::EqualFold(c.s, c.t), c.want) << c.s << " " << c.t;
    EXPECT_EQ(st::EqualFold(c.t, c.s), c.want) << c.t << " " << c.s;
  }
}

TEST(Strings, Trim) {
  // "abba" with cutset "ab" trims to nothing, which a prefix or suffix match of "ab" would not do.
  // An invalid byte in the cutset stands for U+FFFD and so removes other invalid bytes as well.
  struct Case {
    std::string_view s, cutset, both, left, right;
  } cases[] = {
      {"  abc  ", " ", "abc", "abc  ", "  abc"},
      {"xxabcxx", "x", "abc", "abcxx", "xxabc"},
      {"abba", "ab", "", "", ""},
      {"\342\230\272a\342\230\272", "\342\230\272", "a", "a\342\230\272", "\342\230\272a"},
      {"\377a\377", "\376", "a", "a\377", "\377a"},
      {"\377a\357\277\275", "\357\277\275", "a", "a\357\277\275", "\377a"},
      {"aaa", "a", "", "", ""},
      {"abc", "", "abc", "abc", "abc"},
      {"", "a", "", "", ""},
      {"\303\251\346\227\245\303\251", "\303\251", "\346\227\245", "\346\227\245\303\251", "\303\251\346\227\245"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(st::Trim(c.s, c.cutset), c.both) << c.s << " / " << c.cutset;
    EXPECT_EQ(st::TrimLeft(c.s, c.cutset), c.left) << c.s << " / " << c.cutset;
    EXPECT_EQ(st::TrimRight(c.s, c.cutset), c.right) << c.s << " / " << c.cutset;
  }
  struct SpaceCase {
    std::string_view s, want;
  } spaces[] = {
      {"", ""},
      {" \011\012 a b \015\012", "a b"},
      {"\302\240x\342\200\203", "x"},
      {"\302\205\343\200\200", ""},
      {"\377 ", "\377"},
      {" \342\200\213 ", "\342\200\213"},
  };
  for (const SpaceCase& c : spaces) EXPECT_EQ(st::TrimSpace(c.s), c.want) << c.s;
  EXPECT_EQ(st::TrimPrefix("prefix-x", "prefix-"), "x");
  // A suffix that is absent leaves the string whole.
  EXPECT_EQ(st::TrimSuffix("x.go", ".c"), "x.go");
  EXPECT_EQ(st::TrimFunc("123abc456", [](st::Rune r) { return r >= '0' && r <= '9'; }), "abc");
  // When every rune matches, the trim must stop at the end of the string and return an empty view.
  EXPECT_EQ(st::TrimLeftFunc("   ", unicode::IsSpace), "");
}

TEST(Strings, Replace) {
  // An empty old matches once more than there are runes: "hello" gets six dashes. With n = 3 the
  // dashes go at the start and after the first two runes, and the rest is copied as is. "aaaa"
  // with "aa" matches at 0 and 2 only, giving "bb".
  struct Case {
    std::string_view s, old, with;
    int64_t n;
    std::string_view want;
  } cases[] = {
      {"hello", "l", "L", -1, "heLLo"},
      {"hello", "l", "L", 1, "heLlo"},
      {"hello", "", "-", -1, "-h-e-l-l-o-"},
      {"h\303\251llo", "", "-", 3, "-h-\303\251-llo"},
      {"\377a", "", "-", -1, "-\377-a-"},
      {"aaaa", "aa", "b", -1, "bb"},
      {"abc", "x", "y", -1, "abc"},
      {"abc", "b", "b", -1, "abc"},
      {"abc", "b", "", 0, "abc"},
      {"", "", "x", -1, "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(st::Replace(c.s, c.old, c.with, c.n), c.want) << c.s << " " << c.old;
  EXPECT_EQ(st::ReplaceAll("oink oink", "k", "ky"), "oinky oinky");
}

TEST(Strings, Replacer) {
  // Argument order decides, not length: on "aaa", a pair for "a" listed before "aa" gives "111",
  // and the reverse order gives "21". Output is not scanned again, so swapping a and b turns
  // "abba" into "baab". An empty old matches without consuming input: with "" first and "ab"
  // second, "abab" gives "-X-X-", as "ab" is still tried at the same position.
  struct Case {
    std::vector<std::string> oldnew;
    std::string_view s, want;
  } cases[] = {
      {{"a", "1", "aa", "2"}, "aaa", "111"},
      {{"aa", "2", "a", "1"}, "aaa", "21"},
      {{"", "X"}, "h\303\251llo", "XhX\303X\251XlXlXoX"},
      {{"", "X"}, "", "X"},
      {{"a", "A", "", "X"}, "bab", "XbAXbX"},
      {{"<", "&lt;", ">", "&gt;", "&", "&amp;"}, "<a & b>", "&lt;a &amp; b&gt;"},
      {{"a", "b", "b", "a"}, "abba", "baab"},
      {{"a", "x", "a", "y"}, "aa", "xx"},
      {{"abc", "X"}, "ababcabc", "abXX"},
      {{"hello", "hi", "he", "HE", "h", "H"}, "hello help h", "hi HElp H"},
      {{"x", "", "yy", "z"}, "xyyxy", "zy"},
      {{"", "-", "ab", "X"}, "abab", "-X-X-"},
      {{"ab", "X", "", "-"}, "abcab", "X-cX-"},
      {{}, "abc", "abc"},
      {{"a", "1", "b", "22"}, "abc", "122c"},
  };
  for (const Case& c : cases) {
    std::optional<st::Replacer> r = st::Replacer::Make(c.oldnew);
    // ASSERT leaves the test at once, so the empty optional is not dereferenced on the next line.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Replace(c.s), c.want) << c.s;
  }
  const char* panic = nullptr;
  EXPECT_FALSE(st::Replacer::Make({"a"}, &panic));
  EXPECT_STREQ(panic, "strings.NewReplacer: odd argument count");
}

TEST(Strings, IndexAndCount) {
  // Index and Count look for t as a whole, the Any columns for a rune out of t. In "chicken",
  // "ken" starts at 4, and its last single rune, the n, is at 6. An empty t is found at 0 and at
  // the length, 3 for "abc", yet as a set it holds nothing and gives -1.
  struct Case {
    std::string_view s, t;
    int64_t index, lastIndex, indexAny, lastIndexAny, count;
  } cases[] = {
      {"chicken", "ken", 4, 4, 4, 6, 1},
      {"chicken", "dmr", -1, -1, -1, -1, 0},
      {"", "", 0, 0, -1, -1, 1},
      {"abc", "", 0, 3, -1, -1, 4},
      {"a\377b\342\230\272", "\357\277\275", -1, -1, 1, 1, 0},
      {"a\357\277\275b", "\377", -1, -1, 1, 1, 0},
      {"go gopher", "go", 0, 3, 0, 4, 2},
      {"x\346\227\245\346\234\254", "\346\234\254", 4, 4, 4, 4, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(st::Index(c.s, c.t), c.index) << c.s << " / " << c.t;
    EXPECT_EQ(st::LastIndex(c.s, c.t), c.lastIndex) << c.s << " / " << c.t;
    EXPECT_EQ(st::IndexAny(c.s, c.t), c.indexAny) << c.s << " / " << c.t;
    EXPECT_EQ(st::LastIndexAny(c.s, c.t), c.lastIndexAny) << c.s << " / " << c.t;
    EXPECT_EQ(st::Count(c.s, c.t), c.count) << c.s << " / " << c.t;
  }
  // The literal is split in two because a hex escape takes every hex digit that follows, and b is
  // one.
  EXPECT_EQ(st::IndexRune("a\xff" "b", 0xFFFD), 1);
  EXPECT_EQ(st::IndexRune("a\uFFFDb", 0xFFFD), 1);
  EXPECT_EQ(st::IndexRune("abc", -1), -1);
  EXPECT_EQ(st::IndexRune("abc", 0x110000), -1);
  EXPECT_EQ(st::IndexRune("x\u65e5\u672c", 0x672C), 4);
  EXPECT_TRUE(st::ContainsRune("abc", 'b'));
  EXPECT_EQ(st::IndexByte("abc", 'c'), 2);
  EXPECT_EQ(st::LastIndexByte("abca", 'a'), 3);
  EXPECT_EQ(st::IndexFunc("ab1", [](st::Rune r) { return r == '1'; }), 2);
  // The match is reported at the first byte of its two-byte sequence, so the answer is 0 and not
  // 1.
  EXPECT_EQ(st::LastIndexFunc("\u00e9a", [](st::Rune r) { return r > 127; }), 0);
}

TEST(Strings, CutCompareRepeatJoin) {
  st::CutResult c = st::Cut("key=value=x", "=");
  EXPECT_EQ(c.before, "key");
  EXPECT_EQ(c.after, "value=x");
  EXPECT_TRUE(c.found);
  // Without a separator, before holds the whole input.
  c = st::Cut("key", "=");
  EXPECT_EQ(c.before, "key");
  EXPECT_FALSE(c.found);
  EXPECT_EQ(st::Compare("a", "b"), -1);
  EXPECT_EQ(st::Compare("b", "a"), 1);
  EXPECT_EQ(st::Compare("", ""), 0);
  // Bytes compare as unsigned. As a signed char, \xff would be negative and sort before "a".
  EXPECT_EQ(st::Compare("\xff", "a"), 1);
  EXPECT_EQ(st::Repeat("ab", 3).value, "ababab");
  EXPECT_EQ(st::Repeat("ab", 0).value, "");
  EXPECT_STREQ(st::Repeat("ab", -1).panic, "strings: negative Repeat count");
  // The count is 2^62, and two bytes times that is 2^63, one more than INT64_MAX.
  EXPECT_STREQ(st::Repeat("ab", INT64_MAX / 2 + 1).panic, "strings: Repeat count causes overflow");
  // Zero bytes times any count is still zero, so the largest count must succeed, and without
  // looping count times.
  EXPECT_EQ(st::Repeat("", INT64_MAX).panic, nullptr);
  EXPECT_EQ(st::Join({"a", "b", "c"}, ", "), "a, b, c");
  EXPECT_EQ(st::Join({}, ","), "");
}

}  // namespace
