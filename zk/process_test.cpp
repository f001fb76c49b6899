#include "zk/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <set>
#include <thread>

#include "zk/files.h"
#include "zk/gocore.h"
#include "zk/strings.h"
#include "zk/switches.h"
#include "zk/test_fixture.h"

namespace zerl::zk {
namespace {

using zerl::zk::testing::ReadAllOf;
using zerl::zk::testing::TempDir;
using zerl::zk::testing::Unprivileged;

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  std::string old_;
};

std::string Cwd() {
  std::string wd;
  int e;
  gocore::Getwd(&wd, &e);
  return wd;
}

TEST(ZkProcess, SystemCmd) {
  struct {
    std::string program;
    std::vector<std::string> args;
    std::string want;
  } cases[] = {
      {"echo", {"a b"}, "a b\n"},
      {"printf", {"%s|", "x", "y"}, "x|y|"},
      {"false", {}, "QZERROR:failed: exit status 1"},
      {"sh", {"-c", "echo out; exit 3"}, "QZERROR:failed: exit status 3"},
      {"sh", {"-c", "echo x >&2"}, ""},
      {"sh", {"-c", "kill -9 $$"}, "QZERROR:failed: signal: killed"},
      {"cat", {}, ""},  // standard input is empty, not the test's
      {"zerl-no-such-prog", {}, "QZERROR:failed: exec: \"zerl-no-such-prog\": executable file not found in $PATH"},
      {"./zerl-nope", {}, "QZERROR:failed: fork/exec ./zerl-nope: no such file or directory"},
      {"/tmp", {}, "QZERROR:failed: fork/exec /tmp: permission denied"},
      {"", {}, "QZERROR:failed: exec: no command"},
  };
  struct stat null_st;
  bool null_is_device = stat("/dev/null", &null_st) == 0 && S_ISCHR(null_st.st_mode);
  for (const auto& c : cases) {
    if (c.program == "cat" && !null_is_device) continue;  // a damaged /dev/null holds data
    EXPECT_EQ(SystemCmd(c.program, c.args), c.want) << c.program;
  }
  std::string big = SystemCmd("head", {"-c", "300000", "/dev/zero"});  // more than a pipe holds
  EXPECT_EQ(big.size(), 300000u);
}

TEST(ZkProcess, ChildrenInheritOnlyStandardDescriptors) {
  // Allowed: 0..2 and what the test process itself holds open without close-on-exec.
  std::set<std::string> allowed{"0", "1", "2"};
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::stoi(e.path().filename().string());
    int flags = fcntl(fd, F_GETFD);
    if (flags >= 0 && !(flags & FD_CLOEXEC)) allowed.insert(e.path().filename().string());
  }
  for (const auto& n : SplitLines(SystemCmd("sh", {"-c", "ls /proc/$$/fd"}))) {
    if (n.empty()) continue;
    EXPECT_TRUE(allowed.count(n)) << "descriptor " << n << " leaked into the child";
  }
}

TEST(ZkProcess, StartedChildIsReaped) {
  TempDir t;
  std::string out = t / "args";
  t.Put("bin/cmd", "#!/bin/sh\nprintf '%s|' \"$@\" > " + out + "\n");
  chmod((t / "bin/cmd").c_str(), 0755);
  {
    ScopedEnv path("PATH", t / "bin");
    EXPECT_EQ(RunWinFileWithSystemDefault("f.txt"), "");
  }
  bool reaped = false;
  for (int i = 0; i < 500 && !reaped; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    reaped = ReadAllOf(out) == "/C|start||f.txt|" && waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
  }
  EXPECT_TRUE(reaped) << ReadAllOf(out);

  ScopedEnv path("PATH", t.path());
  EXPECT_EQ(RunWinFileWithSystemDefault("f.txt"), "exec: \"cmd\": executable file not found in $PATH");
}

TEST(ZkProcess, CreateTempFile) {
  TempDir t;
  ScopedEnv tmp("TMPDIR", t.path());
  auto [p, err] = CreateTempFile("", "x*.txt");
  ASSERT_FALSE(err) << err.text;
  std::string name = p.substr(t.path().size() + 1);
  EXPECT_EQ(p.substr(0, t.path().size() + 1), t.path() + "/");
  ASSERT_GT(name.size(), 5u);
  EXPECT_EQ(name.substr(0, 1), "x");
  EXPECT_EQ(name.substr(name.size() - 4), ".txt");
  EXPECT_EQ(name.substr(1, name.size() - 5).find_first_not_of("0123456789"), std::string::npos);
  struct stat st;
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  auto [digits, err2] = CreateTempFile(t.path() + "/", "");
  EXPECT_FALSE(err2);
  EXPECT_EQ(digits.substr(t.path().size() + 1).find_first_not_of("0123456789"), std::string::npos);
  auto [stars, err3] = CreateTempFile(t.path(), "a*b*c");
  EXPECT_EQ(stars.substr(t.path().size() + 1, 3), "a*b");

  EXPECT_EQ(std::get<1>(CreateTempFile(t.path(), "a/b")).text, "createtemp a/b: pattern contains path separator");
  auto [none, err4] = CreateTempFile(t / "none", "x");
  EXPECT_EQ(none, "");
  EXPECT_TRUE(err4.text.starts_with("open " + (t / "none") + "/x")) << err4.text;
  EXPECT_TRUE(err4.text.ends_with(": no such file or directory")) << err4.text;
}

