#include "zk/goerr.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>

namespace zerl::zk {
namespace {

TEST(ZkGoErr, Texts) {
  struct {
    int e;
    const char* text;
  } errnos[] = {{EPERM, "operation not permitted"}, {ENOENT, "no such file or directory"},
                {EACCES, "permission denied"},      {EEXIST, "file exists"},
                {EISDIR, "is a directory"},         {ENOSPC, "no space left on device"},
                {ENAMETOOLONG, "file name too long"}, {200, "errno 200"},
                {0, "errno 0"},                     {-1, "errno -1"}};
  for (const auto& c : errnos) EXPECT_EQ(ErrnoText(c.e), c.text) << c.e;
  EXPECT_EQ(SignalText(SIGKILL), "killed");
  EXPECT_EQ(SignalText(99), "signal 99");

  Error p = PathError("open", "/p", EACCES);
  EXPECT_EQ(p.text, "open /p: permission denied");
  EXPECT_EQ(p.kind, Error::Kind::Path);
  EXPECT_TRUE(p);
  EXPECT_FALSE(NoError());
  EXPECT_EQ(EofError().text, "EOF");
  EXPECT_EQ(ExecError("x", kErrNotFound).text, "exec: \"x\": executable file not found in $PATH");
  EXPECT_EQ(ExecError("a\"\x01\xFF", "c").text, "exec: \"a\\\"\\x01\\xff\": c");
  EXPECT_EQ(ExitError(1 << 8).text, "exit status 1");
  EXPECT_EQ(WaitStatusText(SIGKILL), "signal: killed");
  EXPECT_EQ(WaitStatusText(SIGSEGV | 0x80), "signal: segmentation fault (core dumped)");
}

TEST(ZkGoErr, ErrorTexts) {
  Error bare = ErrorStringToError("QZERROR:");
  EXPECT_TRUE(bare);
  EXPECT_EQ(bare.text, "");
  EXPECT_EQ(ErrorStringToError("QZERROR:x").text, "x");
  for (const char* plain : {"", "QZERROR", "qzerror:x", " QZERROR:x"}) EXPECT_FALSE(ErrorStringToError(plain)) << plain;
  EXPECT_EQ(ErrToStr(PathError("open", "/p", EACCES)), "QZERROR:open /p: permission denied");
  EXPECT_EQ(ErrToStr(NoError()), "");
  EXPECT_EQ(ErrorToString(NewError("")), "QZERROR:");
}

}  // namespace
}  // namespace zerl::zk
