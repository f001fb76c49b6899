/*
 * Runs one HTTP exchange over libcurl's multi interface as a response whose body is pulled by the
 * reader. Start borrows a pair of handles from the transport's pool, sets up the request and pumps
 * until the headers are in; each Read then takes buffered bytes or pumps for more. Pump is where
 * the network moves: curl calls OnHeader and OnWrite from inside it, on the caller's thread, and
 * they fill the fields that Start and Read look at. Failures are turned into Go's wording by
 * Failure. Close hands the pair back, so a later transfer can reuse its connection.
 */
#include "stdlib/net/http/transfer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace zerl::gostd::http {
namespace {

// The level of unread body at which the transfer is paused, so a slow reader does not make the
// whole body pile up in memory.
constexpr size_t kBufferLimit = 256 * 1024;

std::string Base64(std::string_view s) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Three bytes become four characters: "a:b" gives "YTpi".
  for (; i + 2 < s.size(); i += 3) {
    unsigned v = (unsigned char)s[i] << 16 | (unsigned char)s[i + 1] << 8 | (unsigned char)s[i + 2];
    out += k[v >> 18];
    out += k[(v >> 12) & 63];
    out += k[(v >> 6) & 63];
    out += k[v & 63];
  }
  // One or two bytes are left over and padded: "a" gives "YQ==", "ab" gives "YWI=".
  if (i < s.size()) {
    unsigned v = (unsigned char)s[i] << 16 | (i + 1 < s.size() ? (unsigned char)s[i + 1] << 8 : 0);
    out += k[v >> 18];
    out += k[(v >> 12) & 63];
    out += i + 1 < s.size() ? k[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string ErrnoWords(long e) {
  std::string s = strerror(int(e));
  // Go writes these messages in lower case: "Connection refused" becomes "connection refused". A
  // first word that begins with two capitals is taken for an abbreviation and kept.
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z' && !(s.size() > 1 && s[1] >= 'A' && s[1] <= 'Z')) s[0] += 32;
  return s;
}

std::string HostPort(const std::string& ip, long port) {
  // An IPv6 address needs brackets to set its colons apart from the port's: "[::1]:80".
  if (ip.find(':') != std::string::npos) return "[" + ip + "]:" + std::to_string(port);
  return ip + ":" + std::to_string(port);
}

// Line ends are cut at the back as well, since curl hands over header lines with their CR LF.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

bool EqualFold(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
         });
}

}  // namespace

// Idle pairs of handles, shared by the transfers of one transport. A pair belongs to one transfer
// from Acquire to Release, so the lock is needed for the list and not for the handles.
struct Transport::Pool {
  std::mutex mu;
  std::vector<std::pair<CURLM*, CURL*>> idle;  // each multi keeps its own live connections
  ~Pool() {
    for (auto [m, e] : idle) {
      curl_multi_cleanup(m);
      curl_easy_cleanup(e);
    }
  }
  std::pair<CURLM*, CURL*> Acquire() {
    {
      std::lock_guard<std::mutex> lock(mu);
      if (!idle.empty()) {
        // The pair released last is taken first, as its connection is the likeliest to be still
        // open.
        auto p = idle.back();
        idle.pop_back();
        return p;
      }
    }
    return {curl_multi_init(), curl_easy_init()};
  }
  void Release(CURLM* m, CURL* e) {
    // The reset drops the options that point into the finished Transfer: callbacks, error buffer,
    // header list. Live connections are kept by the multi handle and survive it.
    curl_easy_reset(e);
    std::lock_guard<std::mutex> lock(mu);
    // At most 16 pairs wait here; a further one is destroyed along with its connections.
    if (idle.size() < 16) {
      idle.emplace_back(m, e);
      return;
    }
    curl_multi_cleanup(m);
    curl_easy_cleanup(e);
  }
};

Transport::Transport() : pool_(std::make_unique<Pool>()) {
  static std::once_flag once;
  // curl's global set-up must run once before other curl calls, however many transports are made
  // and on whichever threads.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  // The environment is read on each call, so a changed proxy variable applies from the next
  // transfer on.
  proxy = [](const url::URL& u) { return ProxyFor(ProxyEnv::FromEnvironment(), u); };
}
Transport::~Transport() = default;

