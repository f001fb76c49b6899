/*
 * Opens listening TCP sockets, accepts connections, parses HTTP/1.x requests from them and sends
 * replies. ReadRequest pulls bytes through a Reader, which may receive more than one request's
 * worth; the surplus waits in a mutex-guarded map keyed by descriptor until the next ReadRequest
 * on that descriptor. Connections must therefore be released through Close, which drops that entry
 * too. Failures come back as text or as a status code in the result, with wording modelled on
 * Go's.
 */
#include "stdlib/net/http/wire.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <algorithm>

namespace zerl::gostd::http::wire {

namespace {

using Clock = std::chrono::steady_clock;

// Bytes read past the end of a request, kept for the next one on the same connection.
std::mutex g_mu;
// An entry exists only between two requests: ReadRequest moves it out at its start and stores a
// new one if bytes are left over. Hold g_mu for every access.
std::map<int, std::string> g_pending;

// 1 GiB, applied to Content-Length bodies and to the running total of chunked ones.
constexpr size_t kMaxBody = size_t(1) << 30;

std::string errno_text(int e) {
  std::string s = std::strerror(e);
  // Lowers a leading capital unless a second one follows, so "Permission denied" becomes
  // "permission denied" while a text that starts with an acronym stays as it is.
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z' && !(s.size() > 1 && s[1] >= 'A' && s[1] <= 'Z')) s[0] = char(s[0] - 'A' + 'a');
  return s;
}

// Any family other than AF_INET is read as IPv6. The brackets keep the port apart from the
// address's own colons, as in "[::1]:80".
std::string addr_text(const sockaddr* sa) {
  char host[INET6_ADDRSTRLEN] = "";
  int port = 0;
  if (sa->sa_family == AF_INET) {
    auto* a = reinterpret_cast<const sockaddr_in*>(sa);
    inet_ntop(AF_INET, &a->sin_addr, host, sizeof host);
    port = ntohs(a->sin_port);
    return std::string(host) + ":" + std::to_string(port);
  }
  auto* a = reinterpret_cast<const sockaddr_in6*>(sa);
  inet_ntop(AF_INET6, &a->sin6_addr, host, sizeof host);
  port = ntohs(a->sin6_port);
  std::string out(1, '[');
  out.append(host).append("]:").append(std::to_string(port));
  return out;
}

// Waits for fd to be ready; false on time-out. deadline absent: no bound.
bool wait_fd(int fd, short events, const std::optional<Clock::time_point>& deadline) {
  for (;;) {
    int ms = -1;
    if (deadline) {
      // Recomputed on each pass, so a poll interrupted by a signal does not extend the wait. The
      // cast drops fractions: 0.9 ms left counts as 0 and is a time-out.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      if (left <= 0) return false;
      ms = int(std::min<long long>(left, 1 << 30));
    }
    pollfd p{fd, events, 0};
    int r = poll(&p, 1, ms);
    if (r > 0) return true;
    if (r == 0) return false;
    if (errno != EINTR) return true;  // the following call reports the failure
  }
}

// Buffered input for one request. Unread bytes are those from pos to the end of buf, and pos never
// passes buf.size(). Consumed bytes stay in buf, so the unread tail can be handed on whole. The
// deadline is absolute and thus bounds all reads together, not each one.
struct Reader {
  int fd;
  std::optional<Clock::time_point> deadline;
  std::string buf;
  size_t pos = 0;
  bool timed_out = false, failed = false;

