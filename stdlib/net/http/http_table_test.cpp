// net/http and net/http/cookiejar from scripts: a script server and a script client on loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "interp/interp.h"
#include "stdlib/net/http/http_table.h"

namespace zerl {
namespace {

host::Registry Registry() {
  return {{"net/url", gostd::url::Table()},
          {"net/http", gostd::http::Table()},
          {"net/http/cookiejar", gostd::http::CookieJarTable()}};
}

std::string ReadFile(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A loopback port that was free a moment ago.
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

// The Go program without its package clause and main, run as script text calling run(addr).
std::string AsScript(std::string src, const std::string& call) {
  src.erase(0, src.find("package main\n") + 13);
  src.erase(src.find("func main()"));
  return src + call;
}

TEST(HTTPPackage, ScriptServerAndClient) {
  auto reg = Registry();
  Interpreter in;
  in.use(host::provider(reg));
  std::string dir = std::string(ZERL_SOURCE_DIR) + "/stdlib/net/http/testdata/";
  auto r = in.eval(AsScript(ReadFile(dir + "serve.go"), "run(\"127.0.0.1:" + std::to_string(FreePort()) + "\")"));
  ASSERT_TRUE(r.ok) << r.error << r.panic_text << r.stack;
  EXPECT_EQ(r.value_text, ReadFile(dir + "serve.out"));
}

}  // namespace
}  // namespace zerl
