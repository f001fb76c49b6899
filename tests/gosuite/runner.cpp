// Runs the Go distribution's `// run` test programs through zerl (those Go's own test driver runs
// on linux/amd64), in parallel with a time-out each. A program passes when zerl exits 0 and its combined stdout and stderr equal the .out
// file beside it (or are empty without one).
//
//   gosuite_runner --zerl PATH --testdir GOROOT/test --list passing.txt [--dir SUB] [--regen]
//                  [-j N] [-v]
//
// Without --dir, the programs of the test directory itself and of ken/, chan/ and interface/ run;
// with --dir SUB, only those of SUB (e.g. fixedbugs).
// Without --regen, exits 1 when a program listed in passing.txt no longer passes. With --regen,
// rewrites passing.txt with the programs that pass now.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string read_file(const std::string& path, bool* ok = nullptr) {
  std::ifstream in(path, std::ios::binary);
  if (ok) *ok = bool(in);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

// A build tag as Go's test driver sees it: GOOS linux, GOARCH amd64, the gc toolchain.
bool tag_holds(const std::string& t) { return t == "linux" || t == "amd64" || t == "gc" || t == "test_run"; }

// Evaluates a "//go:build" expression: ||, &&, !, parentheses, tags.
struct BuildExpr {
  const std::string& s;
  size_t i = 0;
  void space() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) i++;
  }
  bool primary() {
    space();
    if (i < s.size() && s[i] == '!') return i++, !primary();
    if (i < s.size() && s[i] == '(') {
      i++;
      bool v = disj();
      space();
      if (i < s.size() && s[i] == ')') i++;
      return v;
    }
    size_t b = i;
    while (i < s.size() && (std::isalnum((unsigned char)s[i]) || s[i] == '_' || s[i] == '.')) i++;
    return tag_holds(s.substr(b, i - b));
  }
  bool conj() {
    bool v = primary();
    for (space(); s.compare(i, 2, "&&") == 0; space()) i += 2, v = primary() && v;
    return v;
  }
  bool disj() {
    bool v = conj();
    for (space(); s.compare(i, 2, "||") == 0; space()) i += 2, v = conj() || v;
    return v;
  }
};

// A "// +build" line: space-separated options (any holds), each a comma-separated list (all hold).
bool plus_build_holds(const std::string& line) {
  std::istringstream in(line);
  std::string opt;
  while (in >> opt) {
    bool all = true;
    std::istringstream terms(opt);
    for (std::string t; std::getline(terms, t, ',');)
      all = all && (t[0] == '!' ? !tag_holds(t.substr(1)) : tag_holds(t));
    if (all) return true;
  }
  return false;
}

// Whether Go's test driver runs the file as a plain `// run` program: the recipe (its first line,
// or the second after a "+build" line) is exactly "// run", and the build constraints before the
// package clause hold.
bool is_run_test(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> header;
  for (std::string line; std::getline(in, line) && line.rfind("package ", 0) != 0;) header.push_back(rtrim(line));
  if (header.empty()) return false;
  size_t recipe = header[0].find("+build") != std::string::npos ? 1 : 0;
  if (recipe >= header.size() || header[recipe] != "// run") return false;
  for (const std::string& line : header) {
    if (line.rfind("//go:build ", 0) == 0) {
      BuildExpr e{line.substr(11)};
      if (!e.disj()) return false;
    } else if (line.rfind("// +build ", 0) == 0 && !plus_build_holds(line.substr(10))) {
      return false;
    }
  }
  return true;
}