  // More bytes into buf; false at the end of the stream, a failure or the time-out.
  bool fill() {
    if (!wait_fd(fd, POLLIN, deadline)) {
      timed_out = true;
      return false;
    }
    char tmp[16384];
    for (;;) {
      ssize_t n = recv(fd, tmp, sizeof tmp, 0);
      if (n > 0) {
        buf.append(tmp, size_t(n));
        return true;
      }
      // A signal only repeats recv. A result of 0 is the peer's orderly end of stream, so it
      // returns false without setting failed.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failed = true;
      return false;
    }
  }
  // One line without its end ("\r\n" or "\n"); false when the stream ends first or limit passes.
  bool line(std::string* out, size_t limit) {
    for (;;) {
      size_t nl = buf.find('\n', pos);
      if (nl != std::string::npos) {
        // The nl > pos test keeps the look-back inside this line, away from a byte already
        // consumed. With "a\r\n" at pos 0, nl is 2 and end is 1, so out is "a" and pos becomes 3.
        size_t end = nl > pos && buf[nl - 1] == '\r' ? nl - 1 : nl;
        *out = buf.substr(pos, end - pos);
        pos = nl + 1;
        return true;
      }
      // Checked only while no newline is buffered, so a line that arrives complete can exceed
      // limit; ReadRequest also keeps its own total for the header.
      if (buf.size() - pos > limit) return false;
      if (!fill()) return false;
    }
  }
  bool bytes(size_t n, std::string* out) {
    // Nothing is appended or consumed until all n bytes are there. Appending to out lets
    // successive chunks build one body.
    while (buf.size() - pos < n)
      if (!fill()) return false;
    out->append(buf, pos, n);
    pos += n;
    return true;
  }
};

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

std::string trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

bool token_char(unsigned char c) {
  // Zero must be ruled out here, because strchr would match it against the string's terminator.
  if (c >= 0x80 || c <= ' ' || c == 0x7f) return false;
  return !std::strchr("\"(),/:;<=>?@[\\]{}", c);
}

bool parse_proto(std::string_view p, int* major, int* minor) {
  // The size test comes first so that the indexing is valid. It also limits each version part to
  // one digit: "HTTP/1.10" is refused.
  if (p.size() != 8 || p.substr(0, 5) != "HTTP/" || p[6] != '.' || p[5] < '0' || p[5] > '9' || p[7] < '0' || p[7] > '9')
    return false;
  *major = p[5] - '0';
  *minor = p[7] - '0';
  return true;
}

}  // namespace

ListenResult Listen(std::string_view addr) {
  ListenResult r;
  std::string a(addr);
  // The last colon separates the port, so "[::1]:80" splits into "[::1]" and "80"; the brackets
  // are then removed because getaddrinfo expects the bare address.
  size_t colon = a.rfind(':');
  auto fail = [&](std::string why) {
    r.err = "listen tcp " + a + ": " + why;
    return r;
  };
  if (colon == std::string::npos) return fail("address " + a + ": missing port in address");
  std::string host = a.substr(0, colon), port = a.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  // Port 0 lets the system choose a free port, which LocalAddr can then report.
  if (port.empty()) port.assign(1, '0');
  addrinfo hints{}, *res = nullptr;
  // With no host, an IPv6 wildcard socket is preferred because it can serve IPv4 as well once
  // IPV6_V6ONLY is off. If that lookup fails, the IPv4 wildcard is tried.
  hints.ai_family = host.empty() ? AF_INET6 : AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  if (int e = getaddrinfo(host.empty() ? nullptr : host.c_str(), port.c_str(), &hints, &res)) {
    if (host.empty()) {
      hints.ai_family = AF_INET;
      e = getaddrinfo(nullptr, port.c_str(), &hints, &res);
    }
    if (e) return fail(std::string("lookup ") + (host.empty() ? port : host) + ": " + gai_strerror(e));
  }
  int fd = socket(res->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    // Saved first, since the cleanup calls may overwrite errno.
    int e = errno;
    freeaddrinfo(res);
    return fail("socket: " + errno_text(e));
  }
  int one = 1, zero = 0;
  // Lets a restarted server bind while old connections on the port are still in TIME_WAIT. Both
  // options have to be set before bind.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (res->ai_family == AF_INET6 && host.empty()) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero);
  if (bind(fd, res->ai_addr, res->ai_addrlen) < 0) {
    int e = errno;
    freeaddrinfo(res);
    ::close(fd);
    return fail("bind: " + errno_text(e));
  }
  freeaddrinfo(res);
  if (listen(fd, 128) < 0) {
    int e = errno;
    ::close(fd);
    return fail("listen: " + errno_text(e));
  }
  r.fd = fd;
  return r;
}

std::string LocalAddr(int fd) {
  sockaddr_storage ss{};
  socklen_t len = sizeof ss;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len) < 0) return "";
  return addr_text(reinterpret_cast<sockaddr*>(&ss));
}

