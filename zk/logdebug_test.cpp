/*
 * Runs the log file, debug buffer and clipboard functions against real files, threads and child
 * processes. Cases that need another working folder fork a child, so the test process keeps its
 * own. The clipboard cases first use shell scripts in place of the tools, found through a PATH
 * that PathOnly narrows to one folder, and then the real xclip on a server that Xvfb starts. The
 * log path, the debug switch and the environment belong to the whole process, so a test can see
 * what an earlier one left behind.
 */
#include "zk/logdebug.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <regex>
#include <thread>

#include "zk/errtext.h"
#include "zk/test_fixture.h"
#include "zk/timeutil.h"

namespace zerl::zk {
namespace {

using testing::ReadAllOf;
using testing::TempDir;

// The stamp of LogWithTime: the local time's default text with its monotonic reading.
const char* kFullStamp = R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d(\.\d{1,9})? [+-]\d{4} \S+ m=\+\d+\.\d{9}\] )";

// The forked child inherits the log path, so this must run before LogEntries calls SetLogFile in
// the same process.
TEST(LogDebug, DefaultLogFileInTheWorkingFolder) {
  TempDir dir;
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(2);
    LogWithTime("x");
    // _exit keeps the child from running the test runner's exit handlers and from flushing its
    // copy of the stdio buffers.
    _exit(0);
  }
  int status;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // A backslash is an ordinary character in a file name here, so the default path is one name
  // inside the folder.
  std::string log = ReadAllOf(dir / "c:\\zk.log");
  EXPECT_TRUE(std::regex_match(log, std::regex(std::string(kFullStamp) + "x\n"))) << log;
}

TEST(LogDebug, LogEntries) {
  TempDir dir;
  std::string path = dir / "log.txt";
  SetLogFile(path);
  std::string seen_format;
  // The fill gets the format with the stamp in front and the line end already added; the check of
  // seen_format relies on that.
  auto fill = [&](std::string_view f) {
    seen_format = f;
    std::string s(f);
    return s.replace(s.find("%s"), 2, "v\n");
  };
  LogWithTime("%s", fill);       // a value's line end does not stop the entry's
  LogWithTime("%s\n", fill);     // a format's does
  LogWithTimeCompact("c%s", fill);
  std::string saved = TimeFormatCompact2;
  // The stamp format is read again for each entry: with "15h04" an entry made at 9:05 begins
  // "[09h05]".
  TimeFormatCompact2 = "15h04";
  LogWithTimeCompact("own");
  TimeFormatCompact2 = saved;
  EXPECT_TRUE(std::regex_match(seen_format, std::regex(R"(\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\] c%s\n)"))) << seen_format;
  std::string f = kFullStamp;
  // Both of the first two entries end "v\n\n". For "%s" one line end comes from the value and one
  // is added, because the format ends in "s"; for "%s\n" the second is the format's own.
  std::string want = f + "v\n\n" + f + "v\n\n" + R"(\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\] cv\n\n)" + R"(\[\d\dh\d\d\] own\n)";
  std::string log = ReadAllOf(path);
  EXPECT_TRUE(std::regex_match(log, std::regex(want))) << log;

  // The failed open must neither raise an error nor create the folders on the way to the file.
  SetLogFile(dir / "missing/folder/log.txt");
  LogWithTime("lost");  // ignored
  EXPECT_NE(access((dir / "missing").c_str(), F_OK), 0);
}

