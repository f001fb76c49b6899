// The server's request reader over a socket pair: framing, limits and bounds.
#include "stdlib/net/http/wire.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

namespace zerl::gostd::http::wire {
namespace {

// Stands for one connection: fd[0] is the server end handed to ReadRequest, fd[1] the client end
// the test writes to. The server end is released through the wire module's own Close, the client
// end through the plain system call.
struct Pair {
  int fd[2];
  Pair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0); }
  ~Pair() {
    Close(fd[0]);
    close(fd[1]);
  }
  // The tests call this on the thread that later reads, so the whole string has to fit in the
  // socket's buffer; a larger one would block here with nobody reading.
  void send(const std::string& s) { ASSERT_EQ(::write(fd[1], s.data(), s.size()), ssize_t(s.size())); }
};

TEST(Wire, ReadsRequests) {
  struct Case {
    const char* what;
    std::string in;
    // Zero means the request must parse, and then method and body are compared too; otherwise this
    // is the HTTP status expected in err_code, and those two stay unchecked.
    int code;
    const char* method;
    const char* body;
    bool close;
  } cases[] = {
      {"length body", "POST /a?b HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\n\r\nabc", 0, "POST", "abc", false},
      {"chunked body with trailer", "PUT / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3;x=y\r\nabc\r\n2\r\nde\r\n0\r\nT: 1\r\n\r\n", 0,
       "PUT", "abcde", false},
      {"bare line ends, leading blank lines", "\r\n\nGET / HTTP/1.0\nConnection: keep-alive\n\n", 0, "GET", "", false},
      {"HTTP/1.0 closes", "GET / HTTP/1.0\r\n\r\n", 0, "GET", "", true},
      {"Connection: close", "GET / HTTP/1.1\r\nConnection: Close\r\n\r\n", 0, "GET", "", true},
      {"malformed request line", "GARBAGE\r\n\r\n", 400, "", "", true},
      {"bad method", "G(T / HTTP/1.1\r\n\r\n", 400, "", "", true},
      {"folded header", "GET / HTTP/1.1\r\nA: 1\r\n b\r\n\r\n", 400, "", "", true},
      {"header without colon", "GET / HTTP/1.1\r\nAbc\r\n\r\n", 400, "", "", true},
      {"bad length", "POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", 400, "", "", true},
      {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400, "", "", true},
      {"huge length", "POST / HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n", 413, "", "", true},
      {"bad chunk", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400, "", "", true},
      {"other encoding", "POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 501, "", "", true},
      {"HTTP/2", "GET / HTTP/2.0\r\n\r\n", 505, "", "", true},
      {"header too large", "GET / HTTP/1.1\r\nX: " + std::string(5000, 'a') + "\r\n\r\n", 431, "", "", true},
  };
  for (auto& c : cases) {
    Pair p;
    p.send(c.in);
    // Half-closes the client end, so the reader meets end of stream right after the input instead
    // of waiting out its 2000 ms bound.
    shutdown(p.fd[1], SHUT_WR);
    // The last argument limits the header: the case with 5000 letters in X exceeds 4096 and
    // expects 431.
    Request q = ReadRequest(p.fd[0], 2000, 4096);
    EXPECT_EQ(q.err_code, c.code) << c.what << ": " << q.err;
    // Idle is kept for a connection that ends before a request begins, so even malformed input
    // must leave it false.
    EXPECT_FALSE(q.idle) << c.what;
    EXPECT_EQ(q.close, c.close) << c.what;
    if (!c.code) {
      EXPECT_EQ(q.method, c.method) << c.what;
      EXPECT_EQ(q.body, c.body) << c.what;
    }
  }
}

TEST(Wire, PipelinedRequestsAndTheEnd) {
  Pair p;
  // Two whole requests and the first three bytes of a third arrive in one write. Content-Length 2
  // must take exactly "xy", leaving "GET" for the third read, which the later send completes.
  p.send("GET /1 HTTP/1.1\r\n\r\nGET /2 HTTP/1.1\r\nContent-Length: 2\r\n\r\nxyGET");
  EXPECT_EQ(ReadRequest(p.fd[0], 2000, 4096).target, "/1");
  Request q = ReadRequest(p.fd[0], 2000, 4096);
  EXPECT_EQ(q.target, "/2");
  EXPECT_EQ(q.body, "xy");
  p.send(" /3 HTTP/1.1\r\n\r\n");
  EXPECT_EQ(ReadRequest(p.fd[0], 2000, 4096).target, "/3");
  shutdown(p.fd[1], SHUT_WR);
  q = ReadRequest(p.fd[0], 2000, 4096);
  // No bytes of a further request were pending, so the end of the stream counts as idle and not as
  // an error.
  EXPECT_TRUE(q.idle);
  EXPECT_EQ(q.err_code, 0);
}

TEST(Wire, SilentPeersAreBounded) {
  using Clock = std::chrono::steady_clock;
  {
    Pair p;  // says nothing: the connection just ends at the bound
    auto t0 = Clock::now();
    Request q = ReadRequest(p.fd[0], 200, 4096);
    EXPECT_TRUE(q.idle);
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(2));
  }
  {
    Pair p;  // stops in the middle of the header
    p.send("GET / HTTP/1.1\r\nHost: x\r\n");
    // Unlike the silent peer above, part of a request has arrived, so running out of time is
    // reported as 408.
    Request q = ReadRequest(p.fd[0], 200, 4096);
    EXPECT_EQ(q.err_code, 408);
  }
  {
    Pair p;  // a shut-down connection wakes a reader without a bound
    std::thread t([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      Shutdown(p.fd[0]);
    });
    // A bound of 0 means no time limit, so only the Shutdown in the other thread can end this
    // read.
    EXPECT_TRUE(ReadRequest(p.fd[0], 0, 4096).idle);
    // The thread uses p by reference and must finish before p is destroyed.
    t.join();
  }
}

TEST(Wire, ListenErrors) {
  ListenResult a = Listen("127.0.0.1:0");
  ASSERT_GE(a.fd, 0) << a.err;
  // Port 0 let the kernel choose, so the real port is read back; a stays open to make the second
  // Listen collide with it.
  std::string addr = LocalAddr(a.fd);
  EXPECT_EQ(addr.rfind("127.0.0.1:", 0), 0u);
  ListenResult b = Listen(addr);
  EXPECT_EQ(b.err, "listen tcp " + addr + ": bind: address already in use");
  EXPECT_EQ(Listen("127.0.0.1").err, "listen tcp 127.0.0.1: address 127.0.0.1: missing port in address");
  Close(a.fd);
}

}  // namespace
}  // namespace zerl::gostd::http::wire
