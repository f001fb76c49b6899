// The script sources through the built binary: a loopback HTTP server for "-example", "-remote"
// and "-cloud", Debian's sshd for "-ssh=", files for "-gopath" and "-local". The base folder is
// a temporary folder (a test setting).
#include "zerl/sources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <optional>
#include <thread>

#include "stdlib/net/http/testserver.h"
#include "zerl/run_zerl_test.h"
#include "zk/errtext.h"
#include "zk/files.h"
#include "zk/sshd_fixture.h"
#include "zk/test_fixture.h"

namespace zerl::runner {
namespace {

using zerl::testing::RunZerl;
using zerl::testing::ZerlCall;
using zerl::testing::ZerlRun;

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
  return s;
}

// The loader's message for a missing file.
const std::string kNoFile = zk::GetErrorString(zk::LoadStringFromFile("/nonexistent/file"));

TEST(CompleteName, LastThreeCharacters) {
  const std::initializer_list<std::string_view> kScripts = {".zl", ".qi", ".go"};
  struct Case {
    const char* name;
    const char* ext;
    bool only_zl;
    const char* want;
  } cases[] = {
      {"hello", ".zl", true, "hello.zl"},   {"hello.zl", ".zl", true, "hello.zl"},
      {"hello.go", ".zl", true, "hello.go.zl"}, {"hello.go", ".zl", false, "hello.go"},
      {"a.qi", ".zl", false, "a.qi"},       {"zl", ".zl", false, "zl.zl"},  // shorter than three: completed
      {"", ".zl", false, ".zl"},            {"A.ZL", ".zl", false, "A.ZL.zl"},  // case matters
      {"xzl", ".zl", false, "xzl.zl"},      {"t", ".vun", false, "t.vun"},
      {"t.vun", ".vun", false, "t.vun.vun"}, {"t.go", ".vun", false, "t.go"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompleteName(c.name, c.ext, c.only_zl ? std::initializer_list<std::string_view>{".zl"} : kScripts), c.want)
        << c.name;
}

class Sources : public ::testing::Test {
 protected:
  Sources()
      : server_([](const zerl::testing::ServerRequest& q) {
          zerl::testing::Reply r;
          if (q.target == "/ex/missing.zl") {
            r.status = 404;
            r.reason = "Not Found";
          } else if (q.target == "/ex/silent.zl") {
            r.silent = true;
          } else if (q.target == "/ex/run.zl") {
            r.body = "import \"fmt\"\nfmt.Println(\"ran from the web\")";
          } else {
            r.body = "// served " + q.target;
          }
          return r;
        }) {
    base_ = dir_.Dir("base");
  }
  ZerlCall Call(std::vector<std::string> args) {
    ZerlCall c;
    for (auto& a : args) c.args.push_back(Subst(a));
    c.dir = dir_.path();
    c.env = {{"ZERL_TEST_BASE_FOLDER", base_}, {"ZERL_TEST_EXAMPLE_PREFIX", server_.url("/ex/")}};
    return c;
  }
  std::string Subst(const std::string& s) {
    return Replace(Replace(s, "{url}", server_.url("")), "{dir}", dir_.path());
  }

  zk::testing::TempDir dir_;
  std::string base_;
  zerl::testing::TestServer server_;
};

TEST_F(Sources, OverHTTP) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> cloud_cfg;
    const char* target;  // the one request the server must see; "" for none
    const char* out;
    int status;
  } cases[] = {
      {{"-example", "-view", "hello"}, {}, "/ex/hello.zl", "// served /ex/hello.zl\n", 0},
      {{"-example", "-view", "hello.zl"}, {}, "/ex/hello.zl", "// served /ex/hello.zl\n", 0},
      {{"-example", "-view", "hello.go"}, {}, "/ex/hello.go.zl", "// served /ex/hello.go.zl\n", 0},
      {{"-remote", "-example", "-view", "hello"}, {}, "/ex/hello.zl", "// served /ex/hello.zl\n", 0},
      {{"-example", "run"}, {}, "/ex/run.zl", "ran from the web\n", 0},
      {{"-remote", "-view", "{url}/any/t.txt"}, {}, "/any/t.txt", "// served /any/t.txt\n", 0},
      {{"-cloud", "-view", "hello"}, " {url}/c/\n", "/c/hello.zl", "// served /c/hello.zl\n", 0},
      {{"-cloud", "-view", "hello"}, "{url}/c", "/chello.zl", "// served /chello.zl\n", 0},
      {{"-cloud", "-view", "h.qi"}, "{url}/c/", "/c/h.qi", "// served /c/h.qi\n", 0},
      // No cloud.cfg: the completed name itself is the address.
      {{"-cloud", "-view", "{url}/d/x"}, {}, "/d/x.zl", "// served /d/x.zl\n", 0},
      {{"-cloud", "-remote", "-view", "{url}/d/x"}, "{url}/c/", "/d/x", "// served /d/x\n", 0},
      {{"-example", "missing"}, {}, "/ex/missing.zl", "failed to load script from missing.zl: response status: 404\n", 1},
      // A name that is no address: the client's failure (its detail depends on the resolver).
      {{"-remote", "nonsense.invalid"}, {}, "",
       "failed to load script from nonsense.invalid: Get \"http://nonsense.invalid\": dial tcp: lookup nonsense.invalid*", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    std::filesystem::remove(base_ + "/cloud.cfg");
    if (c.cloud_cfg) dir_.Put("base/cloud.cfg", Subst(*c.cloud_cfg));
    size_t before = server_.requests().size();
    ZerlRun r = RunZerl(Call(c.args));
    std::string_view want = c.out;
    if (want.ends_with("*"))
      EXPECT_EQ(r.out.substr(0, want.size() - 1), want.substr(0, want.size() - 1)) << r.err;
    else
      EXPECT_EQ(r.out, want) << r.err;
    EXPECT_EQ(r.status, c.status);
    auto seen = server_.requests();
    ASSERT_EQ(seen.size(), before + (*c.target ? 1 : 0));
    if (*c.target) {
      EXPECT_EQ(seen.back().method, "GET");
      EXPECT_EQ(seen.back().target, c.target);
    }
  }
}

TEST_F(Sources, HTTPFailuresOfTheConnection) {
  int closed = zk::testing::Sshd::FreePort();
  std::string addr = "http://127.0.0.1:" + std::to_string(closed) + "/r.zl";
  ZerlRun refused = RunZerl(Call({"-remote", addr}));
  EXPECT_EQ(refused.out, "failed to load script from " + addr + ": Get \"" + addr + "\": dial tcp 127.0.0.1:" +
                             std::to_string(closed) + ": connect: connection refused\n");
  EXPECT_EQ(refused.status, 1);

  ZerlCall c = Call({"-example", "silent"});
  c.env.push_back({"ZERL_TEST_FETCH_TIMEOUT", "1"});
  ZerlRun silent = RunZerl(c);
  std::string url = server_.url("/ex/silent.zl");
  EXPECT_EQ(silent.out, "failed to load script from silent.zl: Get \"" + url +
                            "\": context deadline exceeded (Client.Timeout exceeded while awaiting headers)\n");
  EXPECT_GE(silent.seconds, 0.9);
  EXPECT_LT(silent.seconds, 10);
}

TEST_F(Sources, FromFolders) {
  dir_.Put("gp/src/" + std::string(kCodeHostPrefix) + "/morvik/zerl/scripts/g.zl", "gopath g.zl");
  dir_.Put("gp/src/" + std::string(kCodeHostPrefix) + "/morvik/zerl/scripts/g.go", "gopath g.go");
  dir_.Put("scripts/l.zl", "local l.zl");
  dir_.Put("plain", "plain file");
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> local_cfg;
    std::string out;
    int status;
  } cases[] = {
      {{"-gopath", "-view", "g"}, {}, "gopath g.zl\n", 0},
      {{"-gopath", "-view", "g.go"}, {}, "gopath g.go\n", 0},
      {{"-local", "-gopath", "-view", "g"}, "{dir}/scripts", "gopath g.zl\n", 0},
      {{"-local", "-view", "l"}, " {dir}/scripts\n", "local l.zl\n", 0},
      {{"-local", "-view", "l"}, {},
       "failed to get local path: failed to get config string: " + kNoFile + "\n", 1},
      {{"-local", "nope"}, "{dir}/scripts",
       "failed to load script from nope.zl: " + kNoFile + "\n", 1},
      // An empty "-ssh=" selects no source: the plain file, its name unchanged.
      {{"-ssh=", "-view", "plain"}, {}, "plain file\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    std::filesystem::remove(base_ + "/localScriptPath.cfg");
    if (c.local_cfg) dir_.Put("base/localScriptPath.cfg", Subst(*c.local_cfg));
    ZerlCall call = Call(c.args);
    call.env.push_back({"GOPATH", dir_.path() + "/gp"});
    ZerlRun r = RunZerl(call);
    EXPECT_EQ(r.out, Subst(c.out)) << r.err;
    EXPECT_EQ(r.status, c.status);
  }
}

class SSHSource : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new zk::testing::Sshd(); }
  static void TearDownTestSuite() { delete server_; }
  void SetUp() override {
    if (!server_->skip().empty()) GTEST_SKIP() << server_->skip();
    base_ = dir_.Dir("base");
    srv_ = dir_.Dir("srv");
    dir_.Put("srv/t.zl", "ssh t.zl");
    dir_.Put("srv/t.vun", "ssh t.vun");
  }
  // s with {port}, {srv}, {user} and {pw} filled in.
  std::string Subst(std::string s) {
    s = Replace(s, "{port}", std::to_string(server_->port()));
    s = Replace(s, "{srv}", srv_);
    s = Replace(s, "{user}", zk::testing::Sshd::kUser);
    return Replace(s, "{pw}", zk::testing::Sshd::kPassword);
  }
  ZerlRun Run(std::vector<std::string> args) {
    ZerlCall c;
    for (auto& a : args) c.args.push_back(Subst(a));
    c.dir = dir_.path();
    c.env = {{"ZERL_TEST_BASE_FOLDER", base_}, {"HOME", server_->home()}};
    return RunZerl(c);
  }

  static inline zk::testing::Sshd* server_ = nullptr;
  zk::testing::TempDir dir_;
  std::string base_, srv_;
};

