// Against Debian's OpenSSH server, started on a loopback port with its own host key and config.
#include "zk/ssh.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "zk/sshd_fixture.h"

namespace zerl::zk {
namespace {

using testing::Sshd;
constexpr const char* kUser = Sshd::kUser;
constexpr const char* kPassword = Sshd::kPassword;

std::string Slurp(const std::string& p) { return Sshd::Slurp(p); }

class SSH : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new Sshd();
    if (!server_->skip().empty()) return;
    old_home_ = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", server_->home().c_str(), 1);
  }
  static void TearDownTestSuite() {
    if (!old_home_.empty()) setenv("HOME", old_home_.c_str(), 1);
    delete server_;
  }
  void SetUp() override {
    if (!server_->skip().empty()) GTEST_SKIP() << server_->skip();
    dir_ = &server_->dir();
    port_ = server_->port();
  }
  static void KnownHosts(const std::string& host, const char* keyfile) { server_->KnownHosts(host, keyfile); }
  static std::string Log() { return server_->Log(); }

  static inline Sshd* server_ = nullptr;
  static inline const zk::testing::TempDir* dir_ = nullptr;
  static inline std::string old_home_;
  static inline int port_ = 0;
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
    KnownHosts(c.host, c.key);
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