TEST(LogDebug, DebugBuffer) {
  ClearDebug();
  DebugModeG = false;
  AddDebug("a");
  AddDebugF("b");
  EXPECT_EQ(GetDebug(), "");
  DebugModeG = true;
  AddDebug("a");
  AddDebug("b");
  EXPECT_EQ(GetDebug(), "a\nb\n");
  // The second read shows that GetDebug leaves the buffer as it was.
  EXPECT_EQ(GetDebug(), "a\nb\n");
  ClearDebug();
  EXPECT_EQ(GetDebug(), "");
  AddDebugF("n=%d", [](std::string_view f) {
    std::string s(f);
    return s.replace(s.find("%d"), 2, "5");
  });
  // Unlike the log functions, AddDebugF adds its line end even after a format that has one, hence
  // the blank line after "end".
  AddDebugF("end\n");
  EXPECT_TRUE(std::regex_match(GetDebug(), std::regex(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] n=5\n)"
                                                       R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] end\n\n)")))
      << GetDebug();

  // Four threads append 1000 lines of 10 digits and a line end, 44000 bytes in all. A lost append
  // would show in the size.
  ClearDebug();
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; t++)
    ts.emplace_back([] {
      for (int i = 0; i < 1000; i++) AddDebug("0123456789");
    });
  for (auto& t : ts) t.join();
  std::string all = GetDebug();
  EXPECT_EQ(all.size(), 4000u * 11);
  EXPECT_EQ(all.find_first_not_of("0123456789\n"), std::string::npos);
  DebugModeG = false;
  ClearDebug();
}

// PATH set to a folder of its own for the life of the object.
class PathOnly {
 public:
  // The old PATH is copied before setenv runs, since setenv may invalidate the pointer that getenv
  // returned.
  explicit PathOnly(const std::string& dir) : saved_(getenv("PATH") ? getenv("PATH") : "") {
    setenv("PATH", dir.c_str(), 1);
    const char* wl = getenv("WAYLAND_DISPLAY");
    if (wl) saved_wl_ = wl;
    // Cleared so that a Wayland session on the machine running the tests cannot influence which
    // tool is tried.
    unsetenv("WAYLAND_DISPLAY");
  }
  ~PathOnly() {
    setenv("PATH", saved_.c_str(), 1);
    if (!saved_wl_.empty()) setenv("WAYLAND_DISPLAY", saved_wl_.c_str(), 1);
  }

 private:
  std::string saved_, saved_wl_;
};

std::string Script(const TempDir& dir, const std::string& name, const std::string& body) {
  std::string p = dir.Put("bin/" + name, "#!/bin/sh\n" + body + "\n");
  chmod(p.c_str(), 0755);
  return p;
}

TEST(LogDebug, ClipboardWithoutTools) {
  TempDir dir;
  // The folder exists but is empty, so no tool can be found, whatever the machine has installed.
  dir.Dir("bin");
  PathOnly path(dir / "bin");
  EXPECT_EQ(GetClipText(),
            "QZERROR:could not get text from clipboard: no clipboard tool found (wl-paste/wl-copy, xclip or xsel)");
  EXPECT_EQ(GetClipboardTextWithDefault("def"), "def");
  EXPECT_EQ(GetClipboardTextDefaultEmpty(), "");
  SetClipText("ignored");
  std::string err;
  EXPECT_FALSE(WriteClipboard("x", &err));

  std::string file = dir.Put("f.txt", "from file");
  EXPECT_EQ(GetTextFromFileOrClipboard(file, "def"), "from file");
  EXPECT_EQ(GetTextFromFileOrClipboard(dir / "none.txt", "def"), "def");
  EXPECT_EQ(GetTextFromFileOrClipboard(dir.path(), "def"), "def");  // exists, cannot be read
  // A blank path goes to the clipboard even when a file of that name is there.
  dir.Put("  ", "blank named");
  pid_t pid = fork();
  if (pid == 0) {
    // In this folder the relative name of two blanks would reach the file just written. The exit
    // status carries the comparison back to the parent.
    if (chdir(dir.path().c_str()) != 0) _exit(2);
    _exit(GetTextFromFileOrClipboard("  ", "def") == "def" ? 0 : 1);
  }
  int status;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(LogDebug, ClipboardToolFailuresAndTimeOut) {
  TempDir dir;
  Script(dir, "xclip", "echo 'Error: no display' >&2; exit 2");
  Script(dir, "xsel", "printf 'from xsel'");
  PathOnly path(dir / "bin");
  // The first tool fails, the next one answers.
  EXPECT_EQ(GetClipText(), "from xsel");
  // cat and sleep need full paths because PATH holds just the scripts' folder. With both tools
  // failing, the message is that of the first one tried.
  Script(dir, "xsel", "/bin/cat >/dev/null; exit 1");
  EXPECT_EQ(GetClipText(), "QZERROR:could not get text from clipboard: xclip: exit status 2: Error: no display");
  std::string err;
  EXPECT_FALSE(WriteClipboard("text", &err));
  // A failed write reports the exit status alone, while a failed read also carries what the tool
  // wrote to stderr.
  EXPECT_EQ(err, "xclip: exit status 2");

  // exec turns the shell itself into the sleep, so ending the tool leaves no orphan holding its
  // pipes open.
  Script(dir, "xclip", "exec /bin/sleep 20");
  std::remove((dir / "bin/xsel").c_str());
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(GetClipText(), "QZERROR:could not get text from clipboard: xclip: timed out");
  // 1 MiB is more than a pipe holds by default, so the write blocks on a tool that does not read.
  EXPECT_FALSE(WriteClipboard(std::string(1 << 20, 'x'), &err));  // never read: the write times out too
  EXPECT_EQ(err, "xclip: timed out");
  auto s = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - t0).count();
  // Two runs of at most 3 seconds plus 2 for slack give a limit of 8, well below the script's 20.
  EXPECT_LT(s, 2 * kClipboardTimeoutMs / 1000 + 2);
}