std::vector<std::string> select_tests(const std::string& root, const std::string& only) {
  std::vector<std::string> subs = {"", "ken/", "chan/", "interface/"};
  if (!only.empty()) subs = {only + "/"};
  std::vector<std::string> out;
  for (const std::string& sub : subs) {
    std::string dir = root + "/" + sub;
    DIR* d = opendir(dir.c_str());
    if (!d) continue;
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() >= 4 && n.substr(n.size() - 3) == ".go" && is_run_test(dir + n)) out.push_back(sub + n);
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct Result {
  bool pass = false;
  std::string why;
};

Result run_one(const std::string& zerl, const std::string& root, const std::string& rel, int timeout_s) {
  std::string path = root + "/" + rel;
  std::string dir = path.substr(0, path.rfind('/'));
  std::string file = path.substr(path.rfind('/') + 1);
  int fds[2];
  if (pipe(fds) != 0) return {false, "pipe"};
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    if (chdir(dir.c_str()) != 0) _exit(127);
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    setenv("GOOS", "linux", 1);  // as Go's own test driver sets them
    setenv("GOARCH", "amd64", 1);
    alarm(unsigned(timeout_s));
    execl(zerl.c_str(), zerl.c_str(), file.c_str(), (char*)nullptr);
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[65536];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) {
    if (out.size() < (1u << 24)) out.append(buf, size_t(n));
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  kill(-pid, SIGKILL);
  Result r;
  if (WIFSIGNALED(status)) {
    r.why = WTERMSIG(status) == SIGALRM ? "time-out" : "killed by signal " + std::to_string(WTERMSIG(status));
    return r;
  }
  int code = WEXITSTATUS(status);
  std::string want_path = path.substr(0, path.size() - 3) + ".out";
  bool has_out;
  std::string want = read_file(want_path, &has_out);
  if (code != 0) {
    r.why = "exit status " + std::to_string(code) + ": " + out.substr(0, 300);
    return r;
  }
  if (out != want) {
    r.why = "output differs: " + out.substr(0, 300);
    return r;
  }
  r.pass = true;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::string zerl, root, list, only;
  bool regen = false, verbose = false;
  int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  int timeout_s = 60;  // generous: a few programs (divmod.go) compute for seconds
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    auto next = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--zerl") zerl = next();
    else if (a == "--testdir") root = next();
    else if (a == "--list") list = next();
    else if (a == "--dir") only = next();
    else if (a == "--regen") regen = true;
    else if (a == "-v") verbose = true;
    else if (a == "-j") jobs = std::max(1, std::atoi(next().c_str()));
    else if (a == "--timeout") timeout_s = std::max(1, std::atoi(next().c_str()));
  }
  if (zerl.empty() || root.empty() || list.empty()) {
    std::fprintf(stderr, "usage: gosuite_runner --zerl PATH --testdir DIR --list FILE [--dir SUB] [--regen] [-j N] [-v]\n");
    return 2;
  }
  if (char* z = realpath(zerl.c_str(), nullptr)) {
    zerl = z;
    free(z);
  }
  std::vector<std::string> tests = select_tests(root, only);
  std::set<std::string> listed;
  {
    std::ifstream in(list);
    if (!in && !regen) {
      std::fprintf(stderr, "gosuite_runner: cannot read %s\n", list.c_str());
      return 2;
    }
    std::string line;
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '#') listed.insert(line);
  }
  std::vector<Result> results(tests.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (int j = 0; j < jobs; j++)
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < tests.size();) results[i] = run_one(zerl, root, tests[i], timeout_s);
    });
  for (auto& t : pool) t.join();
  int pass = 0, regressions = 0;
  for (size_t i = 0; i < tests.size(); i++) {
    if (results[i].pass) pass++;
    bool was = listed.count(tests[i]) > 0;
    if (was && !results[i].pass) {
      regressions++;
      std::printf("REGRESSION %s: %s\n", tests[i].c_str(), results[i].why.c_str());
    } else if (verbose && !results[i].pass) {
      std::printf("FAIL %s: %s\n", tests[i].c_str(), results[i].why.c_str());
    }
  }
  std::printf("gosuite%s%s: %d of %zu programs pass (%zu listed)\n", only.empty() ? "" : " ", only.c_str(), pass,
              tests.size(), listed.size());
  if (regen) {
    std::ofstream out(list);
    out << "# Go test programs that zerl runs correctly; regenerate with gosuite_runner --regen.\n";
    for (size_t i = 0; i < tests.size(); i++)
      if (results[i].pass) out << tests[i] << "\n";
    return 0;
  }
  return regressions ? 1 : 0;
}
