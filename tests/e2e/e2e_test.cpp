// End-to-end cases: each cases/NAME.go (or .zl) runs through the zerl binary; its stdout must
// equal NAME.out (or match all of NAME.outpat, where '*' matches any characters within a line),
// its stderr must begin with NAME.err (with '*' likewise; no NAME.err: stderr must be empty) and
// its exit status must be NAME.status (or 0). NAME.in, where present, is its standard input
// (otherwise /dev/null).
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const std::string kCases = std::string(ZERL_SOURCE_DIR) + "/tests/e2e/cases";

std::string slurp(const std::string& path, bool* found = nullptr) {
  std::ifstream in(path, std::ios::binary);
  if (found) *found = bool(in);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Does `text` begin with (whole: equal) `pattern`, where '*' matches a run of characters other
// than '\n'?
bool match(const char* p, const char* t, bool whole) {
  for (; *p; p++, t++) {
    if (*p == '*') {
      for (const char* u = t;; u++) {
        if (match(p + 1, u, whole)) return true;
        if (!*u || *u == '\n') return false;
      }
    }
    if (*p != *t) return false;
  }
  return !whole || !*t;
}

struct Outcome {
  std::string out, err;
  int status = -1;
};

Outcome run_zerl(const std::string& file, const std::string& input) {
  std::string out_path = testing::TempDir() + "/e2e_out_" + std::to_string(getpid());
  std::string err_path = out_path + ".err";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(kCases.c_str()) != 0) _exit(126);
    if (!freopen(input.c_str(), "r", stdin) && !freopen("/dev/null", "r", stdin)) _exit(126);
    if (!freopen(out_path.c_str(), "w", stdout) || !freopen(err_path.c_str(), "w", stderr)) _exit(126);
    alarm(60);
    execl(ZERL_BIN, ZERL_BIN, file.c_str(), (char*)nullptr);
    _exit(127);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  Outcome r;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  r.out = slurp(out_path);
  r.err = slurp(err_path);
  unlink(out_path.c_str());
  unlink(err_path.c_str());
  return r;
}

class Case : public testing::Test {
 public:
  explicit Case(std::string file) : file_(std::move(file)) {}
  void TestBody() override {
    std::string base = kCases + "/" + file_.substr(0, file_.rfind('.'));
    Outcome r = run_zerl(file_, base + ".in");
    bool has_err, has_status;
    std::string want_err = slurp(base + ".err", &has_err);
    std::string status = slurp(base + ".status", &has_status);
    EXPECT_EQ(r.status, has_status ? std::stoi(status) : 0) << r.err;
    bool has_outpat;
    std::string outpat = slurp(base + ".outpat", &has_outpat);
    if (has_outpat)
      EXPECT_TRUE(match(outpat.c_str(), r.out.c_str(), true)) << "stdout:\n" << r.out << "\nwant:\n" << outpat;
    else
      EXPECT_EQ(r.out, slurp(base + ".out"));
    if (has_err)
      EXPECT_TRUE(match(want_err.c_str(), r.err.c_str(), false)) << "stderr:\n" << r.err << "\nwant prefix:\n" << want_err;
    else
      EXPECT_EQ(r.err, "");
  }

 private:
  std::string file_;
};

int register_cases() {
  std::vector<std::string> files;
  if (DIR* d = opendir(kCases.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 3 && (n.ends_with(".go") || n.ends_with(".zl"))) files.push_back(n);
    }
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::string name = f;
    std::replace(name.begin(), name.end(), '.', '_');
    testing::RegisterTest("E2E", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                          [f]() -> testing::Test* { return new Case(f); });
  }
  return int(files.size());
}

const int kRegistered = register_cases();

TEST(E2E, CasesFound) { EXPECT_GT(kRegistered, 10); }

}  // namespace
