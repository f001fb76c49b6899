// Against Debian's OpenSSH server, started on a loopback port with its own host key and config.
#include "zk/ssh.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "zk/test_fixture.h"

namespace zerl::zk {
namespace {

constexpr const char* kUser = "zerlsshtest";
constexpr const char* kPassword = "Zerl-Test-Pass-1";

std::string Slurp(const std::string& p) {
  std::ifstream f(p);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

int FreePort() {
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

bool Accepts(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

class SSH : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (access("/usr/sbin/sshd", X_OK) != 0 || access("/usr/bin/ssh-keygen", X_OK) != 0) {
      skip_ = "openssh-server is not installed";
      return;
    }
    if (geteuid() != 0) {
      skip_ = "the sshd tests run as root (they make a test user)";
      return;
    }
    dir_ = new zk::testing::TempDir();
    const std::string& d = dir_->path();
    std::string setup = "(id " + std::string(kUser) + " || useradd -M -d /tmp -s /bin/sh " + kUser +
                        ") && usermod -d /tmp " + kUser + " && echo '" + kUser + ":" + kPassword + "' | chpasswd && mkdir -p /run/sshd" +
                        " && ssh-keygen -q -t ed25519 -N '' -f " + d + "/hostkey" +
                        " && ssh-keygen -q -t ed25519 -N '' -f " + d + "/otherkey";
    if (std::system(("(" + setup + ") >" + d + "/setup.log 2>&1").c_str()) != 0) {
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
    old_home_ = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", d.c_str(), 1);
    std::filesystem::create_directories(d + "/.ssh");
  }
  static void TearDownTestSuite() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (!old_home_.empty()) setenv("HOME", old_home_.c_str(), 1);
    delete dir_;
  }
  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
  }
  // known_hosts lists this host with the key of keyfile (the server's own, or another).
  static void KnownHosts(const std::string& host, const std::string& keyfile) {
    std::string pub = Slurp(dir_->path() + "/" + keyfile + ".pub");
    std::ofstream(dir_->path() + "/.ssh/known_hosts") << "[" << host << "]:" << port_ << " " << pub;
  }
  static std::string Log() { return Slurp(dir_->path() + "/sshd.log"); }

  static inline zk::testing::TempDir* dir_ = nullptr;
  static inline std::string skip_, old_home_;
  static inline int port_ = 0;
  static inline pid_t pid_ = -1;
};

TEST_F(SSH, HostKeyMustBeKnownBeforeAnyPassword) {
  struct Case {
    const char* host;
    const char* key;  // nullptr: no known_hosts file at all
    const char* password;
    const char* err;  // "" for success
    bool password_sent;
  } cases[] = {
      {"127.0.0.1", "hostkey", kPassword, "", true},
      {"127.0.0.1", "hostkey", "wrong", "ssh: handshake failed: ssh: unable to authenticate, attempted methods [none password], no supported methods remain", true},
      {"127.0.0.1", "otherkey", kPassword, "ssh: handshake failed: knownhosts: key mismatch", false},
      {"localhost", "hostkey", kPassword, "ssh: handshake failed: knownhosts: key is unknown", false},
      {"127.0.0.1", nullptr, kPassword, "ssh: handshake failed: knownhosts: no known hosts file", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key ? c.key : "no file") + " " + c.password);
    std::filesystem::remove(dir_->path() + "/.ssh/known_hosts");
    if (c.key) KnownHosts(c.host, c.key);
    size_t log_before = Log().size();
    auto [client, err] = NewSSHClient("127.0.0.1", port_, kUser, c.password);
    ASSERT_TRUE(client);
    EXPECT_EQ(err.text.substr(0, std::string(c.err).size()), c.err);
    EXPECT_EQ(client->connected(), !err);
    EXPECT_EQ(err.text.find(c.password), std::string::npos);
    client->Close();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::string fresh = Log().substr(log_before);
    EXPECT_EQ(fresh.find("method password") != std::string::npos, c.password_sent) << fresh;
  }
}

TEST_F(SSH, CommandsAndSFTP) {
  KnownHosts("127.0.0.1", "hostkey");
  auto [client, err] = NewSSHClient("127.0.0.1", port_, kUser, kPassword);
  ASSERT_FALSE(err) << err.text;
  auto [out, cerr] = client->CombinedOutput("echo out; echo err >&2; exit 3");
  EXPECT_NE(out.find("out\n"), std::string::npos);
  EXPECT_NE(out.find("err\n"), std::string::npos);
  EXPECT_EQ(cerr.text, "Process exited with status 3");
  auto [hi, herr] = client->CombinedOutput("printf hi");
  EXPECT_FALSE(herr);
  EXPECT_EQ(hi, "hi");

  std::string remote = dir_->Put("remote.zl", std::string(300000, 'r') + "end");
  std::string local = dir_->path() + "/local.zl";
  EXPECT_FALSE(client->Download(remote, local));
  EXPECT_EQ(Slurp(local), std::string(300000, 'r') + "end");
  EXPECT_EQ(client->Download(dir_->path() + "/missing", local).text,
            "open " + dir_->path() + "/missing: file does not exist");
  EXPECT_FALSE(client->Upload(local, dir_->path() + "/uploaded"));
  EXPECT_EQ(Slurp(dir_->path() + "/uploaded"), Slurp(local));
}

TEST_F(SSH, RunnerSourceThroughATemporaryFile) {
  KnownHosts("127.0.0.1", "hostkey");
  dir_->Put("srv/t.vun", "script text");
  std::string base = dir_->Dir("base");
  std::string p = std::to_string(port_);
  std::string spec = "127.0.0.1:" + p + ":" + kUser + ":" + kPassword + ":" + dir_->path() + "/srv/t.vun";
  EXPECT_EQ(DownloadStringFromSSH(base, spec, "ignored"), "script text");
  dir_->Put("base/ssh.cfg", "127.0.0.1:" + p + ":" + kUser + ":" + kPassword + ":" + dir_->path() + "/srv/");
  EXPECT_EQ(DownloadStringFromSSH(base, "short", "t.vun"), "script text");
  EXPECT_EQ(DownloadStringFromSSH(base, "short", "nope.vun"),
            "QZERROR:failed to download file: open " + dir_->path() + "/srv/nope.vun: file does not exist");
  EXPECT_TRUE(std::filesystem::is_empty(base + "/tmp"));  // removed on every way out
  EXPECT_EQ(DownloadStringFromSSH(base, "a:b", "x:y"), "QZERROR:invalid ssh config: ");
  std::string refused = DownloadStringFromSSH(base, "127.0.0.1:1:u:p:/x", "");
  EXPECT_EQ(refused.rfind("QZERROR:failed to create SSH client: ssh: connect to 127.0.0.1:1: ", 0), 0u) << refused;
}

}  // namespace
}  // namespace zerl::zk
