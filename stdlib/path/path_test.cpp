/*
 * Checks the functions of path and filepath that work on text alone, using tables of inputs and
 * expected outputs, so nothing depends on the file system. One row often drives several functions:
 * the lexical table feeds six of them, and each pattern row is tried with both path::Match and
 * filepath::Match, whose answers may differ.
 */
#include "stdlib/path/path.h"

#include <gtest/gtest.h>

#include "stdlib/path/filepath/filepath.h"

namespace path = zerl::gostd::path;
namespace filepath = zerl::gostd::filepath;

namespace {

// Expected values come from Go 1.19.

TEST(Path, Lexical) {
  struct Case {
    // dir and file are the raw halves from Split and always join back to p. parent is the result
    // of Dir, which is dir after cleaning: "a/b/../.." splits into "a/b/../" and "..", and its
    // parent is "a".
    std::string_view p, clean, dir, file, base, parent, ext;
  } cases[] = {
      {"", ".", "", "", ".", ".", ""},
      {".", ".", "", ".", ".", ".", "."},
      {"..", "..", "", "..", "..", ".", "."},
      {"/", "/", "/", "", "/", "/", ""},
      {"//", "/", "//", "", "/", "/", ""},
      {"abc", "abc", "", "abc", "abc", ".", ""},
      {"abc/", "abc", "abc/", "", "abc", "abc", ""},
      {"/abc", "/abc", "/", "abc", "abc", "/", ""},
      {"a/b/c", "a/b/c", "a/b/", "c", "c", "a/b", ""},
      {"a//b", "a/b", "a//", "b", "b", "a", ""},
      {"a/./b", "a/b", "a/./", "b", "b", "a", ""},
      {"a/../b", "b", "a/../", "b", "b", ".", ""},
      {"../../a", "../../a", "../../", "a", "a", "../..", ""},
      {"/../a", "/a", "/../", "a", "a", "/", ""},
      {"a/b/../..", ".", "a/b/../", "..", "..", "a", "."},
      {"a/b/../../..", "..", "a/b/../../", "..", "..", ".", "."},
      {"./a/", "a", "./a/", "", "a", "a", ""},
      {"/a/b/", "/a/b", "/a/b/", "", "b", "/a/b", ""},
      {"x.tar.gz", "x.tar.gz", "", "x.tar.gz", "x.tar.gz", ".", ".gz"},
      {"a.b/c", "a.b/c", "a.b/", "c", "c", "a.b", ""},
      {".hidden", ".hidden", "", ".hidden", ".hidden", ".", ".hidden"},
      {"a/b.", "a/b.", "a/", "b.", "b.", "a", "."},
      {"///a//b//", "/a/b", "///a//b//", "", "b", "/a/b", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(path::Clean(c.p), c.clean) << c.p;
    path::SplitResult s = path::Split(c.p);
    EXPECT_EQ(s.dir, c.dir) << c.p;
    EXPECT_EQ(s.file, c.file) << c.p;
    EXPECT_EQ(path::Base(c.p), c.base) << c.p;
    EXPECT_EQ(path::Dir(c.p), c.parent) << c.p;
    EXPECT_EQ(path::Ext(c.p), c.ext) << c.p;
    // IsAbs needs no column of its own, as the first byte decides it.
    EXPECT_EQ(path::IsAbs(c.p), !c.p.empty() && c.p[0] == '/');
  }
}

// Elements are joined first and cleaned afterwards, so ".." can reach back across elements: {"a",
// "../.."} becomes "a/../.." and then "..". Empty elements vanish, and a list with nothing else
// gives "" and not ".".
TEST(Path, Join) {
  struct Case {
    std::vector<std::string_view> elem;
    std::string_view want;
  } cases[] = {
      {{}, ""},
      {{""}, ""},
      {{"", ""}, ""},
      {{"a", "b"}, "a/b"},
      {{"a", ""}, "a"},
      {{"", "b"}, "b"},
      {{"/", "a"}, "/a"},
      {{"a/", "/b"}, "a/b"},
      {{"a", "../.."}, ".."},
      {{"", "", "/x"}, "/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(path::Join(c.elem), c.want);
}

// The two flavours part only in the last row. For "a*[" on "b" the first chunk "a" already fails;
// path::Match goes on to check the rest and finds the open class, while filepath::Match stops
// there. In "a[" on "x" the error lies in the same chunk as the mismatch, so both report it.
TEST(Path, Match) {
  struct Case {
    // The octal escapes spell UTF-8 bytes. The three after "a" in some names form one character,
    // so a single ? matches them and three do not; class ranges likewise compare whole characters.
    // Writing \? keeps two question marks from starting a trigraph.
    std::string_view pattern, name;
    // A bad pattern always goes with matched = false.
    bool matched, bad;            // path.Match
    bool fileMatched, fileBad;    // filepath.Match
  } cases[] = {
      {"abc", "abc", true, false, true, false},
      {"*", "abc", true, false, true, false},
      {"*c", "abc", true, false, true, false},
      {"a*", "a", true, false, true, false},
      {"a*", "ab/c", false, false, false, false},
      {"a*/b", "abc/b", true, false, true, false},
      {"a*b*c*d*e*/f", "axbxcxdxe/f", true, false, true, false},
      {"a*b*c*d*e*/f", "axbxcxdxexxx/f", true, false, true, false},
      {"a*b\?c*x", "abxbbxdbxebxczzx", true, false, true, false},
      {"ab[c]", "abc", true, false, true, false},
      {"ab[b-d]", "abc", true, false, true, false},
      {"ab[e-g]", "abc", false, false, false, false},
      {"ab[^c]", "abc", false, false, false, false},
      {"ab[^b-d]", "abe", true, false, true, false},
      {"ab[!c]", "ab!", true, false, true, false},
      {"ab[!c]", "abd", false, false, false, false},
      {"a\\*b", "a*b", true, false, true, false},
      {"a\\*b", "ab", false, false, false, false},
      {"a\?b", "a\342\230\272b", true, false, true, false},
      {"a[^a]b", "a\342\230\272b", true, false, true, false},
      {"a\?\?\?b", "a\342\230\272b", false, false, false, false},
      {"[a-\316\266]*", "\316\261", true, false, true, false},
      {"*[a-\316\266]", "A", false, false, false, false},
      {"a\?b", "a/b", false, false, false, false},
      {"a*b", "a/b", false, false, false, false},
      {"[\\]a]", "]", true, false, true, false},
      {"[\\-]", "-", true, false, true, false},
      {"[x\\-]", "z", false, false, false, false},
      {"[\\-x]", "a", false, false, false, false},
      {"[]a]", "]", false, true, false, true},
      {"[-]", "-", false, true, false, true},
      {"[x-]", "x", false, true, false, true},
      {"[a-b-c]", "a", false, true, false, true},
      {"[", "a", false, true, false, true},
      {"[^", "a", false, true, false, true},
      {"[^bc", "a", false, true, false, true},
      {"a[", "a", false, true, false, true},
      {"a[", "ab", false, true, false, true},
      {"a[", "x", false, true, false, true},
      {"a/b[", "x", false, true, false, true},
      {"*x", "xxx", true, false, true, false},
      {"a\\", "a", false, true, false, true},
      {"*", "", true, false, true, false},
      {"", "", true, false, true, false},
      {"", "a", false, false, false, false},
      {"[a-", "a", false, true, false, true},
      {"x*[", "xy", false, true, false, true},
      {"a*[", "b", false, true, false, false},
  };
  for (const Case& c : cases) {
    path::MatchResult m = path::Match(c.pattern, c.name);
    EXPECT_EQ(m.matched, c.matched) << c.pattern << " " << c.name;
    EXPECT_EQ(m.badPattern, c.bad) << c.pattern << " " << c.name;
    m = filepath::Match(c.pattern, c.name);
    EXPECT_EQ(m.matched, c.fileMatched) << c.pattern << " " << c.name;
    EXPECT_EQ(m.badPattern, c.fileBad) << c.pattern << " " << c.name;
  }
}

// Both paths are compared element by element, not as raw text: "ab/cd" and "ab/cde" share only
// "ab", which gives "../cde". Mixing a rooted and a relative path is an error, and so is a base of
// ".." with target "a", because the name of the directory to come back down into is unknown.
TEST(Filepath, Rel) {
  struct Case {
    // An empty err means success; on an error, want is empty because the value must be too.
    std::string_view base, targ, want, err;
  } cases[] = {
      {"a/b", "a/b", ".", ""},
      {"a/b/.", "a/b", ".", ""},
      {"a/b", "a/b/c", "c", ""},
      {"a/b", "a/c", "../c", ""},
      {"a/b", "c/d", "../../c/d", ""},
      {"/a", "/a/b/c", "b/c", ""},
      {"/a/b", "/", "../..", ""},
      {"/", "/a", "a", ""},
      {"a", "/a", "", "Rel: can't make /a relative to a"},
      {"/a", "a", "", "Rel: can't make a relative to /a"},
      {".", "a/b", "a/b", ""},
      {"a/b", ".", "../../.", ""},
      {"..", "a", "", "Rel: can't make a relative to .."},
      {"../a", "../b", "../b", ""},
      {"a", "../b", "../../b", ""},
      {"/a/b/c", "/a/x/y", "../../x/y", ""},
      {"ab/cd", "ab/cde", "../cde", ""},
      {"", "a", "a", ""},
  };
  for (const Case& c : cases) {
    filepath::Result<std::string> r = filepath::Rel(c.base, c.targ);
    EXPECT_EQ(r.value, c.want) << c.base << " " << c.targ;
    EXPECT_EQ(r.err ? r.err->Error() : "", c.err) << c.base << " " << c.targ;
  }
}

TEST(Filepath, SplitListAndSlashes) {
  using V = std::vector<std::string_view>;
  // An empty list has no entries at all, whereas a lone separator stands between two empty ones.
  EXPECT_EQ(filepath::SplitList(""), V{});
  // The parentheses keep the macro from taking the commas inside the braces as argument
  // separators.
  EXPECT_EQ(filepath::SplitList("a:b::c"), (V{"a", "b", "", "c"}));
  EXPECT_EQ(filepath::SplitList(":"), (V{"", ""}));
  // With '/' as the separator there is no volume name to find and nothing to convert, so the last
  // two calls return their input unchanged.
  EXPECT_EQ(filepath::VolumeName("/a/b"), "");
  EXPECT_EQ(filepath::ToSlash("a/b"), "a/b");
  EXPECT_EQ(filepath::FromSlash("a/b"), "a/b");
}

}  // namespace