Transfer::Transfer(const Transport& transport, std::optional<Clock::time_point> deadline)
    : transport_(transport), deadline_(deadline) {}

Transfer::~Transfer() { Close(); }

// Can be called repeatedly; the destructor calls it too. The easy handle leaves the multi before
// the pair goes back to the pool, and the header list is freed after that, because curl uses the
// list for as long as the transfer is active.
void Transfer::Close() {
  if (closed_) return;
  closed_ = true;
  if (easy_) {
    curl_multi_remove_handle(multi_, easy_);
    transport_.pool()->Release(multi_, easy_);
    easy_ = nullptr;
  }
  if (headers_) curl_slist_free_all(headers_);
  headers_ = nullptr;
  if (gzip_started_) inflateEnd(&zs_);
  gzip_started_ = false;
  raw_.clear();
  raw_.shrink_to_fit();
}

// curl calls this once for each complete header line. It must return the full size, as curl takes
// any other count for an error and aborts the transfer.
size_t Transfer::OnHeader(char* data, size_t size, size_t n, void* self_ptr) {
  auto* self = static_cast<Transfer*>(self_ptr);
  std::string_view line(data, size * n);
  self->last_activity_ = Clock::now();
  if (line.substr(0, 5) == "HTTP/") {
    // A new response head (after 1xx ones); Go's Status is the text after the protocol.
    self->fields_.clear();
    std::string_view l = Trim(line);
    size_t sp = l.find(' ');
    self->proto_ = std::string(l.substr(0, sp));
    std::string_view rest = sp == std::string_view::npos ? std::string_view() : l.substr(sp + 1);
    while (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
    self->status_code_ = 0;
    // "HTTP/1.1 404 Not Found" gives the protocol "HTTP/1.1", the code 404 and the status "404 Not
    // Found". HTTP/2 has no reason text, so "200" alone is completed from StatusText.
    for (size_t i = 0; i < 3 && i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; i++)
      self->status_code_ = self->status_code_ * 10 + (rest[i] - '0');
    self->status_ = rest.size() > 3 ? std::string(rest) : std::to_string(self->status_code_) + " " + StatusText(self->status_code_);
    if (self->proto_ == "HTTP/2") self->proto_ = "HTTP/2.0";
    return size * n;
  }
  if (line == "\r\n" || line == "\n") {
    // The blank line after an interim head such as 100 does not count, and the final head is still
    // awaited. 101 is final because no further HTTP response follows it.
    if (self->status_code_ >= 200 || self->status_code_ == 101) self->headers_done_ = true;
    return size * n;
  }
  // A line that starts with a blank continues the previous field; it is joined on with one space.
  if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
    if (!self->fields_.empty()) {
      std::string& v = self->fields_.back().second;
      v += ' ';
      v += Trim(line);
    }
    return size * n;
  }
  size_t colon = line.find(':');
  if (colon != std::string_view::npos)
    self->fields_.emplace_back(std::string(line.substr(0, colon)), std::string(Trim(line.substr(colon + 1))));
  return size * n;
}

