#include "zk/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "zk/fileio.h"
#include "zk/test_fixture.h"

namespace zerl::zk {
namespace {

using zerl::zk::testing::ReadAllOf;
using zerl::zk::testing::TempDir;
using zerl::zk::testing::Unprivileged;

TEST(ZkFiles, PathTests) {
  TempDir t;
  std::string f = t.Put("f", "x"), d = t.Dir("d");
  std::string fifo = t / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  symlink(f.c_str(), (t / "lf").c_str());
  symlink(d.c_str(), (t / "ld").c_str());
  symlink((t / "none").c_str(), (t / "dangling").c_str());
  struct {
    std::string path;
    bool exists, file, dir;
  } cases[] = {
      {f, true, true, false},          {d, true, false, true},
      {t / "lf", true, true, false},   {t / "ld", true, false, true},
      {t / "dangling", false, false, false}, {t / "none", false, false, false},
      {f + "/x", false, false, false}, {fifo, true, false, false},  // no writer: must not wait
      {"/dev/zero", true, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IfFileExists(c.path), c.exists) << c.path;
    EXPECT_EQ(IsFile(c.path), c.file) << c.path;
    EXPECT_EQ(IsDirectory(c.path), c.dir) << c.path;
  }
}

TEST(ZkFiles, PermissionDenied) {
  TempDir t;
  std::string f = t.Put("secret", "x"), d = t.Dir("closed");
  chmod(f.c_str(), 0);
  chmod(d.c_str(), 0);
  std::string got = Unprivileged([&] {
    std::string r;
    r += IfFileExists(f) ? "exists " : "missing ";
    r += IsFile(f) ? "file " : "notfile ";
    r += IsDirectory(d) ? "dir " : "notdir ";
    r += LoadStringFromFile(f) + "|";
    r += std::get<0>(LoadStringFromFileB(d + "/x")) + "|";
    r += SaveStringToFile("x", f) + "|";
    r += EnsureMakeDirsE(d + "/sub").text;
    return r;
  });
  if (got == "SKIP") GTEST_SKIP() << "cannot drop root";
  EXPECT_EQ(got, "exists notfile notdir QZERROR:open " + f + ": permission denied|file not exists|QZERROR:open " + f +
                     ": permission denied|failed to make directory");
}

TEST(ZkFiles, Loaders) {
  TempDir t;
  std::string f = t.Put("f", "a\r\nb\xEF\xBB\xBF"), empty = t.Put("e", ""), d = t.Dir("d");
  std::string missing = t / "missing";

  EXPECT_EQ(LoadStringFromFile(f), "a\r\nb\xEF\xBB\xBF");
  EXPECT_EQ(LoadStringFromFile(empty), "");
  EXPECT_EQ(LoadStringFromFile(missing), "QZERROR:文件不存在");
  EXPECT_EQ(LoadStringFromFile(d), "QZERROR:read " + d + ": is a directory");
  EXPECT_EQ(LoadStringFromFileWithDefault(missing, "def"), "def");
  EXPECT_EQ(LoadStringFromFileWithDefault(d, "def"), "def");
  EXPECT_EQ(LoadStringFromFileB(missing), std::make_tuple(std::string("file not exists"), false));
  EXPECT_EQ(LoadStringFromFileB(d), std::make_tuple("read " + d + ": is a directory", false));
  EXPECT_EQ(LoadStringFromFileB(f), std::make_tuple(std::string("a\r\nb\xEF\xBB\xBF"), true));
  auto [s, err] = LoadStringFromFileE(missing);
  EXPECT_EQ(err.text, "file not exists");
  auto [s2, err2] = LoadStringFromFileE(d);
  EXPECT_EQ(err2.kind, Error::Kind::Path);
  EXPECT_EQ(err2.op, "read");

  std::string fifo = t / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  EXPECT_EQ(LoadStringFromFile(fifo), "");  // no writer: the end of input at once
}

TEST(ZkFiles, LoadBytes) {
  TempDir t;
  std::string f = t.Put("f", "abc"), empty = t.Put("e", "");
  Bytes abc{'a', 'b', 'c'};
  struct {
    std::string path;
    int64_t count;
    std::optional<Bytes> want;
    std::string err;
  } cases[] = {
      {f, 3, abc, ""},
      {f, 0, abc, ""},
      {f, -5, abc, ""},
      {f, 2, Bytes{'a', 'b'}, ""},
      {f, 4, std::nullopt, "read bytes not identical"},
      {f, 10, std::nullopt, "read bytes not identical"},
      {f, INT64_MAX, std::nullopt, "read bytes not identical"},  // no allocation of that size
      {empty, 1, std::nullopt, "EOF"},
      {empty, 0, Bytes{}, ""},
      {t / "none", 1, std::nullopt, "file not exists"},
      {t.path(), 1, std::nullopt, "read " + t.path() + ": is a directory"},
      {"/dev/zero", 5, Bytes(5, 0), ""},
      {"/dev/zero", int64_t(1) << 40, std::nullopt, "read bytes not identical"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadBytes(c.path, c.count), c.want) << c.path << " " << c.count;
    auto [b, err] = LoadBytesFromFileE(c.path, c.count);
    EXPECT_EQ(b, c.want) << c.path << " " << c.count;
    EXPECT_EQ(err.text, c.err) << c.path << " " << c.count;
  }
}

TEST(ZkFiles, Savers) {
  TempDir t;
  std::string f = t / "f";
  EXPECT_EQ(AppendStringToFile("a", f), "");
  EXPECT_EQ(AppendStringToFile("b", f), "");
  EXPECT_EQ(ReadAllOf(f), "ab");
  EXPECT_EQ(SaveStringToFile("", f), "");
  EXPECT_EQ(ReadAllOf(f), "");
  std::string big(10000, 'z');
  EXPECT_FALSE(SaveStringToFileE(big, f));
  EXPECT_EQ(ReadAllOf(f), big);

  mode_t old = umask(022);
  std::string fresh = t / "fresh";
  SaveStringToFile("x", fresh);
  umask(old);
  struct stat st;
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  std::string nodir = t / "nodir/f";
  EXPECT_EQ(SaveStringToFile("x", nodir), "QZERROR:open " + nodir + ": no such file or directory");
  EXPECT_EQ(SaveStringToFileE("x", t.path()).text, "open " + t.path() + ": is a directory");
  EXPECT_FALSE(IfFileExists(t / "nodir"));
}

TEST(ZkFiles, FullDiskIsReported) {
  // Small texts fail in the final flush, large ones in a direct write.
  for (const std::string& text : {std::string("x"), std::string(5000, 'y')}) {
    EXPECT_EQ(SaveStringToFile(text, "/dev/full"), "QZERROR:write /dev/full: no space left on device");
    EXPECT_EQ(AppendStringToFile(text, "/dev/full"), "QZERROR:write /dev/full: no space left on device");
    EXPECT_EQ(SaveStringToFileE(text, "/dev/full").text, "write /dev/full: no space left on device");
  }
  EXPECT_EQ(SaveStringToFile("", "/dev/full"), "");  // nothing to write
}

TEST(ZkFiles, EnsureMakeDirs) {
  TempDir t;
  std::string f = t.Put("f", "x");
  EXPECT_EQ(EnsureMakeDirs(t / "a/b/c"), "");
  EXPECT_TRUE(IsDirectory(t / "a/b/c"));
  EXPECT_EQ(EnsureMakeDirs(t / "a/b/c"), "");
  EXPECT_EQ(EnsureMakeDirs(f), "QZERROR:a file with same name exists");
  EXPECT_EQ(EnsureMakeDirsE(f).text, "a file with same name exists");
  EXPECT_EQ(EnsureMakeDirs(f + "/sub"), "QZERROR:failed to make directory");
  EXPECT_EQ(EnsureMakeDirsE("/proc/zk_no/x").text, "failed to make directory");
  EXPECT_EQ(MkdirAll(f + "/sub/x", 0777).text, "mkdir " + f + ": not a directory");
  EXPECT_EQ(MkdirAll("/proc/zk_no/x", 0777).text, "mkdir /proc/zk_no: no such file or directory");
  EXPECT_EQ(EnsureMakeDirs(t / "trail/"), "");
  EXPECT_TRUE(IsDirectory(t / "trail"));
}

TEST(ZkFiles, DescriptorsAreCloseOnExec) {
  TempDir t;
  std::string f = t.Put("f", "x");
  Error err;
  for (int fd : {fileio::OpenRead(f, &err), fileio::Open(f, O_RDWR | O_APPEND, 0, &err)}) {
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
    close(fd);
  }
}

}  // namespace
}  // namespace zerl::zk
