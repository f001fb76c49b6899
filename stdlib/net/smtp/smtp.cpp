/*
 * Speaks SMTP as a client over one TCP socket and supplies the PLAIN and CRAM-MD5 authenticators.
 * Dial connects and reads the 220 greeting; after that Cmd sends one command and waits for its
 * reply through ReadReply and ReadLine. EnsureHello greets the server once and fills ext_ and
 * auth_ for Extension and Auth; Mail runs it too, while Rcpt and Data rely on an earlier call
 * having done so. Auth carries challenges between the server and an authenticator, handling the
 * Base64 itself. Failures travel as text in an optional, where an absent value means success.
 */
#include "stdlib/net/smtp/smtp.h"

#include <netdb.h>
#include <openssl/hmac.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace zerl::gostd::smtp {
namespace {

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

class Plain : public Auth {
 public:
  Plain(std::string identity, std::string user, std::string pass, std::string host)
      : identity_(std::move(identity)), user_(std::move(user)), pass_(std::move(pass)), host_(std::move(host)) {}
  StartResult Start(const ServerInfo& server) override {
    // Without TLS nothing in ServerInfo can be trusted, advertised mechanisms included.
    if (!server.tls && !IsLocalhost(server.name)) return {"", std::nullopt, "unencrypted connection"};
    // The name is the host part given to Dial, so credentials made for example.com are refused on
    // a connection dialled as 127.0.0.1.
    if (server.name != host_) return {"", std::nullopt, "wrong host name"};
    return {"PLAIN", identity_ + '\0' + user_ + '\0' + pass_, std::nullopt};
  }
  // PLAIN sends everything in Start, so a further challenge is an error; the empty result on
  // success ends the loop in Client::Auth.
  NextResult Next(std::string_view, bool more) override {
    if (more) return {std::nullopt, "unexpected server challenge"};
    return {};
  }

 private:
  std::string identity_, user_, pass_, host_;
};

class CramMD5 : public Auth {
 public:
  CramMD5(std::string user, std::string secret) : user_(std::move(user)), secret_(std::move(secret)) {}
  StartResult Start(const ServerInfo&) override { return {"CRAM-MD5", std::nullopt, std::nullopt}; }
  // The challenge arrives already decoded from Base64, and the answer is encoded by Client::Auth,
  // so this works on raw text only. The answer is the user, a space and the HMAC-MD5 of the
  // challenge, keyed with the secret, as 32 lower-case hex digits.
  NextResult Next(std::string_view from_server, bool more) override {
    if (!more) return {};
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_md5(), secret_.data(), int(secret_.size()), reinterpret_cast<const unsigned char*>(from_server.data()),
         from_server.size(), md, &len);
    std::string hex;
    for (unsigned i = 0; i < len; i++) {
      hex += "0123456789abcdef"[md[i] >> 4];
      hex += "0123456789abcdef"[md[i] & 15];
    }
    return {user_ + " " + hex, std::nullopt};
  }

 private:
  std::string user_, secret_;
};

}  // namespace

bool IsLocalhost(std::string_view name) { return name == "localhost" || name == "127.0.0.1" || name == "::1"; }

std::unique_ptr<Auth> PlainAuth(std::string identity, std::string username, std::string password, std::string host) {
  return std::make_unique<Plain>(std::move(identity), std::move(username), std::move(password), std::move(host));
}
std::unique_ptr<Auth> CRAMMD5Auth(std::string username, std::string secret) {
  return std::make_unique<CramMD5>(std::move(username), std::move(secret));
}