size_t Transfer::OnWrite(char* data, size_t size, size_t n, void* self_ptr) {
  auto* self = static_cast<Transfer*>(self_ptr);
  self->last_activity_ = Clock::now();
  // The limit is checked before the append, so the buffer may pass it by one chunk: with 262143
  // bytes unread the next chunk is still taken whole. A refused chunk is not lost, as curl
  // delivers it again after the pause.
  if (self->raw_.size() - self->raw_pos_ >= kBufferLimit) {
    self->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  // The consumed front is dropped once it makes up half the buffer, so the bytes are not moved at
  // every call.
  if (self->raw_pos_ > 0 && self->raw_pos_ >= self->raw_.size() / 2) {
    self->raw_.erase(0, self->raw_pos_);
    self->raw_pos_ = 0;
  }
  self->raw_.append(data, size * n);
  return size * n;
}

bool Transfer::Satisfied(Wait what) const {
  return what == Wait::Headers ? headers_done_ : raw_pos_ < raw_.size();
}

// Drives curl until the headers or some body bytes are there, the transfer is over, or a time
// limit passes. It reports nothing itself: callers look at headers_done_, done_, timed_out_ and
// idle_out_ afterwards.
void Transfer::Pump(Wait what) {
  while (!Satisfied(what) && !done_) {
    // A paused transfer goes on once the reader has emptied the buffer. The idle clock restarts,
    // so the time the reader took is not held against the server.
    if (paused_ && raw_pos_ >= raw_.size()) {
      paused_ = false;
      last_activity_ = Clock::now();
      curl_easy_pause(easy_, CURLPAUSE_CONT);
      // Unpausing may call OnWrite at once with the chunk it held back, so there may be nothing
      // left to wait for.
      if (Satisfied(what)) break;
    }
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg == CURLMSG_DONE) {
        done_ = true;
        result_ = msg->data.result;
      }
    }
    // Checked before the clocks, so data that has arrived wins over a deadline that passed
    // meanwhile.
    if (Satisfied(what) || done_) break;
    auto now = Clock::now();
    if (deadline_ && now >= *deadline_) {
      timed_out_ = true;
      return;
    }
    auto idle_end = last_activity_ + transport_.idle_timeout;
    if (now >= idle_end) {
      idle_out_ = true;
      return;
    }
    auto wait = std::min<Clock::duration>(idle_end - now, std::chrono::seconds(1));
    if (deadline_) wait = std::min<Clock::duration>(wait, *deadline_ - now);
    // The extra millisecond makes up for rounding down; without it a rest of 0.4 ms would become 0
    // and the loop would spin. With 30 s of idle time left and a deadline in 250 ms, the poll
    // waits up to 251 ms.
    int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()) + 1;
    curl_multi_poll(multi_, nullptr, 0, ms, nullptr);
  }
}

std::string Transfer::ConnText(const char* op) const {
  char* lip = nullptr;
  char* rip = nullptr;
  long lport = 0, rport = 0;
  curl_easy_getinfo(easy_, CURLINFO_LOCAL_IP, &lip);
  curl_easy_getinfo(easy_, CURLINFO_LOCAL_PORT, &lport);
  curl_easy_getinfo(easy_, CURLINFO_PRIMARY_IP, &rip);
  curl_easy_getinfo(easy_, CURLINFO_PRIMARY_PORT, &rport);
  std::string s = std::string(op) + " tcp ";
  // Without a local address, as when no connection was made, the "local->" part is left out.
  if (lip && *lip) s += HostPort(lip, lport) + "->";
  s += HostPort(rip ? rip : "", rport);
  return s;
}

