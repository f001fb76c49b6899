// net/http and net/http/cookiejar from scripts: a script server and a script client on loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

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

// The Go program without its package clause, main and lines marked "go only", as script text
// calling run(addr).
std::string AsScript(std::string src, const std::string& call) {
  src.erase(0, src.find("package main\n") + 13);
  src.erase(src.find("func main()"));
  for (size_t at; (at = src.find("// go only")) != std::string::npos;) {
    size_t b = src.rfind('\n', at), e = src.find('\n', at);
    src.erase(b, e - b);
  }
  return src + call;
}

// A peer that accepts connections and never says anything.
class SilentPeer {
 public:
  SilentPeer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 8);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      for (int c; (c = accept(fd_, nullptr, nullptr)) >= 0;) held_.push_back(c);
    });
  }
  ~SilentPeer() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
    for (int c : held_) close(c);
  }
  std::string addr() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1, port_ = 0;
  std::vector<int> held_;
  std::thread thread_;
};

TEST(HTTPPackage, ScriptServerAndClient) {
  auto reg = Registry();
  Interpreter in;
  in.use(host::provider(reg));
  std::string dir = std::string(ZERL_SOURCE_DIR) + "/stdlib/net/http/testdata/";
  auto r = in.eval(AsScript(ReadFile(dir + "serve.go"), "run(\"127.0.0.1:" + std::to_string(FreePort()) + "\")"));
  ASSERT_TRUE(r.ok) << r.error << r.panic_text << r.stack;
  EXPECT_EQ(r.value_text, ReadFile(dir + "serve.out"));
}

TEST(HTTPPackage, ClientEdgeCases) {
  SilentPeer silent;
  auto reg = Registry();
  Interpreter in;
  in.use(host::provider(reg));
  std::string dir = std::string(ZERL_SOURCE_DIR) + "/stdlib/net/http/testdata/";
  auto r = in.eval(AsScript(ReadFile(dir + "edge.go"), "run(\"" + silent.addr() + "\")"));
  ASSERT_TRUE(r.ok) << r.error << r.panic_text << r.stack;
  EXPECT_EQ(r.value_text, ReadFile(dir + "edge.out"));
}

TEST(HTTPPackage, ShutdownLetsActiveRequestsFinish) {
  auto reg = Registry();
  Interpreter in;
  in.use(host::provider(reg));
  auto r = in.eval(R"(import (
	"fmt"
	"io"
	"net/http"
	"time"
)
type ctx struct{ ch chan struct{} }
func (c ctx) Done() <-chan struct{} { return c.ch }
func (c ctx) Err() error            { return fmt.Errorf("ended") }
func run(addr string) string {
	srv := &http.Server{Addr: addr, Handler: http.HandlerFunc(func(w http.ResponseWriter, r *http.Request) {
		if r.URL.Path == "/slow" {
			time.Sleep(300 * time.Millisecond)
		}
		fmt.Fprint(w, "done ", r.URL.Path)
	})}
	served := make(chan error, 1)
	go func() { served <- srv.ListenAndServe() }()
	for i := 0; i < 200; i++ {
		if resp, err := http.Get("http://" + addr + "/up"); err == nil {
			resp.Body.Close()
			break
		}
		time.Sleep(10 * time.Millisecond)
	}
	got := make(chan string, 1)
	go func() {
		resp, err := http.Get("http://" + addr + "/slow")
		if err != nil {
			got <- err.Error()
			return
		}
		b, _ := io.ReadAll(resp.Body)
		resp.Body.Close()
		got <- string(b)
	}()
	time.Sleep(100 * time.Millisecond)
	err := srv.Shutdown(ctx{make(chan struct{})})
	_, after := http.Get("http://" + addr + "/late")
	return fmt.Sprint(err, " | ", <-got, " | ", <-served, " | ", after != nil, " | ", srv.ListenAndServe())
}
)" + std::string("run(\"127.0.0.1:") + std::to_string(FreePort()) + "\")");
  ASSERT_TRUE(r.ok) << r.error << r.panic_text << r.stack;
  EXPECT_EQ(r.value_text, "<nil> | done /slow | http: Server closed | true | http: Server closed");
}

}  // namespace
}  // namespace zerl
