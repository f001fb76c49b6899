/*
 * Checks the path texts with a table and the removal, naming and listing functions on real trees
 * in temporary folders. Walk is reached through the list functions, whose expected lists also fix
 * its order. Cases that depend on permission bits run inside Unprivileged, because root is not
 * held back by them, and are skipped when it answers "SKIP".
 */
#include "zk/paths.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>

#include "zk/files.h"
#include "zk/test_fixture.h"

namespace zerl::zk {
namespace {

using zerl::zk::testing::TempDir;
using zerl::zk::testing::Unprivileged;
using L = std::vector<std::string>;

// Each row holds a path and the four results expected for it. The folder comes back cleaned while
// RemoveFileExt keeps the text as written, as "//a//b/./c" shows with "/a/b" and no change. A ".."
// above the root vanishes, but one that leads out of a relative path stays.
TEST(ZkPaths, PathTexts) {
  struct {
    const char *path, *last, *dir, *ext, *noext;
  } cases[] = {
      {"a/b.txt", "b.txt", "a", ".txt", "a/b"},
      {"a/b/", "", "a/b", "", "a/b/"},
      {"", ".", ".", "", ""},
      {"a/b/c", "c", "a/b", "", "a/b/c"},
      {"abc", "abc", ".", "", "abc"},
      {"/abc", "abc", "/", "", "/abc"},
      {"a/b.tar.gz", "b.tar.gz", "a", ".gz", "a/b.tar"},
      {"a.b/c", "c", "a.b", "", "a.b/c"},
      {".profile", ".profile", ".", ".profile", ""},
      {"//a//b/./c", "c", "/a/b", "", "//a//b/./c"},
      {"../x/../../y", "y", "../..", "", "../x/../../y"},
      {"/../a/b", "b", "/a", "", "/../a/b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetLastComponentOfFilePath(c.path), c.last) << c.path;
    EXPECT_EQ(GetDirOfFilePath(c.path), c.dir) << c.path;
    EXPECT_EQ(GetFileExt(c.path), c.ext) << c.path;
    EXPECT_EQ(RemoveFileExt(c.path), c.noext) << c.path;
  }
  EXPECT_EQ(GetFilePathSeperator(), "/");
  EXPECT_EQ(RemoveLastSubString("abcbc", "bc"), "abc");
  EXPECT_EQ(RemoveLastSubString("abc", "x"), "abc");
  EXPECT_EQ(AddLastSubString("a/", "/"), "a/");
  EXPECT_EQ(AddLastSubString("a", "/"), "a/");
}

TEST(ZkPaths, RemoveFile) {
  TempDir t;
  std::string f = t.Put("f", "x"), d = t.Dir("d"), e = t.Dir("e");
  std::string link = t / "link";
  symlink(f.c_str(), link.c_str());
  // An Error tests true when it holds a failure, so EXPECT_FALSE means that the removal worked.
  EXPECT_FALSE(RemoveFile(f));
  EXPECT_FALSE(IfFileExists(f));
  // Its target is already gone, so the link dangles by now and must still be removed.
  EXPECT_FALSE(RemoveFile(link));  // the link itself goes
  EXPECT_EQ(RemoveFile(d).text, d + " is a directory");
  EXPECT_TRUE(IsDirectory(d));
  EXPECT_EQ(RemoveFile(t / "none").text, "remove " + (t / "none") + ": no such file or directory");
  chmod(e.c_str(), 0);  // an empty folder that does not open as a folder is removed
  // The error text comes before the final word, so the exact answer "gone" shows both that no
  // error was returned and that the folder vanished.
  std::string got = Unprivileged([&] {
    std::string r = RemoveFile(e).text;
    return r + (IfFileExists(e) ? "stays" : "gone");
  });
  if (got == "SKIP") GTEST_SKIP() << "cannot drop root";
  EXPECT_EQ(got, "gone");
}

TEST(ZkPaths, GetAvailableFileName) {
  TempDir t;
  EXPECT_EQ(GetAvailableFileName(t / "r.txt"), t / "r.txt");
  t.Put("r.txt", "");
  t.Put("r_1.txt", "");
  // "r.txt" and "r_1.txt" are taken, so 2 is the first free number.
  EXPECT_EQ(GetAvailableFileName(t / "r.txt"), t / "r_2.txt");
  t.Put("r", "");
  EXPECT_EQ(GetAvailableFileName(t / "r"), t / "r_1");
  // A folder takes up a name just as a file does, and its name is split at the dot in the same
  // way.
  t.Dir("d.x");
  EXPECT_EQ(GetAvailableFileName(t / "d.x"), t / "d_1.x");
}

// Only "^" negates a set: "[!a]*" takes names that begin with "!" or "a". The wanted names are in
// byte order, which puts "!", "*" and "]" before the letters.
TEST(ZkPaths, Match) {
  TempDir t;
  for (const char* n : {"abc", "bcd", "!x", "a.txt", "a-b", "]", "*", "x[y"}) t.Put(n, "");
  struct {
    const char* pattern;
    L want;
  } cases[] = {
      {"[^a]*", {"!x", "*", "]", "bcd", "x[y"}},
      {"[!a]*", {"!x", "a-b", "a.txt", "abc"}},
      {"*.txt", {"a.txt"}},
      {"?b?", {"abc"}},
      {"a?b", {"a-b"}},
      {"[a-c]??", {"a-b", "abc", "bcd"}},
      {"\\*", {"*"}},
      {"[\\]]", {"]"}},
      {"x\\[y", {"x[y"}},
      {"[]", {}},     // malformed: matches nothing
      {"a[", {}},
  };
  for (const auto& c : cases) {
    auto got = GenerateFileListRecursively(t.path(), c.pattern, false);
    ASSERT_TRUE(got) << c.pattern;
    L names;
    // Cuts off the root and the slash after it, leaving the bare name.
    for (const auto& p : *got) names.push_back(p.substr(t.path().size() + 1));
    EXPECT_EQ(names, c.want) << c.pattern;
  }
}

TEST(ZkPaths, FileLists) {
  TempDir t;
  for (const char* n : {"b.txt", "a.txt", "sub/c.txt", "sub/deeper/e.txt", "d.Txt", "sub.txt/f.txt"}) t.Put(n, "x");
  // A link to a folder is not followed, so it is listed like a file when its own name matches, and
  // nothing beneath it appears.
  symlink((t / "sub").c_str(), (t / "link.txt").c_str());
  const std::string& r = t.path();
  // "sub" sorts before "sub.txt" and is finished before the walk goes on, so the files under it
  // come first. "d.Txt" is absent because matching is case sensitive.
  EXPECT_EQ(GenerateFileListRecursively(r, "*.txt", false),
            (L{r + "/a.txt", r + "/b.txt", r + "/link.txt", r + "/sub/c.txt", r + "/sub/deeper/e.txt",
               r + "/sub.txt/f.txt"}));
  EXPECT_EQ(GenerateFileListRecursively(r + "//", "*.txt", false)->front(), r + "/a.txt");  // joined paths are clean
  EXPECT_EQ(GenerateFileListInDir(r, "*.txt", false), (L{r + "/a.txt", r + "/b.txt", r + "/link.txt"}));
  EXPECT_EQ(GenerateFileListRecursivelyWithExclusive(r, "*.txt", "[ab]*", false),
            (L{r + "/link.txt", r + "/sub/c.txt", r + "/sub/deeper/e.txt", r + "/sub.txt/f.txt"}));
  EXPECT_EQ(GenerateFileListRecursivelyWithExclusive(r, "*.txt", "", false)->size(), 6u);
  // A root that is a file is visited as the one entry of the walk.
  EXPECT_EQ(GenerateFileListRecursively(r + "/a.txt", "a.*", false), (L{r + "/a.txt"}));
  // An empty folder gives a list that is present but empty, unlike the missing root below.
  EXPECT_EQ(GenerateFileListRecursively(t.Dir("empty"), "*", false), L{});

  L lines;
  LineSink sink = [&](std::string_view l) { lines.emplace_back(l); };
  EXPECT_FALSE(GenerateFileListRecursively(r + "/none", "*", false, sink));
  EXPECT_EQ(lines, L{"Search directory failed: lstat " + r + "/none: no such file or directory"});
  lines.clear();
  EXPECT_FALSE(GenerateFileListInDir(r + "/none", "*", false, sink));
  EXPECT_TRUE(lines.empty());  // quiet unless verbose
  EXPECT_FALSE(GenerateFileListInDir(r + "/none", "*", true, sink));
  // One line for the path being visited and one for the failure.
  EXPECT_EQ(lines.size(), 2u);

  lines.clear();
  GenerateFileListInDir(r + "/sub", "*", true, sink);
  // "deeper" is printed because the verbose line comes before the test that skips it; the file
  // inside is not reached.
  EXPECT_EQ(lines, (L{r + "/sub", r + "/sub/c.txt", r + "/sub/deeper"}));
  lines.clear();
  EXPECT_EQ(GenerateFileListRecursivelyWithExclusive(r + "/sub", "[", "", false, sink), L{});
  // One line for each of the two files under "sub", and the list is still present.
  EXPECT_EQ(lines, (L{"matching failed: syntax error in pattern", "matching failed: syntax error in pattern"}));
}

TEST(ZkPaths, UnreadableFolderIsSkipped) {
  TempDir t;
  t.Put("a.txt", "");
  t.Put("closed/b.txt", "");
  t.Put("z.txt", "");
  // The folder can still be examined through its parent, but its names cannot be read.
  chmod((t / "closed").c_str(), 0);
  std::string got = Unprivileged([&] {
    std::string r;
    auto outer = GenerateFileListRecursively(t.path(), "*.txt", false);
    if (!outer) return std::string("absent");
    for (const auto& p : *outer) r += p.substr(t.path().size()) + " ";
    auto inner = GenerateFileListRecursively(t / "closed", "*", false, [](std::string_view) {});
    return r + (inner ? std::to_string(inner->size()) : "absent");
  });
  if (got == "SKIP") GTEST_SKIP() << "cannot drop root";
  // The outer list goes on to "z.txt" after the closed folder. The final 0 is the size of the
  // inner list: a closed folder as the root gives an empty list, not an absent one.
  EXPECT_EQ(got, "/a.txt /z.txt 0");
}

// The thread's entry point. The result is allocated with new, and the test that joins the thread
// deletes it.
void* ListDeep(void* arg) {
  auto* root = static_cast<std::string*>(arg);
  auto list = GenerateFileListRecursively(*root, "leaf", false);
  return new std::string(list && list->size() == 1 ? "ok" : "missing");
}

TEST(ZkPaths, DeepTreeOnSmallStack) {
  TempDir t;
  std::string p = t.path();
  for (int i = 0; i < 1500; i++) {  // about 3000 bytes of path, below the system's limit
    p += "/d";
    ASSERT_EQ(mkdir(p.c_str(), 0755), 0) << i;
  }
  t.Put(p.substr(t.path().size() + 1) + "/leaf", "");
  // A walk that recursed per level would need far more than this stack.
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // 64 KiB over 1500 levels would leave about 43 bytes a level, too little for a call that
  // recursed.
  pthread_attr_setstacksize(&attr, 64 * 1024);
  pthread_t th;
  std::string root = t.path();
  ASSERT_EQ(pthread_create(&th, &attr, ListDeep, &root), 0);
  void* res;
  // The join must come before root goes out of scope, since the thread reads it through a pointer.
  pthread_join(th, &res);
  auto* s = static_cast<std::string*>(res);
  EXPECT_EQ(*s, "ok");
  delete s;
}

}  // namespace
}  // namespace zerl::zk