std::string Base64Encode(std::string_view s) {
  std::string out;
  size_t i = 0;
  // Comparing i + 2 with the size, instead of subtracting from it, keeps inputs shorter than two
  // bytes from wrapping around.
  for (; i + 2 < s.size(); i += 3) {
    unsigned v = (unsigned char)s[i] << 16 | (unsigned char)s[i + 1] << 8 | (unsigned char)s[i + 2];
    out += {kB64[v >> 18], kB64[(v >> 12) & 63], kB64[(v >> 6) & 63], kB64[v & 63]};
  }
  if (i < s.size()) {
    // One or two bytes remain. For "pw", v is 0x707700, whose first three six-bit groups are 28, 7
    // and 28, giving "cHc" and one '='; a single byte gives two letters and "==".
    unsigned v = (unsigned char)s[i] << 16 | (i + 1 < s.size() ? (unsigned char)s[i + 1] << 8 : 0);
    out += {kB64[v >> 18], kB64[(v >> 12) & 63], i + 1 < s.size() ? kB64[(v >> 6) & 63] : '=', '='};
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view s) {
  if (s.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < s.size(); i += 4) {
    unsigned v = 0;
    int pad = 0;
    for (int k = 0; k < 4; k++) {
      char c = s[i + k];
      // strchr would match the table's terminating NUL, so a zero byte is ruled out first.
      const char* p = c ? std::strchr(kB64, c) : nullptr;
      // Padding counts only as the third or fourth character of the last group. Elsewhere '=' is
      // not in the table and is refused below, as is a letter after padding, so "ab=c" fails.
      if (c == '=' && i + 4 == s.size() && k >= 2) {
        pad++;
        v <<= 6;
        continue;
      }
      if (!p || pad) return std::nullopt;
      v = v << 6 | unsigned(p - kB64);
    }
    out += char(v >> 16);
    // Each '=' stands for one missing byte: "cHc=" has one, so two bytes come out.
    if (pad < 2) out += char((v >> 8) & 255);
    if (pad < 1) out += char(v & 255);
  }
  return out;
}

Client::~Client() { Close(); }

void Client::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

std::pair<std::unique_ptr<Client>, std::optional<std::string>> Client::Dial(std::string_view addr,
                                                                            std::chrono::milliseconds bound) {
  std::string a(addr);
  // Splitting at the last colon keeps IPv6 hosts whole: "[::1]:25" gives "[::1]" and "25". The
  // brackets are then dropped, so the name matches what IsLocalhost expects.
  size_t colon = a.rfind(':');
  if (colon == std::string::npos) return {nullptr, "address " + a + ": missing port in address"};
  std::string host = a.substr(0, colon), port = a.substr(colon + 1);
  if (host.size() > 1 && host.front() == '[') host = host.substr(1, host.size() - 2);
  addrinfo hints{}, *res = nullptr;
  hints.ai_socktype = SOCK_STREAM;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &res) != 0)
    return {nullptr, "dial tcp: lookup " + host + ": no such host"};
  int fd = -1;
  std::string err;
  // Tries the resolved addresses in turn and keeps the first that connects; if none does, the
  // error of the last failed connect is reported.
  for (addrinfo* ai = res; ai; ai = ai->ai_next) {
    fd = socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, 0);
    if (fd < 0) continue;
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000. The limit
    // holds for each socket call separately, not for a whole exchange, and zero means no limit.
    timeval tv{long(bound.count() / 1000), long(bound.count() % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) break;
    err = "dial tcp " + a + ": connect: " + std::string(strerror(errno));
    // ": connect: " is 11 characters long, so this lowers the first letter of the system's text:
    // "Connection refused" becomes "connection refused".
    if (!err.empty()) err[err.find(": connect: ") + 11] = char(std::tolower(err[err.find(": connect: ") + 11]));
    close(fd);
    fd = -1;
  }
  freeaddrinfo(res);
  if (fd < 0) return {nullptr, err};
  // From here the client owns the descriptor, so a bad greeting closes it through the destructor.
  std::unique_ptr<Client> c(new Client());
  c->fd_ = fd;
  c->bound_ = bound;
  c->server_name_ = host;
  Reply greet = c->ReadReply(220);
  if (greet.err) return {nullptr, greet.err};
  return {std::move(c), std::nullopt};
}

