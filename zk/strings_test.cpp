#include "zk/strings.h"

#include <gtest/gtest.h>

namespace zerl::zk {
namespace {

using V = std::vector<std::string>;

TEST(ZkStrings, SplitLines) {
  struct Case {
    std::string in;
    V lines, thinned;
  } cases[] = {
      {"", {""}, {""}},
      {"a\n", {"a", ""}, {"a", ""}},
      {"a\r\nb", {"a", "b"}, {"a", "b"}},
      {"a\rb", {"a", "b"}, {"a", "b"}},
      {"a\rb\nc", {"ab", "c"}, {"ab", "c"}},
      {"a\n\n\nb", {"a", "", "", "b"}, {"a", "", "b"}},
      {"a\n \nb", {"a", " ", "b"}, {"a", "b"}},
      {"a\n\n\n\nb", {"a", "", "", "", "b"}, {"a", "", "b"}},  // four ends give two
      {"a\n\n\n\n\nb", {"a", "", "", "", "", "b"}, {"a", "", "", "b"}},
      {"a\n x\n\nb", {"a", " x", "", "b"}, {"a", " x", "b"}},  // a word stops the thinning
      {"\n\na", {"", "", "a"}, {"", "a"}},
      {"a\r\t\rb\r\rc", {"a", "\t", "b", "", "c"}, {"a", "b", "c"}},
      {"a\n\v\nb", {"a", "\v", "b"}, {"a", "\v", "b"}},  // \v is not in the class
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitLines(c.in), c.lines) << testing::PrintToString(c.in);
    EXPECT_EQ(SplitLinesRemoveEmpty(c.in), c.thinned) << testing::PrintToString(c.in);
  }
}

TEST(ZkStrings, SplitAndReplace) {
  EXPECT_EQ(Split("a,b,", ","), (V{"a", "b", ""}));
  EXPECT_EQ(Split("", ","), (V{""}));
  EXPECT_EQ(Split("", ""), V{});
  EXPECT_EQ(Split("a\xC3\xA9\xFF" "b", ""), (V{"a", "\xC3\xA9", "\xEF\xBF\xBD", "b"}));  // a bad byte becomes U+FFFD
  EXPECT_EQ(SplitN("a,b,", ",", 2), (V{"a", "b,"}));
  EXPECT_EQ(SplitN("abc", "", 2), (V{"a", "bc"}));
  EXPECT_EQ(SplitN("a,b", ",", -1), (V{"a", "b"}));
  EXPECT_FALSE(SplitN("a,b,", ",", 0).has_value());

  EXPECT_EQ(Replace("ab", "", "-"), "-a-b-");
  EXPECT_EQ(Replace("\xC3\xA9\xFF", "", "-"), "-\xC3\xA9-\xFF-");
  EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
  EXPECT_EQ(StringReplace("abc", {"a", "b", "b", "c"}), "ccc");
  EXPECT_EQ(StringReplace("abc", {"a"}), "abc");
  EXPECT_EQ(StringReplace("abc", {"a", "x", "c"}), "xbc");
}

TEST(ZkStrings, CaseAndTrim) {
  EXPECT_EQ(ToLower("\xC3\x80\xC3\x89\xFF\xC4\xB0"), "\xC3\xA0\xC3\xA9\xEF\xBF\xBDi");  // ÀÉ, bad byte, İ
  EXPECT_EQ(ToUpper("\xC3\xA0\xC3\xA9\xC3\x9F"), "\xC3\x80\xC3\x89\xC3\x9F");          // àéß
  EXPECT_TRUE(StartsWithIgnoreCase("\xC3\x89t\xC3\xA9", "\xC3\xA9T"));
  EXPECT_TRUE(EndsWithIgnoreCase("abC", "Bc"));
  EXPECT_TRUE(ContainsIgnoreCase("xABy", "ab"));
  EXPECT_FALSE(ContainsIgnoreCase("xAy", "ab"));
  EXPECT_EQ(Trim("\xC2\xA0\xE3\x80\x80 a b\xE2\x80\xA9\xC2\x85"), "a b");
  EXPECT_TRUE(IsEmptyTrim(" \t\xE3\x80\x80\n"));
  EXPECT_FALSE(IsEmptyTrim(" x "));
  EXPECT_EQ(TrimCharSet("\xC3\xA9" "ax\xC3\xA9" "a", "a\xC3\xA9"), "x");
  EXPECT_EQ(TrimCharSet("xax", ""), "xax");
}

TEST(ZkStrings, Tests) {
  EXPECT_FALSE(StartsWithDigit(""));
  EXPECT_TRUE(StartsWithDigit("7a"));
  EXPECT_FALSE(StartsWithUpper("\xC3\x89t\xC3\xA9"));  // a non-ASCII capital
  EXPECT_TRUE(StartsWithUpper("Ab"));
  EXPECT_TRUE(StartsWith("abc", ""));
  EXPECT_TRUE(Contains("abc", ""));
  EXPECT_TRUE(InStrings("b", {"a", "b"}));
  EXPECT_FALSE(InStrings("b", {}));
  EXPECT_TRUE(StartsWithBOM("\xEF\xBB\xBFx"));
  EXPECT_EQ(RemoveBOM("\xEF\xBB"), "\xEF\xBB");
  EXPECT_EQ(RemoveBOM("\xEF\xBB\xBFx"), "x");
}

TEST(ZkStrings, IsValidEmail) {
  struct {
    const char* s;
    bool ok;
  } cases[] = {{"a.b@c.d", true}, {"x_y@ab.c-d.e", true}, {"a@b.", true}, {"a@bcd", false},
               {"a@b-c.d", false}, {" a@b.c", false}, {"a@b.c ", false}, {"@b.c", false}};
  for (const auto& c : cases) EXPECT_EQ(IsValidEmail(c.s), c.ok) << c.s;
}

TEST(ZkStrings, PrefixesAndSlices) {
  EXPECT_EQ(FindFirstDiffIndex("abc", "abd"), 2);
  EXPECT_EQ(FindFirstDiffIndex("abc", "ab"), 2);
  EXPECT_EQ(FindFirstDiffIndex("abc", "abc"), -1);
  EXPECT_EQ(FindFirstDiffIndex("", "a"), 0);
  EXPECT_EQ(FindSamePrefix("abc", "abd"), "ab");
  EXPECT_EQ(FindSamePrefix("abc", "abc"), "abc");
  EXPECT_EQ(GetSliceMaxLen("abc", 5), "abc");
  EXPECT_EQ(GetSliceMaxLen("abc", 2), "ab");
  EXPECT_EQ(GetSliceMaxLen("abc", 0), "");
  EXPECT_EQ(GetSliceMaxLen("abc", -1), "");
}

TEST(ZkStrings, EnsureValidFileNameX) {
  EXPECT_EQ(EnsureValidFileNameX("a.txt"), "a%2Etxt");
  EXPECT_EQ(EnsureValidFileNameX("Ab/c"), "%41b%2Fc");
  EXPECT_EQ(EnsureValidFileNameX("\xC3\xA9"), "%C3%A9");
  std::string dots70 = EnsureValidFileNameX(std::string(70, '.'));
  EXPECT_EQ(dots70.size(), 180u);
  EXPECT_EQ(dots70.substr(0, 6), "%2E%2E");
  std::string a60 = EnsureValidFileNameX("a" + std::string(60, '.'));  // the cut leaves "%2"
  EXPECT_EQ(a60.size(), 178u);
  EXPECT_EQ(a60.substr(a60.size() - 3), "%2E");
  std::string a61 = EnsureValidFileNameX("ab" + std::string(60, '.'));  // the cut leaves "%"
  EXPECT_EQ(a61.size(), 179u);
}

TEST(ZkStrings, JoinLines) {
  V empty, two{"a", "b"};
  EXPECT_EQ(JoinLines(&empty), "");
  EXPECT_EQ(JoinLines(&two), "a\nb");
  EXPECT_EQ(JoinLines(nullptr), "QZERROR:nil list");
  EXPECT_EQ(JoinLinesBySeparator(&two, ", "), "a, b");
  EXPECT_EQ(JoinLinesBySeparator(nullptr, ","), "QZERROR:nil list");
}

}  // namespace
}  // namespace zerl::zk