// The time flags come first: when one of them is set, curl has not finished and result_ says
// nothing yet. in_body selects the wording for a failure while the body is read.
Cause Transfer::Failure(bool in_body) const {
  if (timed_out_) {
    return {in_body ? "context deadline exceeded (Client.Timeout or context cancellation while reading body)"
                    : "context deadline exceeded",
            true};
  }
  if (idle_out_) {
    if (!in_body) return {"net/http: timeout awaiting response headers"};
    return {ConnText("read") + ": i/o timeout"};
  }
  long os_errno = 0;
  curl_easy_getinfo(easy_, CURLINFO_OS_ERRNO, &os_errno);
  switch (result_) {
    case CURLE_COULDNT_CONNECT: {
      char* rip = nullptr;
      long rport = 0;
      curl_easy_getinfo(easy_, CURLINFO_PRIMARY_IP, &rip);
      curl_easy_getinfo(easy_, CURLINFO_PRIMARY_PORT, &rport);
      std::string addr;
      // curl may have no peer address to report; then the host from the URL is named, with the
      // scheme's default port if it has none.
      if (rip && *rip) {
        addr = HostPort(rip, rport);
      } else {
        url::URL u = url::Parse(url_text_).value;
        addr = HostPort(u.Hostname(), u.Port().empty() ? (u.scheme == "https" ? 443 : 80) : std::stol(u.Port()));
      }
      return {"dial tcp " + addr + ": connect: " + ErrnoWords(os_errno ? os_errno : ECONNREFUSED)};
    }
    case CURLE_OPERATION_TIMEDOUT:
      return {"dial tcp: i/o timeout"};
    case CURLE_COULDNT_RESOLVE_HOST: {
      const char* host = url_text_.c_str();
      std::string h = url::Parse(host).value.Hostname();
      return {"dial tcp: lookup " + h + ": no such host"};
    }
    case CURLE_COULDNT_RESOLVE_PROXY:
      return {"proxyconnect tcp: dial tcp: lookup proxy: no such host"};
    case CURLE_PEER_FAILED_VERIFICATION: {
      long vr = 0;
      curl_easy_getinfo(easy_, CURLINFO_SSL_VERIFYRESULT, &vr);
      // Zero means the certificate chain itself was accepted, which leaves a host name that does
      // not match.
      switch (vr) {
        case 9: case 10:
          return {"x509: certificate has expired or is not yet valid"};
        case 0:
          return {"x509: certificate is not valid for " + url::Parse(url_text_).value.Hostname()};
        default:
          return {"x509: certificate signed by unknown authority"};
      }
    }
    case CURLE_SSL_CONNECT_ERROR:
      return {std::string("tls: handshake failure: ") + errbuf_};
    case CURLE_SSL_CACERT_BADFILE:
      return {"x509: failed to load system roots and no roots provided"};
    case CURLE_GOT_NOTHING:
      return {"EOF"};
    case CURLE_PARTIAL_FILE:
      return {"unexpected EOF"};
    case CURLE_RECV_ERROR:
      return {ConnText("read") + ": read: " + ErrnoWords(os_errno ? os_errno : ECONNRESET)};
    case CURLE_SEND_ERROR:
      return {ConnText("write") + ": write: " + ErrnoWords(os_errno ? os_errno : EPIPE)};
    case CURLE_WEIRD_SERVER_REPLY:
      return {"net/http: HTTP/1.x transport connection broken: malformed HTTP response"};
    case CURLE_BAD_CONTENT_ENCODING:
      return {"gzip: invalid header"};
    default:
      break;
  }
  if (in_body && result_ == CURLE_OK) return {"unexpected EOF"};
  return {std::string(curl_easy_strerror(result_))};
}