// Hands out one line without its LF or CRLF. A single recv may bring several lines, or part of
// one, so the rest waits in buf_ for the next call.
std::optional<std::string> Client::ReadLine(std::string* line) {
  for (;;) {
    size_t nl = buf_.find('\n');
    if (nl != std::string::npos) {
      *line = buf_.substr(0, nl);
      if (!line->empty() && line->back() == '\r') line->pop_back();
      buf_.erase(0, nl + 1);
      return std::nullopt;
    }
    char tmp[4096];
    ssize_t n = recv(fd_, tmp, sizeof tmp, 0);
    if (n == 0) return "EOF";
    // With SO_RCVTIMEO set, an expired wait shows up as EAGAIN or EWOULDBLOCK, and is reported as
    // a timeout.
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? "read tcp: i/o timeout" : std::string("read tcp: ") + strerror(errno);
    buf_.append(tmp, size_t(n));
  }
}

// textproto.Reader.ReadResponse: multi-line replies joined with "\n"; a code other than the
// expected one (a single digit expects its class) is an error "code message".
Client::Reply Client::ReadReply(int expect) {
  Reply r;
  std::string line;
  for (;;) {
    if (auto e = ReadLine(&line)) {
      r.err = *e;
      return r;
    }
    if (line.size() < 3 || line.find_first_not_of("0123456789") < 3) {
      r.err = "short response: " + line;
      return r;
    }
    r.code = std::stoi(line.substr(0, 3));
    if (!r.msg.empty()) r.msg += '\n';
    r.msg += line.size() > 4 ? line.substr(4) : "";
    // A '-' after the code announces more lines: "250-fake" continues, "250 AUTH PLAIN LOGIN" ends
    // the reply, and so does a bare "250".
    if (line.size() < 4 || line[3] != '-') break;
  }
  // Scales the code to the digits given: 25 divides by 10 and so accepts 250 to 259, while 250
  // must match exactly. Zero accepts any code and leaves the choice to the caller.
  int div = expect < 10 ? 100 : expect < 100 ? 10 : 1;
  bool ok = expect == 0 || r.code / div == expect;
  if (!ok) r.err = std::to_string(r.code) + " " + r.msg;
  return r;
}

Client::Reply Client::Cmd(int expect, const std::string& line) {
  std::string out = line + "\r\n";
  // send may take only part of the data, which matters for the message body that Data passes as
  // one line. MSG_NOSIGNAL turns a broken connection into an error instead of SIGPIPE.
  for (size_t off = 0; off < out.size();) {
    ssize_t n = send(fd_, out.data() + off, out.size() - off, MSG_NOSIGNAL);
    if (n <= 0) {
      Reply r;
      r.err = std::string("write tcp: ") + strerror(errno);
      return r;
    }
    off += size_t(n);
  }
  return ReadReply(expect);
}

std::optional<std::string> Client::Hello(std::string_view local_name) {
  if (did_hello_) return "smtp: Hello called after other methods";
  local_name_ = std::string(local_name);
  return EnsureHello();
}

