/*
 * Reads answers from standard input and offers small process helpers. The input functions take a
 * line or a word from the one SharedInput() reader and turn the outcome into text or an error
 * string. The reader holds its unread bytes in buf_ from pos_ on, Want() fetches more, and a mutex
 * is held for a whole line or word. Password input also holds password_mu and an EchoOff, which
 * changes the terminal and signal actions of the whole process until the line is in.
 */
#include "zk/console.h"

#include <execinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "stdlib/unicode/utf8/utf8.h"
#include "zk/errtext.h"
#include "zk/fileio.h"
#include "zk/gocore.h"

namespace zerl::zk {

// ---- the reader ----

void InputReader::Compact() {
  // Moves the rest down only once half the buffer is used up, so the copying stays small per byte
  // read. ReadLine counts its offsets from pos_, so they survive the move.
  if (pos_ > 0 && pos_ >= buf_.size() / 2) {
    buf_.erase(0, pos_);
    pos_ = 0;
  }
}

bool InputReader::Want(size_t n) {
  while (buf_.size() - pos_ < n) {
    // The end and an error are remembered, so later calls do not read the descriptor again.
    if (eof_ || !err_.empty()) return false;
    Compact();
    size_t old = buf_.size();
    buf_.resize(old + kMaxLine);
    ssize_t got = ::read(fd_, &buf_[old], kMaxLine);
    int e = errno;
    buf_.resize(old + (got > 0 ? size_t(got) : 0));
    if (got > 0) continue;
    if (got == 0) {
      eof_ = true;
    } else if (e == EINTR) {
      if (cancel_ && *cancel_) return false;
    } else if (e == EAGAIN || e == EWOULDBLOCK) {
      struct pollfd p = {fd_, POLLIN, 0};
      ::poll(&p, 1, -1);
    } else {
      err_ = "read " + name_ + ": " + ErrnoText(e);
    }
  }
  return true;
}

int InputReader::Peek(size_t i) {
  if (!Want(i + 1)) return -1;
  // The cast keeps byte 0xFF as 255, apart from the -1 that means no byte.
  return static_cast<unsigned char>(buf_[pos_ + i]);
}

int32_t InputReader::PeekRune(size_t* width) {
  int b = Peek(0);
  if (b < 0) return -1;
  if (b < 0x80) {
    *width = 1;
    return b;
  }
  // One byte at a time, as fmt's reader does, so a line end after a bad sequence is not waited past.
  size_t n = 1;
  while (n < 4 && !gostd::utf8::FullRune(std::string_view(buf_).substr(pos_, n)) && Peek(n) >= 0) n++;
  return gocore::DecodeRune(std::string_view(buf_).substr(pos_, n), width);
}

InputReader::Status InputReader::ReadLine(std::string* line, std::string* err) {
  std::lock_guard<std::mutex> g(mu_);
  size_t searched = 0;
  for (;;) {
    size_t avail = buf_.size() - pos_;
    // Only the first kMaxLine bytes are searched, so a line with its "\n" must fit in them even
    // when more is buffered.
    size_t window = std::min(avail, kMaxLine);
    size_t nl = std::string_view(buf_).substr(pos_ + searched, window - searched).find('\n');
    bool at_end = false;
    if (nl != std::string_view::npos) {
      nl += searched;
    } else if (avail >= kMaxLine) {
      // pos_ stays where it is, so the next ReadLine fails on the same line.
      if (err_.empty()) err_ = kErrTooLong;
      *err = err_;
      return Status::Fail;
    } else {
      searched = window;
      if (Want(avail + 1)) continue;
      // This outcome is not stored in err_, so the reader can be used again after an interrupted
      // password.
      if (cancel_ && *cancel_ && !eof_ && err_.empty()) {
        *err = "interrupted";
        return Status::Fail;
      }
      if (avail == 0) {
        if (!err_.empty()) {
          *err = err_;
          return Status::Fail;
        }
        return Status::Eof;
      }
      at_end = true;  // the last line, without "\n"
      // After a read error the bytes before it still come out as a line; the next call reports the
      // error.
      nl = avail;
    }
    line->assign(buf_, pos_, nl);
    if (!line->empty() && line->back() == '\r') line->pop_back();
    pos_ += at_end ? nl : nl + 1;
    return Status::Ok;
  }
}

InputReader::Status InputReader::ReadWord(std::string* word, std::string* err) {
  std::lock_guard<std::mutex> g(mu_);
  word->clear();
  size_t w = 0;
  auto failed = [&]() {
    if (!err_.empty()) {
      *err = err_;
      return Status::Fail;
    }
    return Status::Eof;
  };
  for (;;) {
    int32_t r = PeekRune(&w);
    if (r < 0) return failed();
    if (r == '\r' && Peek(1) == '\n') {
      pos_++;
      continue;
    }
    if (r == '\n') {
      pos_++;
      *err = "unexpected newline";
      return Status::Fail;
    }
    if (!gocore::IsSpace(r)) break;
    pos_ += w;
  }
  for (int32_t r; (r = PeekRune(&w)) >= 0 && !gocore::IsSpace(r); pos_ += w) word->append(buf_, pos_, w);
  for (int32_t r; (r = PeekRune(&w)) >= 0;) {
    pos_ += w;
    if (r == '\n') break;
    // For "a b" the rest of the line is thrown away, so that "b" is not taken as the answer to the
    // next prompt.
    if (!gocore::IsSpace(r)) {
      while ((r = PeekRune(&w)) >= 0 && r != '\n') pos_ += w;
      if (r == '\n') pos_++;
      *err = "expected newline";
      return Status::Fail;
    }
  }
  // A word ended by the end of input is accepted; one ended by a read error is not.
  if (!err_.empty()) {
    *err = err_;
    return Status::Fail;
  }
  return Status::Ok;
}

InputReader& SharedInput() {
  // One reader serves all callers, as a second one would miss the bytes this one has read ahead.
  static InputReader* r = new InputReader(0);
  return *r;
}

// ---- console input ----

namespace {

void WriteOut(std::string_view s) {
  if (!s.empty()) fileio::WriteAll(1, "/dev/stdout", s);
}

// line and err are references, so a caller can pass the read call and its outputs in one argument
// list, whatever order the arguments are evaluated in.
std::string LineResult(InputReader::Status st, const std::string& line, const std::string& err) {
  switch (st) {
    case InputReader::Status::Ok:
      return line;
    case InputReader::Status::Eof:
      return GenerateErrorString("EOF");
    case InputReader::Status::Fail:
      break;
  }
  return GenerateErrorString(err);
}

// The terminal's settings while echo is off, for the signal handler and the exit hook.
struct termios saved_term;
// Set only while saved_term holds the settings to go back to. OnSignal, the exit hook and the
// destructor may all call RestoreTerminal, and later calls then do nothing.
volatile sig_atomic_t term_changed = 0;
volatile sig_atomic_t interrupted = 0;
constexpr int kWatched[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction old_actions[4];

void RestoreTerminal() {
  if (term_changed) {
    tcsetattr(0, TCSANOW, &saved_term);
    term_changed = 0;
  }
}

// Gives the terminal back, puts the previous action in place and raises the signal again for it.
void OnSignal(int sig) {
  int saved_errno = errno;
  RestoreTerminal();
  interrupted = 1;
  for (int i = 0; i < 4; i++)
    if (kWatched[i] == sig) sigaction(sig, &old_actions[i], nullptr);
  // The signal is blocked while its handler runs, so the raised one arrives after OnSignal returns
  // and meets the previous action. If the process goes on, the read gives EINTR and the
  // interrupted flag ends it.
  raise(sig);
  errno = saved_errno;
}

// Echo off for its lifetime; the settings and the signal actions come back on every way out.
class EchoOff {
 public:
  explicit EchoOff(const struct termios& cur) {
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(RestoreTerminal); });
    saved_term = cur;
    interrupted = 0;
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    for (int s : kWatched) sigaddset(&sa.sa_mask, s);
    sa.sa_flags = 0;  // no SA_RESTART: the read sees EINTR
    // Installed before echo goes off, so that a watched signal cannot end the process with the
    // terminal still changed.
    for (int i = 0; i < 4; i++) sigaction(kWatched[i], &sa, &old_actions[i]);
    struct termios t = cur;
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL);  // the typed line end stays unseen too
    t.c_lflag |= ICANON | ISIG;
    // Turns the "\r" of the Enter key into the "\n" that ReadLine looks for.
    t.c_iflag |= ICRNL;
    // Set before the call: a signal in between then restores unchanged settings, whereas the other
    // order could leave echo off.
    term_changed = 1;
    if (tcsetattr(0, TCSANOW, &t) != 0) {
      errnum_ = errno;
      term_changed = 0;
    }
    SharedInput().SetCancel(&interrupted);
  }
  // 0, or the errno of a failure to switch echo off.
  int failure() const { return errnum_; }
  ~EchoOff() {
    SharedInput().SetCancel(nullptr);
    RestoreTerminal();
    for (int i = 0; i < 4; i++) {
      struct sigaction cur;
      sigaction(kWatched[i], nullptr, &cur);
      // Leaves the action alone when OnSignal has already put the old one back or other code has
      // installed its own.
      if (cur.sa_handler == OnSignal) sigaction(kWatched[i], &old_actions[i], nullptr);
    }
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  int errnum_ = 0;
};

// saved_term and old_actions have room for one state, and a second EchoOff would save the first
// one's settings as the old ones.
std::mutex password_mu;

}  // namespace

