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

#include <zlib.h>

#include <csignal>

#include <filesystem>

#include "interp/interp.h"
#include "stdlib/net/http/http_table.h"
#include "stdlib/net/http/testserver.h"

namespace zerl {
namespace {

// The net/url table goes in beside net/http because a request's URL field has that package's type.
host::Registry Registry() {
  return {{"net/url", gostd::url::Table()},
          {"net/http", gostd::http::Table()},
          {"net/http/cookiejar", gostd::http::CookieJarTable()}};
}

// A file that cannot be opened reads as "", so a missing .out file shows up as a failed comparison
// and not as an error of its own.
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
  // The zeroed address leaves sin_port at 0, which makes bind pick a free port; getsockname then
  // tells which one it was.
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  // The script's server has to bind this port itself, so it is given up here and nothing reserves
  // it in between.
  close(fd);
  return ntohs(a.sin_port);
}

// The Go program without its package clause, main and lines marked "go only", as script text
// calling run(addr).
std::string AsScript(std::string src, const std::string& call) {
  // 13 is the length of "package main\n", so the clause goes together with whatever stands before
  // it. The source must contain that exact line.
  src.erase(0, src.find("package main\n") + 13);
  // The cut runs to the end of the text, so main has to be the last declaration of the test
  // program.
  src.erase(src.find("func main()"));
  for (size_t at; (at = src.find("// go only")) != std::string::npos;) {
    // Erasing from the newline before the marker up to the one after it takes the whole line out
    // and leaves one newline: "a\nb // go only\nc" becomes "a\nc".
    size_t b = src.rfind('\n', at), e = src.find('\n', at);
    src.erase(b, e - b);
  }
  // The call goes last because its result is the script's value, which the tests read as
  // value_text.
  return src + call;
}

// A peer that accepts connections and never says anything.
class SilentPeer {
 public:
  // The socket is listening before the constructor returns, so addr() can be dialled at once, even
  // if the thread has not reached accept yet.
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
      // Accepted sockets stay open in held_, since closing one would give the client an end of
      // stream in place of silence. The loop ends when accept fails, which the destructor brings
      // about.
      for (int c; (c = accept(fd_, nullptr, nullptr)) >= 0;) held_.push_back(c);
    });
  }
  ~SilentPeer() {
    // The shutdown wakes the thread blocked in accept; without it the join below could wait
    // forever.
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
    // held_ needs no lock: its one writer is the thread, which has been joined by now.
    for (int c : held_) close(c);
  }
  std::string addr() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1, port_ = 0;
  std::vector<int> held_;
  std::thread thread_;
};

// Runs serve.go as a script, server and client in one interpreter, and compares the text that run
// returns with serve.out byte for byte.
TEST(HTTPPackage, ScriptServerAndClient) {
  auto reg = Registry();
  Interpreter in;
  in.use(host::provider(reg));
  std::string dir = std::string(ZERL_SOURCE_DIR) + "/stdlib/net/http/testdata/";
  auto r = in.eval(AsScript(ReadFile(dir + "serve.go"), "run(\"127.0.0.1:" + std::to_string(FreePort()) + "\")"));
  ASSERT_TRUE(r.ok) << r.error << r.panic_text << r.stack;
  EXPECT_EQ(r.value_text, ReadFile(dir + "serve.out"));
}

TEST(HTTPPackage, FileServerAndServeFile) {
  auto reg = Registry();
  Interpreter in;
  in.use(host::provider(reg));
  std::string dir = std::string(ZERL_SOURCE_DIR) + "/stdlib/net/http/testdata/";
  // The process id keeps test processes that run at the same time out of each other's directory.
  std::string tmp = std::filesystem::temp_directory_path() / ("zerl_http_files_" + std::to_string(getpid()));
  auto r = in.eval(AsScript(ReadFile(dir + "files.go"),
                            "run(\"127.0.0.1:" + std::to_string(FreePort()) + "\", \"" + tmp + "\")"));
  // Cleaned up before the assertion, because a failing ASSERT_TRUE returns from the test at once.
  std::filesystem::remove_all(tmp);
  ASSERT_TRUE(r.ok) << r.error << r.panic_text << r.stack;
  EXPECT_EQ(r.value_text, ReadFile(dir + "files.out"));
}

TEST(HTTPPackage, ClientEdgeCases) {
  // Declared before the interpreter and so destroyed after it, which keeps the peer there for as
  // long as the script's client exists.
  SilentPeer silent;
  auto reg = Registry();
  Interpreter in;
  in.use(host::provider(reg));
  std::string dir = std::string(ZERL_SOURCE_DIR) + "/stdlib/net/http/testdata/";
  auto r = in.eval(AsScript(ReadFile(dir + "edge.go"), "run(\"" + silent.addr() + "\")"));
  ASSERT_TRUE(r.ok) << r.error << r.panic_text << r.stack;
  EXPECT_EQ(r.value_text, ReadFile(dir + "edge.out"));
}

// Shutdown must wait for a request in progress, refuse new connections, and leave the server
// unable to listen again.
TEST(HTTPPackage, ShutdownLetsActiveRequestsFinish) {
  auto reg = Registry();
  Interpreter in;
  in.use(host::provider(reg));
  // The script polls /up until the server answers, for up to 200 tries 10 ms apart. /slow then
  // takes 300 ms and Shutdown is called 100 ms into it, so about 200 ms of work is left for it to
  // wait for. The context passed in never ends, so it cannot cut the wait short.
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
  // The five parts in order: Shutdown's own error, the slow reply in full, what the first
  // ListenAndServe returned, whether a request after the shutdown failed, and the second
  // ListenAndServe, which must fail at once.
  EXPECT_EQ(r.value_text, "<nil> | done /slow | http: Server closed | true | http: Server closed");
}