TEST_F(SSHSource, Fetches) {
  const std::string kCfg = "127.0.0.1:{port}:{user}:{pw}:{srv}/";
  const std::string kNoClient = "failed to get script from SSH: failed to create SSH client: ssh: handshake failed: ";
  struct Case {
    const char* known;  // the key that known_hosts lists for 127.0.0.1, nullptr: none
    std::string spec;
    std::optional<std::string> ssh_cfg;
    std::string name;
    std::string out;
    bool password_sent;
  } cases[] = {
      {"hostkey", "127.0.0.1:{port}:{user}:{pw}:{srv}/t.zl", {}, "ignored", "ssh t.zl\n", true},
      {"hostkey", "short", kCfg, "t", "ssh t.vun\n", true},
      {"hostkey", "short", kCfg, "t.zl", "ssh t.zl\n", true},
      {"hostkey", "short", kCfg + "\n", "t",
       "failed to get script from SSH: failed to download file: open {srv}/\nt.vun: file does not exist\n", true},
      {"hostkey", "127.0.0.1:{port}:{user}:{pw}:{srv}/none.zl", {}, "x",
       "failed to get script from SSH: failed to download file: open {srv}/none.zl: file does not exist\n", true},
      {"hostkey", "127.0.0.1:{port}:{user}:wrong:{srv}/t.zl", {}, "x",
       kNoClient + "ssh: unable to authenticate, attempted methods [none password], no supported methods remain\n", true},
      {"otherkey", "127.0.0.1:{port}:{user}:{pw}:{srv}/t.zl", {}, "x", kNoClient + "knownhosts: key mismatch\n", false},
      {nullptr, "127.0.0.1:{port}:{user}:{pw}:{srv}/t.zl", {}, "x", kNoClient + "knownhosts: key is unknown\n", false},
      {"hostkey", "short", {}, "t", "failed to get script from SSH: invalid ssh config: \n", false},
      {"hostkey", "short", "127.0.0.1:{port}:{user}", "t", "failed to get script from SSH: invalid ssh config: \n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec + " " + c.name);
    // known_hosts always exists; "nullptr" lists another host only.
    server_->KnownHosts(c.known ? "127.0.0.1" : "localhost", c.known ? c.known : "hostkey");
    std::filesystem::remove(base_ + "/ssh.cfg");
    if (c.ssh_cfg) dir_.Put("base/ssh.cfg", Subst(*c.ssh_cfg));
    size_t log_before = server_->Log().size();
    ZerlRun r = Run({"-ssh=" + c.spec, "-view", c.name});
    EXPECT_EQ(r.out, Subst(c.out)) << r.err;
    EXPECT_EQ(r.status, c.out.rfind("failed", 0) == 0 ? 1 : 0);
    std::string log;
    for (int i = 0; i < 50; i++) {  // the server's log may lag behind
      log = server_->Log().substr(log_before);
      if (!c.password_sent || log.find("method password") != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(log.find("method password") != std::string::npos, c.password_sent) << log;
    if (std::filesystem::exists(base_ + "/tmp")) {
      EXPECT_TRUE(std::filesystem::is_empty(base_ + "/tmp"));
    }
  }
}

// The descriptors of this process that are TCP connections to the port.
int ConnectionsTo(int port) {
  std::set<std::string> inodes;
  std::ifstream tcp("/proc/net/tcp");
  std::string line;
  std::getline(tcp, line);  // the heading
  while (std::getline(tcp, line)) {
    std::istringstream f(line);
    std::string sl, local, remote, st, queues, timer, retr, uid, timeout, inode;
    f >> sl >> local >> remote >> st >> queues >> timer >> retr >> uid >> timeout >> inode;
    if (remote.size() > 9 && std::stoi(remote.substr(9), nullptr, 16) == port) inodes.insert("socket:[" + inode + "]");
  }
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (inodes.count(std::filesystem::read_symlink(e.path(), ec).string())) n++;
  }
  return n;
}

TEST_F(SSHSource, ConnectionClosedAfterTheDownload) {
  // In this process, which lives on: no connection to the server may stay open.
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(server_->port()));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(probe, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(ConnectionsTo(server_->port()), 1);  // the count sees an open connection
  close(probe);

  server_->KnownHosts("127.0.0.1", "hostkey");
  std::string old_home = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", server_->home().c_str(), 1);
  SourceSettings s;
  s.base_folder = base_;
  ScriptText t = LoadScriptText({"zerl", Subst("-ssh=127.0.0.1:{port}:{user}:{pw}:{srv}/t.zl"), "x"}, "x", s);
  setenv("HOME", old_home.c_str(), 1);
  EXPECT_EQ(t.text, "ssh t.zl");
  EXPECT_EQ(t.name, "x.vun");
  EXPECT_EQ(t.failure, "");
  EXPECT_EQ(ConnectionsTo(server_->port()), 0);
}

TEST_F(SSHSource, PortThatIsNoNumberMeans22) {
  server_->KnownHosts("127.0.0.1", "hostkey");
  ZerlRun r = Run({"-ssh=127.0.0.1:ssh:{user}:{pw}:{srv}/t.zl", "x"});
  // Port 22 of this machine: refused, or a server whose key known_hosts does not list.
  const std::string kHead = "failed to get script from SSH: failed to create SSH client: ssh: ";
  EXPECT_TRUE(r.out.rfind(kHead + "connect to 127.0.0.1:22: ", 0) == 0 ||
              r.out == kHead + "handshake failed: knownhosts: key is unknown\n")
      << r.out;
}

TEST_F(SSHSource, ServerThatNeverAnswersTimesOut) {
  // A listener that accepts (the kernel completes the handshake) and never sends a banner.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  listen(fd, 4);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ZerlRun r = Run({"-ssh=127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + ":u:p:/x.zl", "x"});
  close(fd);
  EXPECT_EQ(r.out.rfind("failed to get script from SSH: failed to create SSH client: ssh: connect to 127.0.0.1:", 0), 0u)
      << r.out;
  EXPECT_EQ(r.status, 1);
  EXPECT_LT(r.seconds, 40);
}

}  // namespace
}  // namespace zerl::runner