// A virtual X server for the test's life, on a display number it picks itself.
class Xvfb {
 public:
  // The server writes its display number and a line end to descriptor 3 once it is up, so reading
  // that line also waits for the start. A line "99" makes the display ":99"; if the server cannot
  // start, display_ stays empty.
  Xvfb() {
    int p[2];
    if (pipe(p) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(p[1], 3);
      int null_fd = open("/dev/null", O_RDWR);
      dup2(null_fd, 1);
      dup2(null_fd, 2);
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "64x64x24", (char*)nullptr);
      _exit(127);
    }
    // Without this close the read below would not see the end of the pipe when the server exits
    // silently.
    close(p[1]);
    std::string num;
    char c;
    while (read(p[0], &c, 1) == 1 && c != '\n') num += c;
    close(p[0]);
    if (!num.empty()) display_ = ":" + num;
  }
  ~Xvfb() { Stop(); }
  // May be called again, as the destructor does after an explicit Stop. The test on pid_ matters:
  // kill with -1 would signal every process the user may signal.
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

bool OnPath(const char* name) {
  std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

TEST(LogDebug, ClipboardThroughXclipUnderXvfb) {
  if (!OnPath("Xvfb") || !OnPath("xclip")) GTEST_SKIP() << "Xvfb or xclip not installed";
  Xvfb x;
  if (x.display().empty()) GTEST_SKIP() << "Xvfb did not start";
  std::string saved = getenv("DISPLAY") ? getenv("DISPLAY") : "";
  setenv("DISPLAY", x.display().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");

  // A fresh server has no owner for the clipboard, which the read reports as an error text.
  EXPECT_TRUE(IsErrorString(GetClipText()));  // nothing there yet
  std::string big(300000, 'z');
  for (const std::string& text : {std::string("h\xc3\xa9llo\nworld\n"), std::string("a"), big}) {
    SetClipText(text);
    EXPECT_EQ(GetClipText(), text) << text.size();
    EXPECT_EQ(GetClipboardTextWithDefault("def"), text);
  }
  x.Stop();
  std::string gone = GetClipText();
  // rfind from position 0 compares the beginning alone, since the rest is the tool's own wording.
  EXPECT_EQ(gone.rfind("QZERROR:could not get text from clipboard: xclip: exit status 1", 0), 0u) << gone;
  EXPECT_EQ(GetClipboardTextWithDefault("def"), "def");
  if (saved.empty())
    unsetenv("DISPLAY");
  else
    setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
}  // namespace zerl::zk
