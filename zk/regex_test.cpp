#include "zk/regex.h"

#include <gtest/gtest.h>

namespace zerl::zk {
namespace {

const char* kPair = "([a-z]+)(\\d+)";

TEST(Regex, FindFirst) {
  struct Case {
    const char *text, *pattern;
    int64_t group;
    const char* want;
  } cases[] = {
      {"ab12xy34", kPair, 2, "12"},
      {"ab12xy34", kPair, 0, "ab12"},
      {"ab12xy34", kPair, 3, "QZERROR:no group"},
      {"ab12xy34", kPair, -1, "QZERROR:no group"},
      {"ab12xy34", "(", 0, "QZERROR:invalid pattern"},
      {"ab12xy34", "z", 0, "QZERROR:no match"},
      {"b", "(a)?b", 1, ""},  // a group that took no part
  };
  for (auto& c : cases) EXPECT_EQ(RegFindFirst(c.text, c.pattern, c.group), c.want) << c.pattern << " " << c.group;
}

TEST(Regex, FindAllAndGroups) {
  EXPECT_EQ(RegFindAll("ab12xy34", kPair, 1), (std::vector<std::string>{"ab", "xy"}));
  EXPECT_FALSE(RegFindAll("ab12xy34", kPair, 3));
  EXPECT_FALSE(RegFindAll("ab12xy34", kPair, -1));
  EXPECT_FALSE(RegFindAll("----", kPair, 1));
  EXPECT_FALSE(RegFindAll("ab12", "(", 0));
  // An empty match right after a match is skipped, as Go's FindAll does.
  EXPECT_EQ(RegFindAll("ab", "a*", 0), (std::vector<std::string>{"a", ""}));
  auto g = RegFindAllGroups("ab12xy34", kPair);
  ASSERT_TRUE(g);
  EXPECT_EQ(*g, (std::vector<std::vector<std::string>>{{"ab12", "ab", "12"}, {"xy34", "xy", "34"}}));
  EXPECT_FALSE(RegFindAllGroups("--", kPair));
}

TEST(Regex, TestsAndPositions) {
  EXPECT_EQ(RegFindFirstIndex("xxab", "ab"), std::make_tuple(int64_t(2), int64_t(4)));
  EXPECT_EQ(RegFindFirstIndex("xxab", "z"), std::make_tuple(int64_t(-1), int64_t(-1)));
  EXPECT_EQ(RegFindFirstIndex("xxab", "("), std::make_tuple(int64_t(-1), int64_t(-1)));
  EXPECT_FALSE(RegStartsWith("xxab", "ab"));
  EXPECT_TRUE(RegStartsWith("abxx", "ab"));
  struct Case {
    const char *text, *pattern;
    bool want;
  } match[] = {{"abc", "[a-c]+", true}, {"abc", "b", false}, {"", "x*", true}, {"", "x", false},
               {"ab", "a|ab", false},  // leftmost-first: the first match is "a"
               {"ab", "ab|a", true},   {"ab", "(", false}};
  for (auto& c : match) EXPECT_EQ(RegMatch(c.text, c.pattern), c.want) << c.text << " ~ " << c.pattern;
  EXPECT_FALSE(RegContains("anything", "("));
  EXPECT_TRUE(RegContains("a\nB", "(?i)^b|b$"));
}

TEST(Regex, Replace) {
  struct Case {
    const char *text, *pattern, *tmpl, *want;
  } cases[] = {
      {"a1b2", "(\\d)", "<$1>", "a<1>b<2>"},
      {"a1b2", "(\\d)", "$1x", "ab"},  // "1x" names no group
      {"a1b2", "(\\d)", "${1}x", "a1xb2x"},
      {"a1b2", "(\\d)", "$$", "a$b$"},
      {"a1b2", "(?P<d>\\d)", "[$d]", "a[1]b[2]"},
      {"a1b2", "(", "x", "a1b2"},
  };
  for (auto& c : cases) EXPECT_EQ(RegReplace(c.text, c.pattern, c.tmpl), c.want) << c.tmpl;
}

}  // namespace
}  // namespace zerl::zk