std::tuple<std::string, Error> ReadPassword() {
  std::lock_guard<std::mutex> g(password_mu);
  struct termios cur;
  // Fails before any byte is read when input is not a terminal, such as a pipe.
  if (tcgetattr(0, &cur) != 0) return {std::string(), NewError(ErrnoText(errno))};
  std::string line, err;
  InputReader::Status st;
  {
    EchoOff off(cur);
    if (off.failure()) return {std::string(), NewError(ErrnoText(off.failure()))};
    st = SharedInput().ReadLine(&line, &err);
  }
  if (st == InputReader::Status::Ok) return {line, Error()};
  if (st == InputReader::Status::Eof) return {std::string(), EofError()};
  return {std::string(), NewError(err)};
}

std::string GetUserInput(std::string_view prompt) {
  WriteOut(prompt);
  std::string word, err;
  return LineResult(SharedInput().ReadWord(&word, &err), word, err);
}

std::string GetInputf(std::string_view format, const Fill& fill) {
  WriteOut(Filled(format, fill));
  return GetInputBufferedScan();
}

std::string GetInputBufferedScan() {
  // The messages (EOF, the scanner's and the system's) hold no "%", so the formatting with no
  // values that they pass through leaves them as they are.
  std::string line, err;
  return LineResult(SharedInput().ReadLine(&line, &err), line, err);
}