// Returns nothing on success, with resp filled in and the body still to be read. Otherwise it
// returns the cause; the handles then stay with this object until Close.
std::optional<Cause> Transfer::Start(const Request& req, Response* resp) {
  auto [m, e] = transport_.pool()->Acquire();
  multi_ = m;
  easy_ = e;
  if (!multi_ || !easy_) return Cause{"net/http: cannot start a transfer"};
  const url::URL& u = req.url;
  url_text_ = u.scheme + "://" + u.host + u.RequestURI();
  curl_easy_setopt(easy_, CURLOPT_URL, url_text_.c_str());
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // A redirect comes back as an ordinary response, so following it is left to the caller.
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy_, CURLOPT_PATH_AS_IS, 1L);  // the path as the request has it, "/../" too
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errbuf_);
  curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, long(transport_.dial_timeout.count()));
  curl_easy_setopt(easy_, CURLOPT_TCP_KEEPALIVE, 1L);
  // Otherwise a proxy's answer to CONNECT would reach OnHeader, and its 200 would pass for the end
  // of the real response's headers.
  curl_easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);

  // Trusted roots: the transport's file, else the variables Go's crypto/x509 reads on Linux.
  std::string ca = transport_.ca_file;
  // A ca_file on the transport takes precedence over both environment variables.
  if (ca.empty()) {
    if (const char* f = getenv("SSL_CERT_FILE"); f && *f) ca = f;
  }
  if (!ca.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, ca.c_str());
  if (const char* d = getenv("SSL_CERT_DIR"); d && *d && transport_.ca_file.empty()) {
    std::string dir(d);
    dir = dir.substr(0, dir.find(':'));
    curl_easy_setopt(easy_, CURLOPT_CAPATH, dir.c_str());
  }

  // Proxy: decided here, so curl never reads the environment itself.
  std::string proxy_text;
  if (transport_.proxy) {
    auto p = transport_.proxy(u);
    if (!p.ok()) return Cause{p.err->Error()};
    if (p.value) proxy_text = p.value->String();
  }
  // Set even when empty: an empty string tells curl to use no proxy, while leaving the option out
  // would make it look at the environment.
  curl_easy_setopt(easy_, CURLOPT_PROXY, proxy_text.c_str());

  // Headers: Go's defaults, and none of curl's own.
  const Header& h = req.header;
  auto add = [&](const std::string& name, const std::string& value) {
    // curl sends a header with an empty value only if it is written "Name;". "Name:" has another
    // meaning, used by suppress below: leave out the header curl would add.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    headers_ = curl_slist_append(headers_, line.c_str());
  };
  for (const auto& [k, vs] : h.map()) {
    // These two are added separately below, so that neither is sent twice.
    if (k == "Host" || k == "User-Agent") continue;
    for (const auto& v : vs) add(k, std::string(Trim(v)));
  }
  if (!req.host.empty()) add("Host", req.host);
  if (const auto* ua = h.Values("User-Agent"); ua && !ua->empty()) {
    // An empty User-Agent set by the caller means that none is sent; the default is for requests
    // that do not set the field.
    if (!(*ua)[0].empty()) add("User-Agent", (*ua)[0]);
  } else {
    add("User-Agent", "Go-http-client/1.1");
  }
  // A user in the URL becomes Basic credentials, unless the request brings its own Authorization.
  if (u.user && !h.Has("Authorization"))
    add("Authorization", "Basic " + Base64(u.user->username + ":" + u.user->password));
  gzip_ = false;
  // Compression is asked for only when the caller could not tell the difference. Someone who sets
  // Accept-Encoding gets the raw bytes, and a Range would count bytes of the compressed form.
  if (!transport_.disable_compression && !h.Has("Accept-Encoding") && !h.Has("Range") && req.method != "HEAD") {
    add("Accept-Encoding", "gzip");
    gzip_ = true;
  }
  auto suppress = [&](const char* name) {
    if (!h.Has(name)) headers_ = curl_slist_append(headers_, (std::string(name) + ":").c_str());
  };
  suppress("Accept");
  suppress("Expect");
  suppress("Content-Type");
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);

  const std::string& method = req.method;
  if (method == "HEAD") {
    curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
  } else if (req.body || method == "POST" || method == "PUT" || method == "PATCH") {
    // POSTFIELDS keeps the pointer and does not copy, so the bytes live in a member for as long as
    // the transfer. POST, PUT and PATCH without a body take this path too and send a length of 0.
    body_ = req.body.value_or("");
    curl_easy_setopt(easy_, CURLOPT_POST, 1L);
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body_.size()));
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.data());
    if (method != "POST") curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else {
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    if (method != "GET") curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  last_activity_ = Clock::now();
  curl_multi_add_handle(multi_, easy_);
  Pump(Wait::Headers);
  // If the connection fails after the headers are in, this is still a success; the error comes out
  // of Read. Body bytes that arrived meanwhile wait in raw_.
  if (!headers_done_) return Failure(false);

  resp->status = status_;
  resp->status_code = status_code_;
  resp->proto = proto_;
  // Matches the 8 characters of "HTTP/1.1"; OnHeader has already widened "HTTP/2" to "HTTP/2.0" so
  // that it fits as well.
  if (proto_.size() == 8 && proto_.compare(0, 5, "HTTP/") == 0 && proto_[6] == '.') {
    resp->proto_major = proto_[5] - '0';
    resp->proto_minor = proto_[7] - '0';
  }
  for (auto& [k, v] : fields_) resp->header.Add(k, v);
  std::string cl = resp->header.Get("Content-Length");
  // At most 18 digits are accepted, which cannot overflow a 64-bit number. Anything else leaves
  // content_length at its default.
  if (!cl.empty() && cl.find_first_not_of("0123456789") == std::string::npos && cl.size() < 19)
    resp->content_length = std::stoll(cl);
  if (method == "HEAD" || status_code_ == 204 || status_code_ == 304) {
    if (method != "HEAD") resp->content_length = 0;
    gzip_ = false;
  }
  // Unpacking needs both: this code asked for gzip and the server used it. The length is then
  // dropped, since it counts compressed bytes. In any other case Read passes the bytes through.
  if (gzip_ && EqualFold(resp->header.Get("Content-Encoding"), "gzip")) {
    resp->header.Del("Content-Encoding");
    resp->header.Del("Content-Length");
    resp->content_length = -1;
    resp->uncompressed = true;
  } else {
    gzip_ = false;
  }
  return std::nullopt;
}