TEST(ZkProcess, CopyFile) {
  TempDir t;
  std::string src = t.Put("src", "hello"), empty = t.Put("empty", ""), d = t.Dir("d");
  chmod(src.c_str(), 0600);
  std::string dst = t / "dst";
  mode_t old = umask(022);
  EXPECT_FALSE(CopyFile(src, dst, false, 0));
  umask(old);
  EXPECT_EQ(ReadAllOf(dst), "hello");
  struct stat st;
  stat(dst.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // not the source's bits

  t.Put("dst", "keep");
  EXPECT_EQ(CopyFile(src, dst, false, 0).text, "file " + dst + " already exists");
  EXPECT_EQ(ReadAllOf(dst), "keep");
  for (int64_t size : {int64_t(-1), int64_t(0), int64_t(1), int64_t(2), int64_t(1) << 50}) {
    t.Put("dst", "longer old content");
    EXPECT_FALSE(CopyFile(src, dst, true, size)) << size;
    EXPECT_EQ(ReadAllOf(dst), "hello") << size;
  }
  EXPECT_FALSE(CopyFile(empty, dst, true, 0));
  EXPECT_EQ(ReadAllOf(dst), "");

  std::string fifo = t / "fifo";
  mkfifo(fifo.c_str(), 0666);
  EXPECT_EQ(CopyFile(d, dst, true, 0).text, d + " is not a regular file");
  EXPECT_EQ(CopyFile(fifo, dst, true, 0).text, fifo + " is not a regular file");
  EXPECT_EQ(CopyFile(t / "none", dst, true, 0).text, "stat " + (t / "none") + ": no such file or directory");
  EXPECT_EQ(CopyFile(src, t / "no/dst", true, 0).text, "open " + (t / "no/dst") + ": no such file or directory");
  EXPECT_EQ(CopyFile(src, "/dev/full", true, 0).text, "write /dev/full: no space left on device");

  // The source itself, by its own name, a symbolic link or a hard link, is refused and kept.
  symlink(src.c_str(), (t / "link").c_str());
  link(src.c_str(), (t / "hard").c_str());
  for (const std::string& self : {src, t / "link", t / "hard", t.path() + "/./src"}) {
    Error e = CopyFile(src, self, true, 0);
    EXPECT_TRUE(e) << self;
    EXPECT_EQ(ReadAllOf(src), "hello") << self;
  }
}

TEST(ZkProcess, EnsureBasePath) {
  std::string wd = Cwd();
  struct {
    std::string name, want;
  } cases[] = {{"my.app", wd + "/my.app"}, {"a/b", wd + "/a/b"}, {".", wd}, {"x\\y", wd + "/x\\y"}, {"", "/"}};
  for (const auto& c : cases) {
    auto [p, err] = EnsureBasePath(c.name);
    EXPECT_FALSE(err);
    EXPECT_EQ(p, c.want) << c.name;
  }
  EXPECT_FALSE(IfFileExists(wd + "/a/b"));

  std::string app = GetApplicationPath();
  std::string exe = std::get<0>(LookPath(ProcessArgs()[0]));
  EXPECT_EQ(app, gocore::Dir(gocore::IsAbs(exe) ? exe : wd + "/" + exe) + "/");

  std::string name = "zk_base_" + std::to_string(getpid());
  std::string got = Unprivileged([&] { return std::get<0>(EnsureBasePath(name)); });
  if (got != "SKIP") {
    EXPECT_EQ(got, app);  // may not make the folder under "/": the executable's folder
    EXPECT_FALSE(IfFileExists("/" + name));
  }
  if (access("/", W_OK) == 0) {
    EXPECT_EQ(std::get<0>(EnsureBasePath(name)), "/" + name);
    EXPECT_TRUE(IsDirectory("/" + name));
    rmdir(("/" + name).c_str());
    SaveStringToFile("", "/" + name);  // a file in the way
    EXPECT_EQ(std::get<0>(EnsureBasePath(name)), app);
    unlink(("/" + name).c_str());
  }
}

TEST(ZkProcess, GetCurrentThreadID) {
  struct {
    std::string head, want;
  } cases[] = {
      {"goroutine 18 [running]:\nmain.main()", "18"},
      {"goroutine 1 [chan receive]:", "1"},
      {"goroutine x [running]:", "QZERROR:failed to get goroutine id: strconv.Atoi: parsing \"x\": invalid syntax"},
      {"", "QZERROR:failed to get goroutine id: strconv.Atoi: parsing \"\": invalid syntax"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetCurrentThreadID(c.head), c.want) << c.head;
}

TEST(ZkProcessDeathTest, Exit) {
  EXPECT_EXIT(Exit({}), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(Exit({3, 4}), ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace zerl::zk
