// Goroutine-heavy scripts run through zerl: 10,000 goroutines blocked at once in bounded
// memory, and a parallel stress of the engine's shared structures that must give the same
// result every run.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// Both tests read their expected output from this directory, and the child changes into it, so
// scripts are named without a path.
const std::string kDir = std::string(ZERL_SOURCE_DIR) + "/tests/conc";

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Outcome {
  int status = -1;
  std::string out;  // stdout and stderr
  long peak_rss_mb = 0;
};

Outcome run_script(const std::string& name) {
  std::string out_path = testing::TempDir() + "/conc_out_" + std::to_string(getpid());
  pid_t pid = fork();
  if (pid == 0) {
    // Standard output is reopened on the file first and descriptor 2 is then duplicated from it,
    // so both streams share one file and one offset. Exit status 126 marks a failed setup, 127 a
    // failed exec.
    if (chdir(kDir.c_str()) != 0 || !freopen(out_path.c_str(), "w", stdout) || dup2(1, 2) < 0) _exit(126);
    // A pending alarm survives exec, so a hung script dies of SIGALRM and is reported as 128 + 14
    // = 142.
    alarm(120);
    execl(ZERL_BIN, ZERL_BIN, name.c_str(), (char*)nullptr);
    _exit(127);
  }
  Outcome r;
  int status = 0;
  rusage ru{};
  // wait4 returns the usage of this child alone, so earlier runs don't raise the peak; Linux gives
  // ru_maxrss in kilobytes.
  if (wait4(pid, &status, 0, &ru) != pid) return r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = slurp(out_path);
  r.peak_rss_mb = ru.ru_maxrss / 1024;
  unlink(out_path.c_str());
  return r;
}

TEST(ConcScripts, TenThousandBlockedGoroutinesInBoundedMemory) {
  Outcome r = run_script("many.go");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, slurp(kDir + "/many.out"));
  std::printf("peak RSS with 10,000 goroutines: %ld MB\n", r.peak_rss_mb);
  EXPECT_LT(r.peak_rss_mb, 1024);
}

TEST(ConcScripts, ParallelStressGivesTheSameResultEveryRun) {
  std::string want = slurp(kDir + "/stress.out");
  for (int i = 0; i < 5; i++) {
    Outcome r = run_script("stress.go");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(r.out, want) << "run " << i;
  }
}

}  // namespace