std::optional<std::string> Transfer::Inflate(char* buf, size_t len, size_t* n) {
  if (!gzip_started_) {
    // Adding 16 makes zlib expect a gzip header and trailer and check the checksum.
    if (inflateInit2(&zs_, 16 + MAX_WBITS) != Z_OK) return "gzip: invalid header";
    gzip_started_ = true;
  }
  // The pointers are set anew at each call, because raw_ may have moved or been compacted since
  // the last one.
  zs_.next_in = reinterpret_cast<Bytef*>(raw_.data() + raw_pos_);
  zs_.avail_in = uInt(raw_.size() - raw_pos_);
  zs_.next_out = reinterpret_cast<Bytef*>(buf);
  zs_.avail_out = uInt(len);
  int rc = inflate(&zs_, Z_NO_FLUSH);
  // What zlib left over gives the new position: with 1000 bytes buffered and 200 left, it is 800.
  raw_pos_ = raw_.size() - zs_.avail_in;
  *n = len - zs_.avail_out;
  if (rc == Z_STREAM_END) {
    // Concatenated members are read on, as Go's gzip reader does.
    if (raw_pos_ < raw_.size()) inflateReset(&zs_);
    else gzip_end_ = true;
    return std::nullopt;
  }
  // Z_BUF_ERROR means no progress was possible with this input and is not a failure. Either way a
  // member is now open, so the stream is not at its end.
  if (rc == Z_OK || rc == Z_BUF_ERROR) {
    gzip_end_ = false;
    return std::nullopt;
  }
  // A gzip header is at least 10 bytes long, so a failure before that, with no output, is put down
  // to the header.
  if (zs_.total_out == 0 && zs_.total_in < 10) return "gzip: invalid header";
  if (zs_.msg && std::strcmp(zs_.msg, "incorrect data check") == 0) return "gzip: invalid checksum";
  return "flate: corrupt input before offset " + std::to_string(zs_.total_in);
}

// Blocks until it has at least one byte, the end, or an error. The two exceptions return at once:
// a closed body gives an error and a length of 0 an empty result.
Body::ReadResult Transfer::Read(char* buf, size_t len) {
  Body::ReadResult r;
  if (closed_) {
    r.err = HTTPError{std::nullopt, "http: read on closed response body"};
    return r;
  }
  if (len == 0) return r;
  for (;;) {
    if (raw_pos_ < raw_.size()) {
      if (!gzip_) {
        r.n = std::min(len, raw_.size() - raw_pos_);
        std::memcpy(buf, raw_.data() + raw_pos_, r.n);
        raw_pos_ += r.n;
        return r;
      }
      if (auto err = Inflate(buf, len, &r.n)) {
        r.n = 0;
        r.err = HTTPError{std::nullopt, *err};
        return r;
      }
      if (r.n > 0) return r;
      // Input was used up without giving output, such as a header or the end of one member with
      // another behind it, so the rest is tried before the network.
      if (raw_pos_ < raw_.size()) continue;
    }
    // A member's end is the end of the body only once the transfer is done too, as another member
    // may still arrive.
    if (gzip_ && gzip_end_ && done_) {
      r.eof = true;
      return r;
    }
    if (done_) {
      // An empty body is a normal end even when gzip was announced: nothing was ever inflated.
      if (result_ == CURLE_OK && (!gzip_ || !gzip_started_ || zs_.total_in == 0)) {
        r.eof = true;
      } else if (result_ == CURLE_OK) {
        // curl finished normally but the gzip stream stopped in the middle of a member.
        r.err = HTTPError{std::nullopt, "unexpected EOF"};
      } else {
        Cause c = Failure(true);
        r.err = HTTPError{std::nullopt, c.text, c.timeout};
      }
      return r;
    }
    Pump(Wait::Data);
    // Other outcomes of the pump, new bytes or the end of the transfer, are dealt with at the top
    // of the loop.
    if (timed_out_ || idle_out_) {
      Cause c = Failure(true);
      r.err = HTTPError{std::nullopt, c.text, c.timeout};
      return r;
    }
  }
}

}  // namespace zerl::gostd::http
