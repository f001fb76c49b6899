// Test helper: runs the built zerl binary in a folder, with extra environment and given
// standard input, through pipes or on a pseudo-terminal.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zerl::testing {

struct ZerlRun {
  std::string out, err;  // on a terminal, everything the terminal showed is in out
  int status = -1;
  double seconds = 0;
};

struct ZerlCall {
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> env;
  std::string dir = ".";
  std::string input;          // standard input (ended after it)
  std::string binary = ZERL_BINARY;
};

namespace detail {

inline void exec_zerl(const ZerlCall& c) {
  if (chdir(c.dir.c_str()) != 0) _exit(126);
  for (auto& [k, v] : c.env) setenv(k.c_str(), v.c_str(), 1);
  std::vector<char*> argv{const_cast<char*>(c.binary.c_str())};
  for (auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  alarm(90);
  execv(c.binary.c_str(), argv.data());
  _exit(127);
}

inline int wait_status(pid_t pid) {
  int st = 0;
  waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

// Everything readable from the descriptors until all of them end.
inline void drain(std::vector<std::pair<int, std::string*>> fds) {
  char buf[4096];
  while (!fds.empty()) {
    std::vector<pollfd> p;
    for (auto& [fd, _] : fds) p.push_back({fd, POLLIN, 0});
    if (poll(p.data(), p.size(), -1) < 0) return;
    for (size_t i = p.size(); i-- > 0;) {
      if (!p[i].revents) continue;
      ssize_t n = read(fds[i].first, buf, sizeof buf);
      if (n > 0) {
        fds[i].second->append(buf, size_t(n));
      } else {
        close(fds[i].first);
        fds.erase(fds.begin() + long(i));
      }
    }
  }
}

}  // namespace detail

inline ZerlRun RunZerl(const ZerlCall& c) {
  auto start = std::chrono::steady_clock::now();
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    detail::exec_zerl(c);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  signal(SIGPIPE, SIG_IGN);
  if (!c.input.empty() && write(in[1], c.input.data(), c.input.size()) < 0) {
  }
  close(in[1]);
  ZerlRun r;
  detail::drain({{out[0], &r.out}, {err[0], &r.err}});
  r.status = detail::wait_status(pid);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r;
}

// On a pseudo-terminal: c.input is typed once the terminal shows `wait_for`. *echo_after tells
// whether the terminal's echo was on again when the program had ended.
inline ZerlRun RunZerlOnTerminal(const ZerlCall& c, const std::string& wait_for, bool* echo_after) {
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return {};
  if (pid == 0) detail::exec_zerl(c);
  ZerlRun r;
  char buf[4096];
  bool typed = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    if (!typed && r.out.find(wait_for) != std::string::npos) {
      // Wait until the program has switched echo off (or gave up doing so) before typing.
      for (int i = 0; i < 1000; i++) {
        struct termios t;
        if (tcgetattr(master, &t) == 0 && !(t.c_lflag & ECHO)) break;
        usleep(10000);
      }
      if (write(master, c.input.data(), c.input.size()) < 0) break;
      typed = true;
    }
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) < 0 || std::chrono::steady_clock::now() > deadline) break;
    if (!p.revents) {
      // The terminal settings once the program has ended, read while the terminal is still open.
      int st = 0;
      if (waitpid(pid, &st, WNOHANG) == pid) {
        struct termios t;
        *echo_after = tcgetattr(master, &t) == 0 && (t.c_lflag & ECHO);
        for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) r.out.append(buf, size_t(n));
        close(master);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return r;
      }
      continue;
    }
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    r.out.append(buf, size_t(n));
  }
  struct termios t;
  *echo_after = tcgetattr(master, &t) == 0 && (t.c_lflag & ECHO);
  close(master);
  r.status = detail::wait_status(pid);
  return r;
}

}  // namespace zerl::testing