std::optional<std::string> Client::EnsureHello() {
  if (did_hello_) return hello_err_;
  // Set before sending, so the greeting is tried once only and later calls get the stored result.
  did_hello_ = true;
  Reply r = Cmd(250, "EHLO " + local_name_);
  if (r.err) {
    // The fallback for servers that refuse EHLO; HELO lists no extensions, so ext_ and auth_ stay
    // empty.
    Reply h = Cmd(250, "HELO " + local_name_);
    hello_err_ = h.err;
    return hello_err_;
  }
  size_t start = 0;
  bool first = true;
  while (start <= r.msg.size()) {
    size_t nl = r.msg.find('\n', start);
    std::string line = r.msg.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    // The first line is the server's greeting, not an extension. A following "AUTH PLAIN LOGIN"
    // gives the key AUTH, the text "PLAIN LOGIN" and two entries in auth_.
    if (!first) {
      size_t sp = line.find(' ');
      std::string k = line.substr(0, sp), v = sp == std::string::npos ? "" : line.substr(sp + 1);
      ext_.emplace_back(k, v);
      if (k == "AUTH") {
        size_t p = 0;
        while (p < v.size()) {
          size_t q = v.find(' ', p);
          if (q != p) auth_.push_back(v.substr(p, q == std::string::npos ? std::string::npos : q - p));
          if (q == std::string::npos) break;
          p = q + 1;
        }
      }
    }
    first = false;
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return std::nullopt;
}

std::pair<bool, std::string> Client::Extension(std::string_view ext) {
  if (EnsureHello()) return {false, ""};
  std::string up(ext);
  for (char& c : up) c = char(std::toupper((unsigned char)c));
  for (auto& [k, v] : ext_)
    if (k == up) return {true, v};
  return {false, ""};
}

std::optional<std::string> Client::Auth(smtp::Auth& a) {
  if (auto e = EnsureHello()) return e;
  StartResult s = a.Start(ServerInfo{server_name_, tls_, auth_});
  if (s.err) {
    Quit();
    return s.err;
  }
  std::string line = "AUTH " + s.mechanism;
  if (s.response) {
    line += ' ';
    line += Base64Encode(*s.response);
  }
  // Any code is accepted here because the loop tells them apart: 334 is a challenge, 235 is
  // success, and the rest are failures.
  Reply r = Cmd(0, line);
  while (!r.err) {
    std::string msg;
    std::optional<std::string> err;
    if (r.code == 334) {
      auto d = Base64Decode(r.msg);
      if (!d) err = "illegal base64 data";
      else msg = *d;
    } else if (r.code == 235) {
      msg = r.msg;
    } else {
      err = std::to_string(r.code) + " " + r.msg;
    }
    NextResult n;
    if (!err) {
      // Next is called after 235 as well, with more false, so that the authenticator can still
      // object. Without a response the loop ends.
      n = a.Next(msg, r.code == 334);
      err = n.err;
    }
    if (err) {
      // Cancels the exchange and closes the connection. Both results are dropped so that the
      // caller sees the original error.
      Cmd(501, "*");
      Quit();
      return err;
    }
    if (!n.response) break;
    r = Cmd(0, Base64Encode(*n.response));
  }
  return r.err;
}

std::optional<std::string> Client::Mail(std::string_view from) {
  if (auto e = EnsureHello()) return e;
  return Cmd(250, "MAIL FROM:<" + std::string(from) + ">").err;
}

std::optional<std::string> Client::Rcpt(std::string_view to) { return Cmd(25, "RCPT TO:<" + std::string(to) + ">").err; }

std::optional<std::string> Client::Data(std::string_view message) {
  Reply r = Cmd(354, "DATA");
  if (r.err) return r.err;
  // Dot-stuffing, CRLF line ends, and the closing dot line.
  std::string body;
  // Starts true so that a dot opening the message is doubled too. "hi\n.x\n" becomes "hi", "..x"
  // and the closing ".", each ended by CRLF; the last CRLF comes from Cmd.
  bool bol = true;
  for (char c : message) {
    if (bol && c == '.') body += '.';
    if (c == '\n' && (body.empty() || body.back() != '\r')) body += '\r';
    body += c;
    bol = c == '\n';
  }
  if (!body.empty() && body.back() != '\n') body += "\r\n";
  body += ".";
  return Cmd(250, body).err;
}

std::optional<std::string> Client::Quit() {
  // A second Quit, or one after a failed Auth, finds the socket closed and succeeds without
  // sending.
  if (fd_ < 0) return std::nullopt;
  Reply r = Cmd(221, "QUIT");
  Close();
  return r.err;
}

}  // namespace zerl::gostd::smtp
