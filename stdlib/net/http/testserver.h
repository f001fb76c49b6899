// Test helper: a small HTTP/1.1 server on a loopback port (TLS optional), one thread per
// connection, with replies chosen by a handler. Also makes a CA and a server certificate.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zerl::testing {

struct ServerRequest {
  std::string method, target, version;
  std::map<std::string, std::string> headers;  // lower-case names; repeated ones joined by ", "
  std::string body;
  // k must be in lower case, as the stored names are. An absent header and an empty one both give
  // "".
  std::string header(const std::string& k) const {
    auto it = headers.find(k);
    return it == headers.end() ? "" : it->second;
  }
};

// As it stands this is an empty 200 that keeps the connection open; the flags below make the
// server misbehave in chosen ways.
struct Reply {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool silent = false;            // accept, read the request, never answer
  // The client notices the stall only if declared_length exceeds the body; otherwise it already
  // has the complete reply.
  bool stall_after_head = false;  // send the head and part of the body, then say nothing
  bool close_after = false;       // close after the reply (also: short body, then close)
  size_t declared_length = 0;     // a Content-Length beyond the body sent (0: the body's)
  // total below multiplies by this, so the Content-Length stays right unless declared_length
  // overrides it.
  size_t repeat = 1;              // the body sent this many times (a huge body)
};

