// Console input through one process-wide buffered reader on standard input (so no typed or
// piped line is lost between calls), the password prompt, and process helpers: environment,
// paths, sleeps, the stack text, the system's name and the working folder. GetApplicationPath
// is in process.h, EnsureMakeDirs and EnsureMakeDirsE in files.h.
#pragma once

#include <csignal>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "zk/fill.h"
#include "zk/goerr.h"

namespace zerl::zk {

// A buffered reader on a descriptor with the line rules of Go's bufio.Scanner: a line ends at
// "\n" with a "\r" before it dropped, a last line without "\n" counts, and a line with its end
// must fit in 65536 bytes. The end of input and failures stick.
class InputReader {
 public:
  static constexpr size_t kMaxLine = 65536;
  static constexpr const char* kErrTooLong = "bufio.Scanner: token too long";

  enum class Status { Ok, Eof, Fail };

  explicit InputReader(int fd, std::string name = "/dev/stdin") : fd_(fd), name_(std::move(name)) {}

  // The next line; Fail puts Go's message in *err.
  Status ReadLine(std::string* line, std::string* err);
  // fmt.Scanln of one word: spaces, a word, spaces, then the line's end. Fail messages are
  // "unexpected newline" (no word on the line) and "expected newline" (a second word; the rest
  // of that line is consumed too).
  Status ReadWord(std::string* word, std::string* err);

  // While set, a read that a signal interrupts fails with "interrupted" instead of retrying.
  void SetCancel(volatile sig_atomic_t* flag) { cancel_ = flag; }

 private:
  // At least n bytes buffered, unless the input ended or failed first.
  bool Want(size_t n);
  void Compact();
  int Peek(size_t i);  // the byte at i past the read position, -1 when there is none
  int32_t PeekRune(size_t* width);

  int fd_;
  std::string name_;
  std::string buf_;
  size_t pos_ = 0;
  bool eof_ = false;
  std::string err_;  // a sticky failure ("" for none)
  volatile sig_atomic_t* cancel_ = nullptr;
  std::mutex mu_;
};

// The reader on standard input that every console input function shares, made on first use.
InputReader& SharedInput();

std::string GetEnv(std::string_view name);
// The non-empty parts joined by "/" and cleaned; "" when there are none.
std::string JoinPath(const std::vector<std::string>& parts);

// The results are the input or an error text ("QZERROR:EOF" at the end of input).
std::string GetUserInput(std::string_view prompt);
std::string GetInputf(std::string_view format, const Fill& fill = {});
std::string GetInputBufferedScan();
// The prompt, then a line typed without echo; "QZERROR:failed to get password: ..." when
// standard input is no terminal. The terminal's settings come back on every way out, signals
// included.
std::string GetInputPasswordf(std::string_view format, const Fill& fill = {});
// The same read for the runner: the line, or the failure.
std::tuple<std::string, Error> ReadPassword();

void SleepSeconds(int64_t n);
void SleepMilliSeconds(int64_t n);

// The calling thread's stack; the engine installs its own source for scripts' goroutines.
using StackSource = std::string (*)();
void SetRuntimeStackSource(StackSource f);
std::string GetRuntimeStack();

std::string GetOSName();
std::string GetCurrentDir();

}  // namespace zerl::zk
