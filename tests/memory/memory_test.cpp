// A script that allocates about 10 GB in short-lived strings and slices must run in bounded
// memory: the collector reclaims them. Prints the peak resident set size.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

TEST(Memory, TenGigabytesOfGarbageInBoundedMemory) {
  std::string dir = std::string(ZERL_SOURCE_DIR) + "/tests/memory";
  std::string out_path = testing::TempDir() + "/churn_out_" + std::to_string(getpid());
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0 || !freopen(out_path.c_str(), "w", stdout)) _exit(126);
    alarm(300);
    execl(ZERL_BIN, ZERL_BIN, "churn.go", (char*)nullptr);
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  ASSERT_EQ(wait4(pid, &status, 0, &ru), pid);
  std::ifstream in(out_path);
  std::stringstream ss;
  ss << in.rdbuf();
  unlink(out_path.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ss.str(), "allocated GB: 10\n");
  long peak_mb = ru.ru_maxrss / 1024;
  std::printf("peak RSS: %ld MB\n", peak_mb);
  EXPECT_LT(peak_mb, 512);
}