AcceptResult Accept(int listen_fd) {
  AcceptResult r;
  for (;;) {
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    int c = accept4(listen_fd, reinterpret_cast<sockaddr*>(&ss), &len, SOCK_CLOEXEC);
    if (c >= 0) {
      r.fd = c;
      r.remote = addr_text(reinterpret_cast<sockaddr*>(&ss));
      return r;
    }
    // ECONNABORTED concerns one connection that ended before it was accepted; the listening socket
    // is still usable.
    if (errno == EINTR || errno == ECONNABORTED) continue;
    r.err = "accept tcp " + LocalAddr(listen_fd) + ": " + errno_text(errno);
    return r;
  }
}

Request ReadRequest(int fd, int timeout_ms, size_t max_header) {
  Request q;
  Reader rd{fd, std::nullopt, {}, 0};
  if (timeout_ms > 0) rd.deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  {
    std::lock_guard l(g_mu);
    auto it = g_pending.find(fd);
    if (it != g_pending.end()) rd.buf = std::move(it->second), g_pending.erase(it);
  }
  // Every error closes the connection, because the position in the stream is no longer known to be
  // a request boundary.
  auto bad = [&](int code, std::string why) {
    q.err_code = code;
    q.err = std::move(why);
    q.close = true;
    return q;
  };
  std::string line;
  // Go skips empty lines before a request line.
  do {
    if (!rd.line(&line, max_header)) {
      if (rd.buf.size() - rd.pos > max_header) return bad(431, "request header too large");
      // Reached on a time-out as well as a closed stream, so a quiet keep-alive connection gives
      // idle rather than a 408.
      if (rd.buf.size() == rd.pos) {  // nothing of a request came: the connection just ends
        q.idle = true;
        q.close = true;
        return q;
      }
      return rd.timed_out ? bad(408, "read timeout") : bad(400, "unexpected EOF");
    }
  } while (line.empty());
  size_t used = line.size();
  size_t s1 = line.find(' '), s2 = s1 == std::string::npos ? s1 : line.find(' ', s1 + 1);
  if (s2 == std::string::npos) return bad(400, "malformed HTTP request " + line);
  q.method = line.substr(0, s1);
  q.target = line.substr(s1 + 1, s2 - s1 - 1);
  q.proto = line.substr(s2 + 1);
  if (q.method.empty()) return bad(400, "invalid method");
  for (unsigned char c : q.method)
    if (!token_char(c)) return bad(400, "invalid method " + q.method);
  if (!parse_proto(q.proto, &q.major, &q.minor) || q.major != 1) return bad(505, "unsupported protocol version");
  for (;;) {
    if (!rd.line(&line, max_header)) return rd.timed_out ? bad(408, "read timeout") : bad(431, "request header too large");
    // The 2 stands for the line end, even when it was a bare newline. The request line and the
    // blank line count towards the total too.
    used += line.size() + 2;
    if (used > max_header) return bad(431, "request header too large");
    if (line.empty()) break;
    if (line[0] == ' ' || line[0] == '\t') return bad(400, "malformed MIME header line: " + line);
    size_t c = line.find(':');
    if (c == std::string::npos) return bad(400, "malformed MIME header line: " + line);
    std::string name = line.substr(0, c);
    // Space is not a token character, so "Host : x" is refused.
    for (unsigned char ch : name)
      if (!token_char(ch)) return bad(400, "invalid header name");
    q.header.emplace_back(std::move(name), trim(std::string_view(line).substr(c + 1)));
  }
  std::string te, cl, conn, expect;
  for (auto& [k, v] : q.header) {
    std::string lk = lower(k);
    if (lk == "transfer-encoding") te = lower(v);
    else if (lk == "content-length") {
      // Repeats with the same text are accepted: "5" and "5" pass, "5" and "6" give 400.
      if (!cl.empty() && cl != v) return bad(400, "message cannot contain multiple Content-Length headers");
      cl = v;
    } else if (lk == "connection") conn = conn.empty() ? lower(v) : conn + "," + lower(v);
    else if (lk == "expect") expect = lower(v);
  }
  // HTTP/1.0 closes unless keep-alive is asked for; later minor versions stay open unless close is
  // named.
  if (q.minor == 0) q.close = conn.find("keep-alive") == std::string::npos;
  else q.close = conn.find("close") != std::string::npos;
  bool chunked = !te.empty();
  if (chunked && te != "chunked") return bad(501, "unsupported transfer encoding");
  size_t length = 0;
  if (!chunked && !cl.empty()) {
    for (char ch : cl)
      if (ch < '0' || ch > '9') return bad(400, "bad Content-Length");
    // The digit count is tested before stoull runs, so the conversion cannot overflow and throw.
    if (cl.size() > 12 || (length = std::stoull(cl)) > kMaxBody) return bad(413, "request body too large");
  }
  // Must go out before the body is read, since such a client may hold the body back until it sees
  // this reply.
  if (expect == "100-continue" && q.minor >= 1 && (chunked || length > 0)) {
    if (auto e = Write(fd, "HTTP/1.1 100 Continue\r\n\r\n", timeout_ms); !e.empty()) return bad(400, e);
  }
  if (chunked) {
    for (;;) {
      if (!rd.line(&line, 4096)) return bad(400, "bad chunked body");
      size_t n = 0, i = 0;
      for (; i < line.size(); i++) {
        char ch = line[i];
        int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
        if (d < 0) break;
        // Stops n from overflowing on long digit strings. The largest n that passes is 2^26,
        // giving at most 2^30 + 15 after the next digit, which the total check below then refuses.
        if (n > (kMaxBody >> 4)) return bad(413, "request body too large");
        n = n * 16 + size_t(d);
      }
      // i counts the hex digits, which tells a missing size from a real zero. Parsing stops at the
      // first other character, so "1a;x" gives i = 2 and n = 26, and the rest is ignored.
      if (i == 0) return bad(400, "invalid byte in chunk length");
      if (n == 0) break;
      if (q.body.size() + n > kMaxBody) return bad(413, "request body too large");
      std::string crlf;
      // The data must be followed directly by a line end, so the line read after it has to be
      // empty.
      if (!rd.bytes(n, &q.body) || !rd.line(&crlf, 2) || !crlf.empty()) return bad(400, "bad chunked body");
    }
    // Trailers up to the blank line.
    do {
      // Trailer fields are read and dropped, leaving pos at the start of the next request.
      if (!rd.line(&line, max_header)) return bad(400, "bad chunked body");
    } while (!line.empty());
  } else if (length > 0) {
    q.body.reserve(length);
    if (!rd.bytes(length, &q.body)) return rd.timed_out ? bad(408, "read timeout") : bad(400, "unexpected EOF");
  }
  // Only a successful read gets here, so the saved bytes begin exactly where the next request
  // does.
  if (rd.pos < rd.buf.size()) {
    std::lock_guard l(g_mu);
    g_pending[fd] = rd.buf.substr(rd.pos);
  }
  return q;
}

std::string Write(int fd, std::string_view data, int timeout_ms) {
  std::optional<Clock::time_point> deadline;
  if (timeout_ms > 0) deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!data.empty()) {
    if (!wait_fd(fd, POLLOUT, deadline)) return "write tcp: i/o timeout";
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished peer into
    // an error return instead of a SIGPIPE that could end the process.
    ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return "write tcp: " + errno_text(errno);
    }
    data.remove_prefix(size_t(n));
  }
  return "";
}

// The descriptor stays allocated, so its number cannot be reused while another thread is still
// waking up on it; Close must still follow.
void Shutdown(int fd) { ::shutdown(fd, SHUT_RDWR); }

void Close(int fd) {
  {
    std::lock_guard l(g_mu);
    // Erased before the descriptor is closed: afterwards the system may give the same number to a
    // new connection, which would inherit the old bytes.
    g_pending.erase(fd);
  }
  ::close(fd);
}

}  // namespace zerl::gostd::http::wire
