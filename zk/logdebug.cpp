#include "zk/logdebug.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "stdlib/time/time.h"
#include "zk/errtext.h"
#include "zk/files.h"
#include "zk/gocore.h"
#include "zk/goerr.h"
#include "zk/process.h"
#include "zk/strings.h"
#include "zk/timeutil.h"

extern char** environ;

namespace zerl::zk {

bool DebugModeG = false;

namespace {

std::mutex log_mu;
std::string log_path = "c:\\zk.log";

std::mutex debug_mu;
std::string debug_buf;

bool DebugOn() { return std::atomic_ref<bool>(DebugModeG).load(); }

void Log(std::string_view stamp, std::string_view format, const Fill& fill) {
  std::string f = "[";
  f += stamp;
  f += "] ";
  f += format;
  if (!EndsWith(format, "\n")) f += '\n';
  std::string path;
  {
    std::lock_guard<std::mutex> g(log_mu);
    path = log_path;
  }
  AppendStringToFile(Filled(f, fill), path);
}

}  // namespace

void SetLogFile(std::string_view path) {
  std::lock_guard<std::mutex> g(log_mu);
  log_path = path;
}

void LogWithTime(std::string_view format, const Fill& fill) { Log(gostd::time::Now().String(), format, fill); }

void LogWithTimeCompact(std::string_view format, const Fill& fill) {
  Log(gostd::time::Now().Format(TimeFormatCompact2.get()), format, fill);
}

void AddDebug(std::string_view text) {
  if (!DebugOn()) return;
  std::lock_guard<std::mutex> g(debug_mu);
  debug_buf += text;
  debug_buf += '\n';
}

void AddDebugF(std::string_view format, const Fill& fill) {
  if (!DebugOn()) return;
  std::string f = "[";
  f += GetNowTimeStringFormal();
  f += "] ";
  f += format;
  f += '\n';
  std::string line = Filled(f, fill);
  std::lock_guard<std::mutex> g(debug_mu);
  debug_buf += line;
}

void ClearDebug() {
  std::lock_guard<std::mutex> g(debug_mu);
  debug_buf.clear();
}

std::string GetDebug() {
  std::lock_guard<std::mutex> g(debug_mu);
  return debug_buf;
}

// ---- clipboard ----

namespace {

using Clock = std::chrono::steady_clock;

struct Tool {
  const char* name;
  std::vector<std::string> args;
  bool wayland;  // only where a Wayland display is named
};

const Tool kReaders[] = {
    {"wl-paste", {"--no-newline"}, true},
    {"xclip", {"-selection", "clipboard", "-o"}, false},
    {"xsel", {"--clipboard", "--output"}, false},
};
const Tool kWriters[] = {
    {"wl-copy", {}, true},
    {"xclip", {"-selection", "clipboard"}, false},
    {"xsel", {"--clipboard", "--input"}, false},
};

int MsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : int(left);
}

// A started tool: its process and the ends of the pipes the toolkit keeps.
struct Child {
  pid_t pid = -1;
  int in = -1, out = -1, err = -1;
};

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Starts path with its standard input, output and error on new pipes (want_*) or /dev/null.
bool Start(const std::string& path, const Tool& t, bool want_in, bool want_out, Child* c, std::string* err) {
  int pin[2] = {-1, -1}, pout[2] = {-1, -1}, perr[2] = {-1, -1};
  int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  auto fail = [&](int e) {
    for (int fd : {pin[0], pin[1], pout[0], pout[1], perr[0], perr[1], null_fd})
      if (fd >= 0) close(fd);
    *err = std::string(t.name) + ": " + ErrnoText(e);
    return false;
  };
  if (null_fd < 0) return fail(errno);
  if ((want_in && pipe2(pin, O_CLOEXEC) != 0) || (want_out && pipe2(pout, O_CLOEXEC) != 0) ||
      (want_out && pipe2(perr, O_CLOEXEC) != 0))
    return fail(errno);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, want_in ? pin[0] : null_fd, 0);
  posix_spawn_file_actions_adddup2(&fa, want_out ? pout[1] : null_fd, 1);
  posix_spawn_file_actions_adddup2(&fa, want_out ? perr[1] : null_fd, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<std::string> argv{t.name};
  argv.insert(argv.end(), t.args.begin(), t.args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  int rc = posix_spawn(&c->pid, path.c_str(), &fa, &attr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  for (int fd : {pin[0], pout[1], perr[1], null_fd})
    if (fd >= 0) close(fd);
  c->in = pin[1];
  if (c->in >= 0) fcntl(c->in, F_SETFL, O_NONBLOCK);  // a full pipe must not block past the deadline
  c->out = pout[0];
  c->err = perr[0];
  if (rc != 0) {
    CloseFd(c->in);
    CloseFd(c->out);
    CloseFd(c->err);
    *err = std::string(t.name) + ": " + ErrnoText(rc);
    return false;
  }
  return true;
}

// Waits for the child until the deadline, then kills it; the child is reaped either way.
bool Finish(Child* c, Clock::time_point deadline, const Tool& t, const std::string& errout, std::string* err) {
  CloseFd(c->in);
  CloseFd(c->out);
  CloseFd(c->err);
  int status = 0;
  for (;;) {
    pid_t r = waitpid(c->pid, &status, WNOHANG);
    if (r == c->pid) break;
    if (r < 0 && errno != EINTR) {
      *err = std::string(t.name) + ": wait: " + ErrnoText(errno);
      return false;
    }
    if (MsLeft(deadline) == 0) {
      kill(c->pid, SIGKILL);
      while (waitpid(c->pid, &status, 0) < 0 && errno == EINTR) {
      }
      *err = std::string(t.name) + ": timed out";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  std::string text = std::string(t.name) + ": " + WaitStatusText(status);
  std::string_view msg = gocore::TrimSpace(errout);
  if (!msg.empty()) {
    text += ": ";
    text += msg.substr(0, msg.find('\n'));
  }
  *err = text;
  return false;
}

// Sends data to fd until done or the deadline; SIGPIPE from a tool that quit early is held off.
bool SendAll(int fd, std::string_view data, Clock::time_point deadline) {
  sigset_t pipe_set, old;
  sigemptyset(&pipe_set);
  sigaddset(&pipe_set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_set, &old);
  bool ok = true;
  while (!data.empty()) {
    struct pollfd p = {fd, POLLOUT, 0};
    int pr = poll(&p, 1, MsLeft(deadline));
    if (pr == 0) {
      ok = false;
      break;
    }
    if (pr < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    ssize_t n = write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      ok = false;
      break;
    }
    data.remove_prefix(size_t(n));
  }
  if (!sigismember(&old, SIGPIPE)) {
    struct timespec zero = {0, 0};
    while (sigtimedwait(&pipe_set, nullptr, &zero) > 0) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

// Reads both pipes until they close or the deadline passes.
void Collect(Child* c, std::string* out, std::string* errout, Clock::time_point deadline) {
  while (c->out >= 0 || c->err >= 0) {
    struct pollfd p[2] = {{c->out, POLLIN, 0}, {c->err, POLLIN, 0}};
    int pr = poll(p, 2, MsLeft(deadline));
    if (pr == 0) return;
    if (pr < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; i++) {
      if (p[i].fd < 0 || !(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[65536];
      ssize_t n = read(p[i].fd, buf, sizeof buf);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        CloseFd(i == 0 ? c->out : c->err);
        continue;
      }
      (i == 0 ? out : errout)->append(buf, size_t(n));
    }
  }
}

// Runs the tools of the list that are present, in order, until one succeeds.
template <class Run>
bool TryTools(const Tool (&tools)[3], std::string* err, Run run) {
  std::string first_failure;
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  bool wayland = wl && *wl;
  for (const Tool& t : tools) {
    if (t.wayland && !wayland) continue;
    auto [path, lerr] = LookPath(t.name);
    if (lerr) continue;
    std::string e;
    if (run(path, t, &e)) return true;
    if (first_failure.empty()) first_failure = e;
  }
  *err = first_failure.empty() ? "no clipboard tool found (wl-paste/wl-copy, xclip or xsel)" : first_failure;
  return false;
}

}  // namespace

bool ReadClipboard(std::string* text, std::string* err) {
  return TryTools(kReaders, err, [&](const std::string& path, const Tool& t, std::string* e) {
    auto deadline = Clock::now() + std::chrono::milliseconds(kClipboardTimeoutMs);
    Child c;
    if (!Start(path, t, false, true, &c, e)) return false;
    std::string out, errout;
    Collect(&c, &out, &errout, deadline);
    if (!Finish(&c, deadline, t, errout, e)) return false;
    *text = std::move(out);
    return true;
  });
}

bool WriteClipboard(std::string_view text, std::string* err) {
  return TryTools(kWriters, err, [&](const std::string& path, const Tool& t, std::string* e) {
    auto deadline = Clock::now() + std::chrono::milliseconds(kClipboardTimeoutMs);
    Child c;
    // The tools stay behind to serve the selection, holding what they inherit: no output pipes.
    if (!Start(path, t, true, false, &c, e)) return false;
    bool sent = SendAll(c.in, text, deadline);
    if (!Finish(&c, deadline, t, "", e)) return false;
    if (!sent) {
      *e = std::string(t.name) + ": the text was not taken";
      return false;
    }
    return true;
  });
}

std::string GetClipText() {
  std::string text, err;
  if (ReadClipboard(&text, &err)) return text;
  return GenerateErrorString("could not get text from clipboard: " + err);
}

std::string GetClipboardTextWithDefault(std::string_view def) {
  std::string text, err;
  return ReadClipboard(&text, &err) ? text : std::string(def);
}

std::string GetClipboardTextDefaultEmpty() { return GetClipboardTextWithDefault(""); }

void SetClipText(std::string_view text) {
  std::string err;
  WriteClipboard(text, &err);
}

std::string GetTextFromFileOrClipboard(std::string_view path, std::string_view def) {
  if (!IsEmptyTrim(path) && IfFileExists(path)) return LoadStringFromFileWithDefault(path, def);
  return GetClipboardTextWithDefault(def);
}

}  // namespace zerl::zk
