/*
 * Runs the parts of filepath that touch the file system against a real directory tree and compares
 * what they return with fixed expectations. The fixture builds the tree in a fresh temporary
 * directory before a test and removes it afterwards, so the tests share no state on disk. The
 * directory's name changes from run to run, so paths and error texts pass through rel() before
 * they are compared, and the tables can write ROOT for it.
 */
#include "stdlib/path/filepath/filepath.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace filepath = zerl::gostd::filepath;

namespace {

// A small tree; expectations come from Go 1.19 on the same tree:
//   a/x.txt  a/y/z.txt  b.txt  c -> a  d/  e -> missing  f -> a/y/../y  g -> g
class FilepathFS : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp needs the six X's at the end and overwrites them in place, so the name must sit in a
    // writable string.
    std::string tmpl = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + std::string("/zerl-fp-XXXXXX");
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    ASSERT_EQ(mkdir((root_ + "/a").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root_ + "/a/y").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root_ + "/d").c_str(), 0755), 0);
    // One byte per file; LstatAndAbs counts on this when it expects a size of 1.
    for (const char* f : {"/a/x.txt", "/a/y/z.txt", "/b.txt"}) std::ofstream(root_ + f).put('x');
    // The link targets are relative, so they resolve from the directory that holds the link and do
    // not depend on the temporary name.
    ASSERT_EQ(symlink("a", (root_ + "/c").c_str()), 0);
    ASSERT_EQ(symlink("missing", (root_ + "/e").c_str()), 0);
    ASSERT_EQ(symlink("a/y/../y", (root_ + "/f").c_str()), 0);
    // A link to itself can never be resolved; EvalSymlinks must give up on it with an error.
    ASSERT_EQ(symlink("g", (root_ + "/g").c_str()), 0);
  }
  void TearDown() override {
    // unlink removes a symlink and not its target, so the links can be listed together with the
    // files.
    for (const char* f : {"/a/x.txt", "/a/y/z.txt", "/b.txt", "/c", "/e", "/f", "/g"}) unlink((root_ + f).c_str());
    // rmdir takes only empty directories, hence children before parents; the empty suffix, last,
    // is the root itself.
    for (const char* d : {"/a/y", "/a", "/d", ""}) rmdir((root_ + d).c_str());
  }
  // Replaces the root with ROOT.
  std::string rel(std::string p) const {
    // Loops because a text may hold the root more than once; it ends because ROOT does not contain
    // the root path.
    for (size_t i; (i = p.find(root_)) != std::string::npos;) p.replace(i, root_.size(), "ROOT");
    return p;
  }
  std::string root_;
};

