// os/signal natives: asynchronous signals caught into a pipe that the package's watcher reads.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

#include "stdlib/bind.h"
#include "stdlib/natives.h"

namespace zerl::stdlib {
namespace {

int pipe_fds[2] = {-1, -1};
std::once_flag pipe_once;
// Signals written to the pipe and not yet read: a repeat before the read is coalesced.
std::atomic<uint64_t> pending{0};

void on_signal(int sig) {
  uint64_t bit = uint64_t(1) << sig;
  if (pending.fetch_or(bit) & bit) return;
  int saved = errno;
  unsigned char b = static_cast<unsigned char>(sig);
  if (::write(pipe_fds[1], &b, 1) != 1) pending.fetch_and(~bit);  // a full pipe drops it
  errno = saved;
}

// Signals a script may catch: not those the engine needs (faults) nor uncatchable ones.
bool catchable(int sig) {
  switch (sig) {
    case SIGKILL: case SIGSTOP: case SIGSEGV: case SIGBUS: case SIGFPE: case SIGILL:
    case SIGTRAP: case SIGABRT: case SIGSYS:
      return false;
  }
  return sig > 0 && sig < 32;
}

void set_action(int sig, void (*handler)(int)) {
  if (!catchable(sig)) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(sig, &sa, nullptr);
}

void enable(go::Int sig) {
  std::call_once(pipe_once, [] {
    if (::pipe2(pipe_fds, O_CLOEXEC) == 0) ::fcntl(pipe_fds[1], F_SETFL, O_NONBLOCK);
  });
  if (pipe_fds[1] >= 0) set_action(int(sig), on_signal);
}

// Blocks until a caught signal arrives; 0 when the pipe is unusable.
go::Int receive() {
  std::call_once(pipe_once, [] {
    if (::pipe2(pipe_fds, O_CLOEXEC) == 0) ::fcntl(pipe_fds[1], F_SETFL, O_NONBLOCK);
  });
  if (pipe_fds[0] < 0) return 0;
  for (;;) {
    unsigned char b;
    ssize_t r = ::read(pipe_fds[0], &b, 1);
    if (r == 1) {
      pending.fetch_and(~(uint64_t(1) << b));
      return b;
    }
    if (r < 0 && errno == EINTR) continue;
    return 0;
  }
}

bool ignored(go::Int sig) {
  struct sigaction sa {};
  if (sig <= 0 || sig >= 65 || ::sigaction(int(sig), nullptr, &sa) != 0) return false;
  return sa.sa_handler == SIG_IGN;
}

}  // namespace

void register_signal_natives() {
  const char* P = "os/signal";
  bind<enable>(P, "enableSignal");
  bind<[](go::Int sig) { set_action(int(sig), SIG_DFL); }>(P, "disableSignal");
  bind<[](go::Int sig) { set_action(int(sig), SIG_IGN); }>(P, "ignoreSignal");
  bind<ignored>(P, "signalIgnored");
  bind<receive>(P, "signalRecv");
}

}  // namespace zerl::stdlib