std::string GetInputPasswordf(std::string_view format, const Fill& fill) {
  WriteOut(Filled(format, fill));
  auto [line, err] = ReadPassword();
  if (err) return GenerateErrorString("failed to get password: " + err.text);
  return line;
}

// ---- process helpers ----

std::string GetEnv(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  return v ? v : "";
}

std::string JoinPath(const std::vector<std::string>& parts) {
  std::string joined;
  bool any = false;
  for (const auto& p : parts) {
    if (p.empty()) continue;
    if (any) joined += '/';
    joined += p;
    any = true;
  }
  // {"a", "", "b"} gives "a/b"; parts that are all empty give "" without a call to Clean.
  return any ? gocore::Clean(joined) : std::string();
}

namespace {

// Sleeps in slices of a day, so that no count overflows the clock's arithmetic.
void SleepFor(int64_t n, int64_t unit_ms) {
  constexpr int64_t kSlice = 86400000;
  while (n > 0) {
    // A slice is 86400 seconds or 86400000 milliseconds, so 100000 seconds sleep as 86400 and then
    // 13600. Zero and negative counts return at once.
    int64_t per = kSlice / unit_ms;
    int64_t k = n < per ? n : per;
    std::this_thread::sleep_for(std::chrono::milliseconds(k * unit_ms));
    n -= k;
  }
}

std::string NativeStack() {
  void* frames[64];
  int n = backtrace(frames, 64);
  char** names = backtrace_symbols(frames, n);
  std::string out;
  for (int i = 0; i < n; i++) {
    out += names ? names[i] : "?";
    out += '\n';
  }
  // backtrace_symbols returns one block for the array and its texts, so one free is enough. It may
  // be null, and each line then reads "?".
  std::free(names);
  return out;
}

std::atomic<StackSource> stack_source{NativeStack};

}  // namespace

void SleepSeconds(int64_t n) { SleepFor(n, 1000); }
void SleepMilliSeconds(int64_t n) { SleepFor(n, 1); }

// Null selects NativeStack again, so the loaded pointer can be called without a test.
void SetRuntimeStackSource(StackSource f) { stack_source.store(f ? f : NativeStack); }
std::string GetRuntimeStack() { return stack_source.load()(); }

std::string GetOSName() { return "linux"; }

std::string GetCurrentDir() {
  std::string wd;
  int errnum;
  // Each failure falls back to a plainer answer, down to ".", so the caller gets no error.
  if (gocore::Getwd(&wd, &errnum)) return wd;
  if (gocore::Abs(".", &wd, &errnum)) return wd;
  return ".";
}

}  // namespace zerl::zk
