// Test helper: Debian's OpenSSH server on a loopback port, with its own host key (and a second
// key for mismatches), password log-in for one test user, and SFTP. Needs root (it makes the
// user) and openssh-server; otherwise skip() says why.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "zk/test_fixture.h"

namespace zerl::zk::testing {

class Sshd {
 public:
  static constexpr const char* kUser = "zerlsshtest";
  static constexpr const char* kPassword = "Zerl-Test-Pass-1";

  Sshd() {
    if (access("/usr/sbin/sshd", X_OK) != 0 || access("/usr/bin/ssh-keygen", X_OK) != 0) {
      skip_ = "openssh-server is not installed";
      return;
    }
    if (geteuid() != 0) {
      skip_ = "the sshd tests run as root (they make a test user)";
      return;
    }
    const std::string& d = dir_.path();
    std::string setup = "(id " + std::string(kUser) + " || useradd -M -d /tmp -s /bin/sh " + kUser +
                        ") && usermod -d /tmp " + kUser + " && echo '" + kUser + ":" + kPassword +
                        "' | chpasswd && mkdir -p /run/sshd" + " && ssh-keygen -q -t ed25519 -N '' -f " + d +
                        "/hostkey" + " && ssh-keygen -q -t ed25519 -N '' -f " + d + "/otherkey";
    // Test processes run in parallel: one at a time changes the user database.
    int lock = open("/tmp/zerl_sshd_fixture.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock >= 0) flock(lock, LOCK_EX);
    int rc = std::system(("(" + setup + ") >" + d + "/setup.log 2>&1").c_str());
    if (lock >= 0) close(lock);
    if (rc != 0) {
      skip_ = "could not prepare the sshd test user and keys: " + Slurp(d + "/setup.log");
      return;
    }
    port_ = FreePort();
    std::ofstream(d + "/sshd_config") << "Port " << port_ << "\nListenAddress 127.0.0.1\nHostKey " << d
                                      << "/hostkey\nPidFile " << d << "/sshd.pid\n"
                                      << "PasswordAuthentication yes\nKbdInteractiveAuthentication no\n"
                                         "PubkeyAuthentication no\nUsePAM no\nPermitRootLogin no\nAllowUsers "
                                      << kUser << "\nStrictModes no\nSubsystem sftp internal-sftp\nLogLevel DEBUG1\n";
    pid_ = fork();
    if (pid_ == 0) {
      std::string cfg = d + "/sshd_config", log = d + "/sshd.log";
      execl("/usr/sbin/sshd", "/usr/sbin/sshd", "-D", "-f", cfg.c_str(), "-E", log.c_str(), (char*)nullptr);
      _exit(127);
    }
    for (int i = 0; i < 100 && !Accepts(port_); i++) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!Accepts(port_)) skip_ = "sshd did not start: " + Slurp(d + "/sshd.log");
    std::filesystem::create_directories(home() + "/.ssh");
  }
  ~Sshd() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  Sshd(const Sshd&) = delete;
  Sshd& operator=(const Sshd&) = delete;

  // Why the server cannot be used ("" when it runs).
  const std::string& skip() const { return skip_; }
  int port() const { return port_; }
  const TempDir& dir() const { return dir_; }
  // A home folder for the client: its .ssh/known_hosts is what KnownHosts writes.
  std::string home() const { return dir_.path(); }

  // known_hosts lists host with the key of keyfile ("hostkey", the server's own, or
  // "otherkey"); nullptr as keyfile removes the file.
  void KnownHosts(const std::string& host, const char* keyfile) const {
    std::string path = home() + "/.ssh/known_hosts";
    std::filesystem::remove(path);
    if (!keyfile) return;
    std::string pub = Slurp(dir_.path() + "/" + keyfile + ".pub");
    std::ofstream(path) << "[" << host << "]:" << port_ << " " << pub;
  }
  std::string Log() const { return Slurp(dir_.path() + "/sshd.log"); }

  static std::string Slurp(const std::string& p) {
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  static int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
  }
  static bool Accepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
  }

 private:
  TempDir dir_;
  std::string skip_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace zerl::zk::testing