std::string Gzip(const std::string& s) {
  z_stream zs{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
  deflateInit2(&zs, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflate is called just once, so the output must fit in one go; the 128 spare bytes cover the
  // header, trailer and block overhead for the short text used here.
  std::string out(s.size() + 128, '\0');
  zs.next_in = (Bytef*)s.data();
  zs.avail_in = uInt(s.size());
  zs.next_out = (Bytef*)out.data();
  zs.avail_out = uInt(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// A script client against an HTTPS peer trusted through the test's own CA file.
TEST(HTTPPackage, ScriptClientOverTLS) {
  signal(SIGPIPE, SIG_IGN);  // the test server's TLS writes to a peer that gave up
  std::string dir = std::filesystem::temp_directory_path() / ("zerl_http_go_tls_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // Without certificates there is nothing to serve TLS with, so the test is skipped and not
  // failed.
  if (!zerl::testing::MakeCertificates(dir)) GTEST_SKIP() << "openssl could not make the test certificates";
  using zerl::testing::Reply;
  zerl::testing::TestServer srv(
      [](const zerl::testing::ServerRequest& q) {
        Reply r;
        if (q.target == "/gzip") {
          r.headers = {{"Content-Encoding", "gzip"}};
          r.body = Gzip("unzipped text");
        } else if (q.target == "/huge") {
          r.body = std::string(65536, 'z');
          // 300 times 65536 bytes is 19660800, the count expected below. It is far more than the
          // client buffers, so the transfer has to pause and resume.
          r.repeat = 300;
        } else if (q.target == "/missing") {
          r.status = 404;
          r.reason = "Not Found";
        } else if (q.target == "/login") {
          // The cookie is set on the redirect itself, so /check echoes it only if the jar stores
          // it before the next hop is sent.
          r.status = 302;
          r.reason = "Found";
          r.headers = {{"Set-Cookie", "s=1; Path=/"}, {"Location", "/check"}};
        } else if (q.target == "/tofile") {
          // A redirect out of http and https, which the client must refuse instead of opening the
          // file.
          r.status = 302;
          r.reason = "Found";
          r.headers = {{"Location", "file:///etc/passwd"}};
        } else {
          r.body = "cookie=" + q.header("cookie");
        }
        return r;
      },
      dir + "/server.pem", dir + "/server.key");
  auto reg = Registry();
  Interpreter in;
  in.use(host::provider(reg));
  // The first request must fail, so a CA file inherited from the environment is removed before it.
  unsetenv("SSL_CERT_FILE");
  auto untrusted = in.eval("import \"net/http\"\n_, err := http.Get(\"" + srv.url("/x") + "\")\nerr.Error()");
  ASSERT_TRUE(untrusted.ok) << untrusted.error << untrusted.panic_text;
  EXPECT_EQ(untrusted.value_text, "Get \"" + srv.url("/x") + "\": x509: certificate signed by unknown authority");
  // From here on the same server is trusted: the variable is read again for each transfer, not
  // once at start.
  setenv("SSL_CERT_FILE", (dir + "/ca.pem").c_str(), 1);
  auto r = in.eval(R"(import (
	"fmt"
	"io"
	"net/http"
	"net/http/cookiejar"
	"strings"
)
type counter struct{ n int64 }
func (c *counter) Write(p []byte) (int, error) {
	c.n += int64(len(p))
	return len(p), nil
}
func run(base string) string {
	var b strings.Builder
	p := func(a ...interface{}) { fmt.Fprintln(&b, a...) }
	resp, err := http.Get(base + "/gzip")
	body, _ := io.ReadAll(resp.Body)
	resp.Body.Close()
	p(err, string(body), resp.Uncompressed, resp.Header.Get("Content-Encoding") == "", resp.ContentLength)
	resp, _ = http.Get(base + "/huge")
	var c counter
	n, err := io.Copy(&c, resp.Body)
	resp.Body.Close()
	p(n, c.n, err)
	resp, _ = http.Get(base + "/missing")
	resp.Body.Close()
	p(resp.StatusCode, resp.Status)
	jar, _ := cookiejar.New(nil)
	resp, err = (&http.Client{Jar: jar}).Get(base + "/login")
	body, _ = io.ReadAll(resp.Body)
	resp.Body.Close()
	p(err, string(body), resp.Request.URL.Path)
	_, err = http.Get(base + "/tofile")
	p(err)
	return b.String()
}
)" + std::string("run(\"") + srv.url("") + "\")");
  // The environment belongs to the whole process, so it is restored before an assertion can leave
  // the test.
  unsetenv("SSL_CERT_FILE");
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(r.ok) << r.error << r.panic_text << r.stack;
  // The gzip reply arrives unpacked, with its Content-Encoding gone and its length unknown (-1).
  // The 404 is a response, not an error. The login ends at /check with the cookie sent, and the
  // file redirect fails by its scheme.
  EXPECT_EQ(r.value_text, R"(<nil> unzipped text true true -1
19660800 19660800 <nil>
404 404 Not Found
<nil> cookie=s=1 /check
Get "file:///etc/passwd": unsupported protocol scheme "file"
)");
}

}  // namespace
}  // namespace zerl