TEST_F(FilepathFS, WalkOrderAndSkipDir) {
  struct Case {
    // Base name at which the callbacks return SkipDir; the empty string equals no entry's name, so
    // that case walks the whole tree.
    std::string skip;
    // walkDir adds IsDir as (1) or (0). Symlinks count as (0) even when they lead to a directory,
    // and neither walk descends into them.
    std::vector<std::string> walk, walkDir;
  } cases[] = {
      {"",
       {"ROOT", "ROOT/a", "ROOT/a/x.txt", "ROOT/a/y", "ROOT/a/y/z.txt", "ROOT/b.txt", "ROOT/c", "ROOT/d", "ROOT/e",
        "ROOT/f", "ROOT/g"},
       {"ROOT(1)", "ROOT/a(1)", "ROOT/a/x.txt(0)", "ROOT/a/y(1)", "ROOT/a/y/z.txt(0)", "ROOT/b.txt(0)", "ROOT/c(0)",
        "ROOT/d(1)", "ROOT/e(0)", "ROOT/f(0)", "ROOT/g(0)"}},
      {"a",
       {"ROOT", "ROOT/a", "ROOT/b.txt", "ROOT/c", "ROOT/d", "ROOT/e", "ROOT/f", "ROOT/g"},
       {"ROOT(1)", "ROOT/a(1)", "ROOT/b.txt(0)", "ROOT/c(0)", "ROOT/d(1)", "ROOT/e(0)", "ROOT/f(0)", "ROOT/g(0)"}},
      // SkipDir from a file skips the rest of its directory.
      {"b.txt",
       {"ROOT", "ROOT/a", "ROOT/a/x.txt", "ROOT/a/y", "ROOT/a/y/z.txt", "ROOT/b.txt"},
       {"ROOT(1)", "ROOT/a(1)", "ROOT/a/x.txt(0)", "ROOT/a/y(1)", "ROOT/a/y/z.txt(0)", "ROOT/b.txt(0)"}},
      {"x.txt",
       {"ROOT", "ROOT/a", "ROOT/a/x.txt", "ROOT/b.txt", "ROOT/c", "ROOT/d", "ROOT/e", "ROOT/f", "ROOT/g"},
       {"ROOT(1)", "ROOT/a(1)", "ROOT/a/x.txt(0)", "ROOT/b.txt(0)", "ROOT/c(0)", "ROOT/d(1)", "ROOT/e(0)", "ROOT/f(0)",
        "ROOT/g(0)"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    bool stopped = filepath::Walk(root_, [&](const std::string& p, const filepath::FileInfo* info, const filepath::FileError*) {
      seen.push_back(rel(p));
      // info can be null when an error is reported, as the missing root in the next test shows, so
      // it is checked before its name is read.
      return info && info->name == c.skip ? filepath::WalkAction::SkipDir : filepath::WalkAction::Continue;
    });
    // The result is true for Stop; SkipDir must leave it false, even when it comes from a file
    // directly in the root and so ends the walk early.
    EXPECT_FALSE(stopped);
    EXPECT_EQ(seen, c.walk) << "skip " << c.skip;
    seen.clear();
    filepath::WalkDir(root_, [&](const std::string& p, const filepath::DirEntry* d, const filepath::FileError*) {
      seen.push_back(rel(p) + (d->IsDir() ? "(1)" : "(0)"));
      return d->name == c.skip ? filepath::WalkAction::SkipDir : filepath::WalkAction::Continue;
    });
    EXPECT_EQ(seen, c.walkDir) << "skip " << c.skip;
  }
}

TEST_F(FilepathFS, WalkStopAndMissingRoot) {
  int calls = 0;
  EXPECT_TRUE(filepath::Walk(root_, [&](const std::string&, const filepath::FileInfo*, const filepath::FileError*) {
    // The count includes the current call, so the third visit returns Stop; a total still at 3
    // afterwards proves that no further callback was made.
    return ++calls == 3 ? filepath::WalkAction::Stop : filepath::WalkAction::Continue;
  }));
  EXPECT_EQ(calls, 3);
  std::string got;
  // A root that does not exist is still handed to the callback, with null info and the lstat
  // error, rather than being passed over silently.
  filepath::Walk(root_ + "/nope", [&](const std::string& p, const filepath::FileInfo* info, const filepath::FileError* err) {
    got = rel(p) + (info ? " info " : " ") + (err ? rel(err->Error()) : "");
    return filepath::WalkAction::Continue;
  });
  EXPECT_EQ(got, "ROOT/nope lstat ROOT/nope: no such file or directory");
}

TEST_F(FilepathFS, Glob) {
  struct Case {
    std::string pattern;
    std::vector<std::string> want;
    bool bad;
  } cases[] = {
      {"/*.txt", {"ROOT/b.txt"}, false},
      {"/*/*.txt", {"ROOT/a/x.txt", "ROOT/c/x.txt", "ROOT/f/z.txt"}, false},
      {"/[", {}, true},
      {"/b.txt", {"ROOT/b.txt"}, false},
      {"/nope", {}, false},
      {"/?", {"ROOT/a", "ROOT/c", "ROOT/d", "ROOT/e", "ROOT/f", "ROOT/g"}, false},
      {"/a/*/z*", {"ROOT/a/y/z.txt"}, false},
  };
  for (const Case& c : cases) {
    filepath::Result<std::vector<std::string>> r = filepath::Glob(root_ + c.pattern);
    std::vector<std::string> got;
    for (const std::string& m : r.value) got.push_back(rel(m));
    EXPECT_EQ(got, c.want) << c.pattern;
    EXPECT_EQ(r.err.has_value(), c.bad) << c.pattern;
    if (r.err) {
      EXPECT_EQ(r.err->Error(), "syntax error in pattern");
    }
  }
}

// Covers links in the middle of a path, a link whose own target contains "..", a loop and missing
// names. For /e the error names the missing target and not the link.
TEST_F(FilepathFS, EvalSymlinks) {
  struct Case {
    std::string p, want, err;
  } cases[] = {
      {"/c/y/z.txt", "ROOT/a/y/z.txt", ""},
      {"/f/z.txt", "ROOT/a/y/z.txt", ""},
      {"/g", "", "EvalSymlinks: too many links"},
      {"/b.txt/x", "", "not a directory"},
      {"/missing", "", "lstat ROOT/missing: no such file or directory"},
      {"/a/../c/x.txt", "ROOT/a/x.txt", ""},
      {"/e", "", "lstat ROOT/missing: no such file or directory"},
  };
  for (const Case& c : cases) {
    filepath::Result<std::string> r = filepath::EvalSymlinks(root_ + c.p);
    EXPECT_EQ(rel(r.value), c.want) << c.p;
    EXPECT_EQ(r.err ? rel(r.err->Error()) : "", c.err) << c.p;
  }
}

TEST_F(FilepathFS, LstatAndAbs) {
  filepath::Result<filepath::FileInfo> fi = filepath::Lstat(root_ + "/c");
  ASSERT_TRUE(fi.ok());
  EXPECT_EQ(fi.value.mode, 0x80001ffu);  // Lrwxrwxrwx
  EXPECT_EQ(fi.value.name, "c");
  // A trailing slash must not leave the name empty: "/a/" still reports "a".
  fi = filepath::Lstat(root_ + "/a/");
  ASSERT_TRUE(fi.ok());
  EXPECT_EQ(fi.value.name, "a");
  EXPECT_TRUE(fi.value.IsDir());
  EXPECT_EQ(filepath::Lstat(root_ + "/b.txt").value.size, 1);
  EXPECT_EQ(filepath::Abs("/a/../b/").value, "/b");
  // A relative path is joined to the working directory.
  std::string wd = filepath::Abs(".").value;
  ASSERT_TRUE(filepath::IsAbs(wd));
  // The ".." cancels x as text, so x need not exist.
  EXPECT_EQ(filepath::Abs("x/../y").value, filepath::Join({wd, "y"}));
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // Both sides are resolved first because the same directory may be spelled through a symlink in
  // one of them.
  EXPECT_EQ(filepath::EvalSymlinks(wd).value, filepath::EvalSymlinks(cwd).value);
}

}  // namespace
