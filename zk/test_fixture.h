// Test helpers for the file functions: a temporary folder, and a way to run a check without
// root's exemption from permission bits.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace zerl::zk::testing {

// A fresh folder under /tmp, open to every user (for the unprivileged checks), removed at the end.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/zk_test_XXXXXX";
    dir_ = mkdtemp(tmpl);
    chmod(dir_.c_str(), 0777);
  }
  ~TempDir() {
    std::error_code ec;
    // Give the removal back its permissions first.
    for (auto it = std::filesystem::recursive_directory_iterator(dir_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_symlink()) chmod(it->path().c_str(), 0777);
    }
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& path() const { return dir_; }
  std::string operator/(const std::string& name) const { return dir_ + "/" + name; }

  // Writes a file (making its folders) and returns its path.
  std::string Put(const std::string& name, const std::string& content) const {
    std::string p = *this / name;
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      if (write(fd, content.data(), content.size()) < 0) {
      }
      close(fd);
    }
    return p;
  }
  std::string Dir(const std::string& name) const {
    std::string p = *this / name;
    std::filesystem::create_directories(p);
    return p;
  }

 private:
  std::string dir_;
};

inline std::string ReadAllOf(const std::string& path) {
  std::string s;
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return "<missing>";
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(n));
  close(fd);
  return s;
}

// Runs f where permission bits apply: directly for an ordinary user, in a child process that
// has become "nobody" for root. Returns f's text, or "SKIP" when the switch of user failed.
inline std::string Unprivileged(const std::function<std::string()>& f) {
  if (geteuid() != 0) return f();
  int p[2];
  if (pipe(p) != 0) return "SKIP";
  pid_t pid = fork();
  if (pid == 0) {
    close(p[0]);
    std::string r = "SKIP";
    try {
      if (setgid(65534) == 0 && setuid(65534) == 0) r = f();
    } catch (...) {
      r = "exception";
    }
    if (write(p[1], r.data(), r.size()) < 0) {
    }
    _exit(0);
  }
  close(p[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(p[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(p[0]);
  int st;
  waitpid(pid, &st, 0);
  return out;
}

}  // namespace zerl::zk::testing
