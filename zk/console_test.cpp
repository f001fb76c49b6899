/*
 * Checks the buffered reader directly on pipes, and the console functions in forked children whose
 * standard input is a pipe, a directory or a pseudo-terminal. Start forks a child that sends the
 * function's result back on one pipe and its standard output on another, and Collect joins the two
 * with "|". The parent does not touch the shared reader, so a child starts with an empty one. The
 * password tests wait until the child has switched echo off before they type or send a signal.
 */
#include "zk/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "zk/test_fixture.h"

namespace zerl::zk {
namespace {

using Status = InputReader::Status;

// A pipe fed by a thread in the given pieces, so that lines cross the reader's reads.
class Feed {
 public:
  // The thread owns the write end and closes it after the last piece, which is what the reader
  // sees as the end of input.
  explicit Feed(std::vector<std::string> pieces) {
    int p[2];
    if (pipe(p) != 0) std::abort();
    fd_ = p[0];
    writer_ = std::thread([w = p[1], pieces = std::move(pieces)] {
      for (const auto& s : pieces) {
        size_t off = 0;
        while (off < s.size()) {
          ssize_t n = write(w, s.data() + off, s.size() - off);
          if (n <= 0) break;
          off += size_t(n);
        }
        // The pause gives the reader time to take one piece before the next arrives; without it,
        // several pieces could merge into one read.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      close(w);
    });
  }
  // Draining comes first: a reader that stopped early may leave the thread blocked on a full pipe,
  // and closing the read end under it would raise SIGPIPE. The drain ends when the thread closes
  // its end, so the join cannot hang.
  ~Feed() {
    char buf[4096];
    while (read(fd_, buf, sizeof buf) > 0) {
    }
    close(fd_);
    writer_.join();
  }
  int fd() const { return fd_; }

 private:
  int fd_;
  std::thread writer_;
};

// Each result as "line", "<EOF>" or "<FAIL:message>".
std::string Next(InputReader& r, bool word = false) {
  std::string s, err;
  Status st = word ? r.ReadWord(&s, &err) : r.ReadLine(&s, &err);
  if (st == Status::Eof) return "<EOF>";
  if (st == Status::Fail) return "<FAIL:" + err + ">";
  return s;
}

TEST(Console, ReaderLines) {
  // These sizes sit on the limit, which counts the line's end: 65535 bytes and "\n" make 65536 and
  // pass, while 65535 bytes and "\r\n" make 65537 and fail, although the "\r" would be dropped.
  const std::string a65535(65535, 'a'), a65536(65536, 'a');
  const std::string too_long = "<FAIL:bufio.Scanner: token too long>";
  const struct {
    std::vector<std::string> pieces;
    std::vector<std::string> want;
  } cases[] = {
      {{"a\nb\n"}, {"a", "b", "<EOF>", "<EOF>"}},
      {{"a\r\nb"}, {"a", "b", "<EOF>"}},
      {{""}, {"<EOF>", "<EOF>"}},
      {{"\n\r\n"}, {"", "", "<EOF>"}},
      {{"x\ry\n", "\r"}, {"x\ry", "", "<EOF>"}},
      {{"li", "ne o", "ne\nline", " two\n"}, {"line one", "line two", "<EOF>"}},
      {{a65535 + "\n", "z\n"}, {a65535, "z", "<EOF>"}},
      {{a65535}, {a65535, "<EOF>"}},
      {{a65536 + "\n"}, {too_long, too_long}},
      {{a65535 + "\r\n"}, {too_long}},
      {{a65536}, {too_long}},
      {{"short\n", a65536, "\nnext\n"}, {"short", too_long, too_long}},
  };
  for (const auto& c : cases) {
    Feed f(c.pieces);
    InputReader r(f.fd());
    // Reading on after a failure or the end shows that both stick: in the last case "next" is
    // never delivered.
    for (size_t i = 0; i < c.want.size(); i++)
      EXPECT_EQ(Next(r), c.want[i]) << "case " << (&c - cases) << " read " << i;
  }
}

TEST(Console, ReaderWords) {
  const struct {
    const char* input;
    std::vector<std::string> want;  // word reads, then one line read
  } cases[] = {
      {"hello\nnext\n", {"hello", "next"}},
      {"  \thello  \r\nnext\n", {"hello", "next"}},
      {"hello world\nnext\n", {"<FAIL:expected newline>", "next"}},
      {"\nnext\n", {"<FAIL:unexpected newline>", "next"}},
      {"\r\nnext\n", {"<FAIL:unexpected newline>", "next"}},
      {"", {"<EOF>", "<EOF>"}},
      {"   ", {"<EOF>", "<EOF>"}},
      {"last", {"last", "<EOF>"}},
      {"\xc2\xa0hi\xc2\xa0\nnext\n", {"hi", "next"}},  // U+00A0 is a space
      {"h\xc3\xa9llo\n", {"h\xc3\xa9llo", "<EOF>"}},
      {"bad\xe0\n", {"bad\xe0", "<EOF>"}},
  };
  for (const auto& c : cases) {
    Feed f({c.input});
    InputReader r(f.fd());
    EXPECT_EQ(Next(r, true), c.want[0]) << c.input;
    // The line read shows where the word read stopped. After "hello world" it must give "next",
    // not " world".
    EXPECT_EQ(Next(r), c.want[1]) << c.input;
  }
}

std::string ReadFd(int fd) {
  std::string s;
  char buf[4096];
  // Ends only when every copy of the write end is closed, so callers close their own copy first.
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, size_t(n));
  return s;
}

// A child whose standard input is in_fd and whose standard output is captured, running fn.
struct Child {
  pid_t pid = -1;
  int res = -1, out = -1;
};

Child Start(int in_fd, const std::function<std::string()>& fn) {
  int out[2], res[2];
  if (pipe(out) != 0 || pipe(res) != 0) std::abort();
  Child c;
  c.pid = fork();
  if (c.pid == 0) {
    dup2(in_fd, 0);
    dup2(out[1], 1);
    close(out[0]);
    close(res[0]);
    // The result travels on its own pipe, so it cannot mix with the prompts that fn prints to
    // standard output.
    std::string r = fn();
    if (write(res[1], r.data(), r.size()) < 0) _exit(3);
    // _exit skips exit handlers and stdio flushing, which would otherwise repeat in the child what
    // the test process had buffered before the fork.
    _exit(0);
  }
  // If the parent kept these write ends, ReadFd in Collect would never see the end.
  close(out[1]);
  close(res[1]);
  c.res = res[0];
  c.out = out[0];
  return c;
}

// What fn returned, "|", and the child's output.
std::string Collect(Child& c) {
  // Each pipe is read to its end in turn, so the child's texts must fit in a pipe's buffer, or it
  // could block on the one not being read.
  std::string got = ReadFd(c.res) + "|" + ReadFd(c.out);
  close(c.res);
  close(c.out);
  int status;
  waitpid(c.pid, &status, 0);
  return got;
}

std::string InChild(int in_fd, const std::function<std::string()>& fn) {
  Child c = Start(in_fd, fn);
  return Collect(c);
}

// Every console input function reads through the one shared reader: lines that arrived in
// one block are all there for the next call, whichever function makes it.
TEST(Console, SharedReaderLosesNoLine) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  std::string input = "one\ntwo\nthree\nfour words\nfive\n";
  ASSERT_EQ(write(p[1], input.data(), input.size()), ssize_t(input.size()));
  // Closed before the fork, so that the child does not inherit a write end and wait forever for
  // the end of input.
  close(p[1]);
  std::string got = InChild(p[0], [] {
    std::string r = GetInputBufferedScan();
    r += "," + GetInputf("name? ");
    r += "," + GetInputf("%d", [](std::string_view f) { return std::string(f) == "%d" ? "filled " : "?"; });
    // The word read fails on "four words" but consumes the whole line, so the next call gets
    // "five".
    r += "," + GetUserInput("word> ");
    r += "," + GetUserInput("");
    r += "," + GetInputBufferedScan();
    r += "," + GetInputf("");
    return r;
  });
  close(p[0]);
  EXPECT_EQ(got,
            "one,two,three,QZERROR:expected newline,five,QZERROR:EOF,QZERROR:EOF|name? filled word> ");
}

TEST(Console, ReadFailureAndNoTerminal) {
  testing::TempDir dir;
  // A directory opens for reading but its read fails, which gives a real read error. The second
  // call must report the same one.
  int d = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(d, 0);
  EXPECT_EQ(InChild(d, [] { return GetInputBufferedScan() + "," + GetUserInput(""); }),
            "QZERROR:read /dev/stdin: is a directory,QZERROR:read /dev/stdin: is a directory|");
  close(d);
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  ASSERT_EQ(write(p[1], "pw\n", 3), 3);
  close(p[1]);
  EXPECT_EQ(InChild(p[0], [] { return GetInputPasswordf("Password: "); }),
            "QZERROR:failed to get password: inappropriate ioctl for device|Password: ");
  close(p[0]);
}

// A pseudo-terminal as the child's standard input; the parent types on the master side.
struct Pty {
  int master = -1, slave = -1;
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    // On failure slave stays -1, which the tests catch with ASSERT_GE.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  bool Echo() {
    struct termios t;
    // The settings belong to the terminal, not to a process, so the parent sees here what the
    // child changed.
    return tcgetattr(slave, &t) == 0 && (t.c_lflag & ECHO);
  }
  // Waits until the child has switched echo off.
  bool WaitEchoOff() {
    // Gives up after 2000 waits of a millisecond, about two seconds.
    for (int i = 0; i < 2000; i++) {
      if (!Echo()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  void Type(std::string_view s) {
    if (write(master, s.data(), s.size()) != ssize_t(s.size())) ADD_FAILURE() << "type";
  }
  // What the terminal has echoed back so far.
  std::string Echoed() {
    std::string s;
    char buf[256];
    struct pollfd p = {master, POLLIN, 0};
    // Stops once the terminal has been quiet for 50 milliseconds.
    while (poll(&p, 1, 50) > 0) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      s.append(buf, size_t(n));
    }
    return s;
  }
};

TEST(Console, PasswordWithoutEchoAndEchoBack) {
  const struct {
    const char* typed;
    const char* want;
  } cases[] = {
      {"secret\n", "secret|Password: "},
      {"s p\r\n", "s p|Password: "},  // the terminal turns the carriage return into the line end
      {"\x04", "QZERROR:failed to get password: EOF|Password: "},
  };
  for (const auto& c : cases) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    ASSERT_TRUE(pty.Echo());
    Child child = Start(pty.slave, [] {
      std::string r = GetInputPasswordf("Password: ");
      struct termios t;
      // Checked inside the child as well, so the settings must be back when the call returns, not
      // merely when the process ends.
      if (tcgetattr(0, &t) != 0 || !(t.c_lflag & ECHO)) r += " (echo left off)";
      return r;
    });
    EXPECT_TRUE(pty.WaitEchoOff());
    pty.Type(c.typed);
    std::string got = Collect(child);
    EXPECT_EQ(got, c.want);
    EXPECT_TRUE(pty.Echo());
    // The prompt goes to the output pipe, so an "s" here could only be an echoed typed letter. An
    // echoed line end does not count.
    EXPECT_EQ(pty.Echoed().find("s"), std::string::npos) << c.typed;
  }
}

// A signal during the read gives the terminal back before the signal's own action runs.
TEST(Console, PasswordEchoBackOnSignal) {
  {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    pid_t pid = fork();
    if (pid == 0) {
      dup2(pty.slave, 0);
      GetInputPasswordf("");
      // Reached only if the signal did not end the child; the WIFSIGNALED check then fails.
      _exit(0);
    }
    ASSERT_TRUE(pty.WaitEchoOff());
    kill(pid, SIGTERM);
    int status;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(pty.Echo());
  }
  {
    // An ignored interrupt ends the read with a failure; the ignoring stays in place.
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    Child c = Start(pty.slave, [] {
      // Set before the read, so the call finds SIGINT ignored and has to leave it that way.
      signal(SIGINT, SIG_IGN);
      std::string r = GetInputPasswordf("");
      struct sigaction now;
      sigaction(SIGINT, nullptr, &now);
      return r + (now.sa_handler == SIG_IGN ? " (still ignored)" : " (changed)");
    });
    ASSERT_TRUE(pty.WaitEchoOff());
    kill(c.pid, SIGINT);
    EXPECT_EQ(Collect(c), "QZERROR:failed to get password: interrupted (still ignored)|");
    EXPECT_TRUE(pty.Echo());
  }
}

TEST(Console, ProcessHelpers) {
  const struct {
    std::vector<std::string> parts;
    const char* want;
  } joins[] = {
      {{"a", "", "b"}, "a/b"}, {{"/a", "..", "b"}, "/b"}, {{"a/", "./b/"}, "a/b"}, {{}, ""}, {{"", ""}, ""},
      {{"."}, "."},           {{"a", ".."}, "."},         {{"/", ".."}, "/"},      {{"a//b"}, "a/b"},
      {{"", "/x/"}, "/x"},    {{"../..", "a"}, "../../a"},
  };
  for (const auto& c : joins) EXPECT_EQ(JoinPath(c.parts), c.want);

  // The value holds a "=" itself, so the name must be split off at the first one only.
  setenv("ZK_CONSOLE_TEST", "v=1", 1);
  EXPECT_EQ(GetEnv("ZK_CONSOLE_TEST"), "v=1");
  EXPECT_EQ(GetEnv("ZK_CONSOLE_TEST_UNSET"), "");
  EXPECT_EQ(GetOSName(), "linux");
  char buf[4096];
  ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
  EXPECT_EQ(GetCurrentDir(), buf);

  auto t0 = std::chrono::steady_clock::now();
  SleepMilliSeconds(30);
  SleepMilliSeconds(-5);
  SleepSeconds(0);
  // Negative counts return at once. This one would also overflow if it were multiplied into a
  // smaller unit.
  SleepSeconds(INT64_MIN);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GE(ms, 30);
  EXPECT_LT(ms, 1000);

  EXPECT_FALSE(GetRuntimeStack().empty());
  SetRuntimeStackSource([] { return std::string("goroutine 1 [running]:\n"); });
  EXPECT_EQ(GetRuntimeStack(), "goroutine 1 [running]:\n");
  // The source is process-wide, so the test's own must not stay installed for later tests.
  SetRuntimeStackSource(nullptr);
}

}  // namespace
}  // namespace zerl::zk