// One thread accepts and one more serves each connection until the peer leaves or a reply ends it.
// The handler is called from those threads without a lock, so it must bear concurrent calls. mu_
// guards the list of requests and the list of connections while the server runs.
class TestServer {
 public:
  using Handler = std::function<Reply(const ServerRequest&)>;
  explicit TestServer(Handler h, const std::string& cert = "", const std::string& key = "") : handler_(std::move(h)) {
    signal(SIGPIPE, SIG_IGN);  // TLS writes to a client that already gave up must not kill the test
    // With a certificate the server speaks TLS alone; ctx_ being null is what marks plain HTTP
    // from here on.
    if (!cert.empty()) {
      ctx_ = SSL_CTX_new(TLS_server_method());
      SSL_CTX_use_certificate_chain_file(ctx_, cert.c_str());
      SSL_CTX_use_PrivateKey_file(ctx_, key.c_str(), SSL_FILETYPE_PEM);
    }
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // Listening starts and the port is read back before the thread does, so url() is usable as
    // soon as the constructor returns.
    listen(fd_, 64);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    accept_thread_ = std::thread([this] { AcceptLoop(); });
  }
  ~TestServer() {
    // Set first, because it is what lets threads parked in Wait() go; the shutdown below then
    // wakes the blocked accept.
    stop_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    // Joined before the lists are walked: after this no new connection or worker can be added.
    accept_thread_.join();
    {
      std::lock_guard<std::mutex> l(mu_);
      // Wakes workers blocked in a read, so that the joins below return. ctx_ is freed last, when
      // no worker uses it any more.
      for (int c : conns_) shutdown(c, SHUT_RDWR);
    }
    for (auto& t : workers_) t.join();
    for (int c : conns_) close(c);
    if (ctx_) SSL_CTX_free(ctx_);
  }
  int port() const { return port_; }
  std::string url(const std::string& path = "/") const {
    return std::string(ctx_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Returns a copy taken under the lock, so the caller can look through it while connections go on
  // adding to the original.
  std::vector<ServerRequest> requests() {
    std::lock_guard<std::mutex> l(mu_);
    return seen_;
  }
  // Counts body bytes handed to the connection, without heads; a test can read it while a reply is
  // still being sent.
  size_t bytes_sent() const { return sent_; }

 private:
  struct Conn {
    int fd;
    SSL* ssl = nullptr;
    long Read(char* b, size_t n) { return ssl ? SSL_read(ssl, b, int(n)) : ::read(fd, b, n); }
    // Goes on until all n bytes are out, as one send may take just a part. MSG_NOSIGNAL turns a
    // closed peer into an error return in place of a signal.
    bool Write(const char* b, size_t n) {
      while (n > 0) {
        long w = ssl ? SSL_write(ssl, b, int(n)) : ::send(fd, b, n, MSG_NOSIGNAL);
        if (w <= 0) return false;
        b += w;
        n -= size_t(w);
      }
      return true;
    }
  };

  void AcceptLoop() {
    while (!stop_) {
      int c = accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::lock_guard<std::mutex> l(mu_);
      conns_.push_back(c);
      workers_.emplace_back([this, c] { Serve(c); });
    }
  }

  // Holds a connection open without a word until the destructor sets stop_, checking every 10 ms.
  void Wait() {
    while (!stop_) usleep(10000);
  }

  void Serve(int fd) {
    Conn conn{fd};
    if (ctx_) {
      conn.ssl = SSL_new(ctx_);
      SSL_set_fd(conn.ssl, fd);
      if (SSL_accept(conn.ssl) <= 0) {
        SSL_free(conn.ssl);
        close(fd);
        return;
      }
    }
    // Outlives a single request: bytes read past the end of one are the start of the next on the
    // same connection.
    std::string buf;
    char tmp[65536];
    for (;;) {
      size_t end;
      while ((end = buf.find("\r\n\r\n")) == std::string::npos) {
        long n = conn.Read(tmp, sizeof tmp);
        if (n <= 0) return Finish(conn);
        buf.append(tmp, size_t(n));
      }
      ServerRequest req;
      std::string head = buf.substr(0, end);
      buf.erase(0, end + 4);
      size_t line_end = head.find("\r\n");
      std::string first = head.substr(0, line_end);
      // "GET /x HTTP/1.1" has its spaces at 3 and 6, so the target is the 2 characters from 4.
      size_t s1 = first.find(' '), s2 = first.rfind(' ');
      req.method = first.substr(0, s1);
      req.target = first.substr(s1 + 1, s2 - s1 - 1);
      req.version = first.substr(s2 + 1);
      // A request without headers leaves no line end in head, and the loop below is then skipped.
      size_t pos = line_end == std::string::npos ? head.size() : line_end + 2;
      while (pos < head.size()) {
        size_t e = head.find("\r\n", pos);
        if (e == std::string::npos) e = head.size();
        std::string line = head.substr(pos, e - pos);
        pos = e + 2;
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string k = line.substr(0, colon), v = line.substr(colon + 1);
        for (char& ch : k) ch = char(std::tolower((unsigned char)ch));
        while (!v.empty() && v[0] == ' ') v.erase(0, 1);
        auto& slot = req.headers[k];
        slot = slot.empty() ? v : slot + ", " + v;
      }
      // Bodies are framed by Content-Length alone; without that header the body is empty.
      size_t clen = req.headers.count("content-length") ? std::stoul(req.headers["content-length"]) : 0;
      while (buf.size() < clen) {
        long n = conn.Read(tmp, sizeof tmp);
        if (n <= 0) return Finish(conn);
        buf.append(tmp, size_t(n));
      }
      req.body = buf.substr(0, clen);
      buf.erase(0, clen);
      {
        // Recorded before the handler runs, so requests that are never answered are seen as well.
        std::lock_guard<std::mutex> l(mu_);
        seen_.push_back(req);
      }
      Reply r = handler_(req);
      if (r.silent) {
        Wait();
        return Finish(conn);
      }
      size_t total = r.declared_length ? r.declared_length : r.body.size() * r.repeat;
      std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + r.reason + "\r\n";
      for (auto& [k, v] : r.headers) out += k + ": " + v + "\r\n";
      out += "Content-Length: " + std::to_string(total) + "\r\n\r\n";
      if (!conn.Write(out.data(), out.size())) return Finish(conn);
      // A HEAD reply carries the Content-Length a GET would have, but no body.
      if (req.method != "HEAD") {
        for (size_t i = 0; i < r.repeat; i++) {
          if (!conn.Write(r.body.data(), r.body.size())) return Finish(conn);
          sent_ += r.body.size();
        }
      }
      if (r.stall_after_head) {
        Wait();
        return Finish(conn);
      }
      // A declared length beyond the body leaves the client waiting for more, so the connection
      // must end here. A body of 3 bytes declared as 10 reaches the client as a reply cut short.
      if (r.close_after || r.declared_length) return Finish(conn);
    }
  }

  void Finish(Conn& c) {
    if (c.ssl) {
      SSL_shutdown(c.ssl);
      SSL_free(c.ssl);
    }
    // Ends the conversation without closing the descriptor, which stays listed in conns_ for the
    // destructor.
    shutdown(c.fd, SHUT_RDWR);
  }

  Handler handler_;
  SSL_CTX* ctx_ = nullptr;
  int fd_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> sent_{0};
  std::thread accept_thread_;
  std::mutex mu_;
  std::vector<int> conns_;
  std::vector<std::thread> workers_;
  std::vector<ServerRequest> seen_;
};

// A CA and a certificate for 127.0.0.1 signed by it, made with the openssl program in dir.
// Returns false when openssl is missing or fails.
inline bool MakeCertificates(const std::string& dir) {
  std::string d = dir + "/";
  // Makes a self-signed CA, then a key and signing request for the server, then signs the request
  // with the CA. Clients check the address they dialled against subjectAltName, hence the
  // extension file. The steps are joined by &&, so the first failure decides the exit status.
  std::string cmd =
      "(cd " + d + " && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=zerl-test-ca"
      " && openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=127.0.0.1"
      " && printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > ext.cnf"
      " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2"
      " -extfile ext.cnf)";
  // The output of all steps goes to openssl.log in the same directory, out of the test's own
  // output.
  cmd += " >" + d + "openssl.log 2>&1";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace zerl::testing
