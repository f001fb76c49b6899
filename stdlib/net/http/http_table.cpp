#include "stdlib/net/http/http_table.h"

#include <ctime>
#include <mutex>
#include <unordered_map>

#include "interp/runtime/gc.h"
#include "stdlib/net/http/client.h"
#include "stdlib/net/http/sniff.h"
#include "stdlib/net/http/wire.h"
#include "stdlib/net/smtp/smtp_table.h"

namespace zerl::gostd::http {

namespace {

#include "stdlib/net/http/http_go.inc"

go::String S(std::string_view s) { return go::String::make(s); }

go::Slice<go::String> Strings(const std::vector<std::string>& v) {
  auto s = go::Slice<go::String>::make(int64_t(v.size()));
  for (size_t i = 0; i < v.size(); i++) s[int64_t(i)] = S(v[i]);
  return s;
}

go::Slice<uint8_t> Bytes(std::string_view b) {
  auto s = go::Slice<uint8_t>::make(int64_t(b.size()));
  if (!b.empty()) std::memcpy(s.data(), b.data(), b.size());
  return s;
}

// Objects that scripts hold by number: response bodies while open, cookie stores.
template <class T>
class Handles {
 public:
  long add(std::shared_ptr<T> p) {
    std::lock_guard l(mu_);
    m_[++next_] = std::move(p);
    return next_;
  }
  std::shared_ptr<T> get(long h) {
    std::lock_guard l(mu_);
    auto it = m_.find(h);
    return it == m_.end() ? nullptr : it->second;
  }
  std::shared_ptr<T> take(long h) {
    std::lock_guard l(mu_);
    auto it = m_.find(h);
    if (it == m_.end()) return nullptr;
    auto p = std::move(it->second);
    m_.erase(it);
    return p;
  }

 private:
  std::mutex mu_;
  std::unordered_map<long, std::shared_ptr<T>> m_;
  long next_ = 0;
};

Handles<Response>& bodies() {
  static auto* h = new Handles<Response>;
  return *h;
}
Handles<CookieJar>& jars() {
  static auto* h = new Handles<CookieJar>;
  return *h;
}

// ---- client ----

struct DoRequest {
  go::String Method, URL, Host;
  go::Slice<go::String> Header;  // name, value, name, value ...
  go::Slice<uint8_t> Body;
  bool HasBody;
  long TimeoutNs;
  long Jar;
  go::Func<std::string(std::string, std::string, go::Int)> Check;
  bool NoCompression, NoProxy, OneHop;
};

struct DoResult {
  long Handle;
  go::String Status;
  go::Int StatusCode;
  go::String Proto;
  go::Int ProtoMajor, ProtoMinor;
  go::Slice<go::String> Header;
  long ContentLength;
  bool Uncompressed;
  go::String Method, URL;  // the request that got the response
  bool Failed, URLError, Timeout;
  go::String ErrOp, ErrURL, ErrText;
};

std::shared_ptr<Transport> transport_for(bool no_compression, bool no_proxy) {
  if (!no_compression && !no_proxy) return DefaultTransport();
  static std::mutex mu;
  static std::shared_ptr<Transport> ts[4];
  std::lock_guard l(mu);
  auto& t = ts[(no_compression ? 1 : 0) | (no_proxy ? 2 : 0)];
  if (!t) {
    t = std::make_shared<Transport>();
    t->disable_compression = no_compression;
    if (no_proxy) t->proxy = [](const url::URL&) { return Result<std::optional<url::URL>>{}; };
  }
  return t;
}

DoResult Do(DoRequest in) {
  DoResult out{};
  auto fail = [&](const HTTPError& e) {
    out.Failed = true;
    out.Timeout = e.timeout;
    if (e.url_error) {
      out.URLError = true;
      out.ErrOp = S(e.url_error->op);
      out.ErrURL = S(e.url_error->url);
      out.ErrText = S(e.url_error->err);
    } else {
      out.ErrText = S(e.text);
    }
    return out;
  };
  std::optional<std::string> body;
  if (in.HasBody) body = std::string(reinterpret_cast<const char*>(in.Body.data()), size_t(in.Body.size()));
  auto req = NewRequest(in.Method.view(), in.URL.view(), std::move(body));
  if (!req.ok()) return fail(*req.err);
  for (int64_t i = 0; i + 1 < in.Header.size(); i += 2) req.value.header.map()[in.Header[i].str()].push_back(in.Header[i + 1].str());
  req.value.host = in.Host.str();
  Client c;
  c.transport = transport_for(in.NoCompression, in.NoProxy);
  c.timeout = std::chrono::nanoseconds(in.TimeoutNs);
  if (in.Jar) c.jar = JarOf(in.Jar);
  if (in.OneHop) {
    c.check_redirect = [](const Request&, const std::vector<Request>&) { return std::optional<std::string>(kErrUseLastResponse); };
  } else if (!in.Check.is_nil()) {
    auto check = in.Check;
    c.check_redirect = [check](const Request& r, const std::vector<Request>& via) -> std::optional<std::string> {
      std::string verdict = check(r.method, r.url.String(), go::Int(via.size()));
      if (verdict.empty()) return std::nullopt;
      return verdict;
    };
  }
  auto r = c.Do(std::move(req.value));
  if (!r.ok()) return fail(*r.err);
  Response& resp = *r.value;
  out.Status = S(resp.status);
  out.StatusCode = resp.status_code;
  out.Proto = S(resp.proto);
  out.ProtoMajor = resp.proto_major;
  out.ProtoMinor = resp.proto_minor;
  std::vector<std::string> flat;
  for (auto& [k, vs] : resp.header.map())
    for (auto& v : vs) flat.push_back(k), flat.push_back(v);
  out.Header = Strings(flat);
  out.ContentLength = resp.content_length;
  out.Uncompressed = resp.uncompressed;
  out.Method = S(resp.request.method);
  out.URL = S(resp.request.url.String());
  out.Handle = bodies().add(std::shared_ptr<Response>(std::move(r.value)));
  return out;
}

std::tuple<go::Int, bool, std::string> BodyRead(long h, go::Slice<uint8_t> p) {
  auto r = bodies().get(h);
  if (!r || !r->body) return {0, false, "http: read on closed response body"};
  if (p.size() == 0) return {0, false, ""};
  Body::ReadResult rr = r->body->Read(reinterpret_cast<char*>(p.data()), size_t(p.size()));
  if (rr.err) return {go::Int(rr.n), false, rr.err->Error()};
  return {go::Int(rr.n), rr.eof, ""};
}

void BodyClose(long h) {
  if (auto r = bodies().take(h); r && r->body) r->body->Close();
}

std::tuple<std::string, std::string> ProxyFromEnvironment(std::string_view raw) {
  auto u = url::Parse(raw);
  if (!u.ok()) return {"", u.err->Error()};
  auto p = ProxyFor(ProxyEnv::FromEnvironment(), u.value);
  if (!p.ok()) return {"", p.err->Error()};
  return {p.value ? p.value->String() : "", ""};
}

// ---- cookies ----

std::string CookieString(std::string name, std::string value, std::string path, std::string domain, long expires,
                         go::Int max_age, bool secure, bool http_only, go::Int same_site) {
  Cookie c;
  c.name = std::move(name);
  c.value = std::move(value);
  c.path = std::move(path);
  c.domain = std::move(domain);
  c.expires = expires;
  c.max_age = int(max_age);
  c.secure = secure;
  c.http_only = http_only;
  c.same_site = same_site >= 0 && same_site <= 4 ? SameSite(same_site) : SameSite::Unset;
  return c.String();
}

// Twelve texts a cookie: name, value, path, domain, expires (Unix seconds, "" when absent),
// raw expires, max age, secure, http-only ("1" or ""), same-site mode, raw, unparsed ("\n"-joined).
std::vector<std::string> Flatten(const std::vector<Cookie>& cs) {
  std::vector<std::string> out;
  for (const Cookie& c : cs) {
    std::string unparsed;
    for (size_t i = 0; i < c.unparsed.size(); i++) unparsed += (i ? "\n" : "") + c.unparsed[i];
    for (std::string s : {c.name, c.value, c.path, c.domain, c.expires ? std::to_string(c.expires) : std::string(), c.raw_expires,
                          std::to_string(c.max_age), std::string(c.secure ? "1" : ""), std::string(c.http_only ? "1" : ""),
                          std::to_string(int(c.same_site)), c.raw, unparsed})
      out.push_back(std::move(s));
  }
  return out;
}

std::vector<std::string> ReadSetCookieLines(std::vector<std::string> lines) {
  Header h;
  for (auto& l : lines) h.map()["Set-Cookie"].push_back(std::move(l));
  return Flatten(ReadSetCookies(h));
}

GoJar* JarNew() { return NewGoJar(std::make_shared<CookieJar>()); }

void JarSet(GoJar* j, std::string_view raw, std::vector<std::string> lines) {
  auto jar = j ? JarOf(j->h) : nullptr;
  auto u = url::Parse(raw);
  if (!jar || !u.ok()) return;
  Header h;
  for (auto& l : lines) h.map()["Set-Cookie"].push_back(std::move(l));
  jar->SetCookies(u.value, ReadSetCookies(h));
}

std::vector<std::string> JarCookies(GoJar* j, std::string_view raw) {
  auto jar = j ? JarOf(j->h) : nullptr;
  auto u = url::Parse(raw);
  std::vector<std::string> out;
  if (!jar || !u.ok()) return out;
  for (const Cookie& c : jar->Cookies(u.value)) out.push_back(c.name), out.push_back(c.value);
  return out;
}

long JarHandle(GoJar* j) { return j ? j->h : 0; }

// ---- server ----

struct WireRequest {
  go::String Method, Target, Proto;
  go::Int Major, Minor;
  go::Slice<go::String> Header;
  go::Slice<uint8_t> Body;
  bool Close, Idle;
  go::Int ErrCode;
  go::String Err;
};

std::tuple<go::Int, std::string> Listen(std::string_view addr) {
  auto r = wire::Listen(addr);
  return {r.fd, r.err};
}
std::string LocalAddr(go::Int fd) { return wire::LocalAddr(int(fd)); }
std::tuple<go::Int, std::string, std::string> Accept(go::Int fd) {
  auto r = wire::Accept(int(fd));
  return {r.fd, r.remote, r.err};
}

WireRequest ReadRequest(go::Int fd, go::Int timeout_ms, go::Int max_header) {
  wire::Request q = wire::ReadRequest(int(fd), int(timeout_ms), size_t(max_header > 0 ? max_header : 1));
  WireRequest w{};
  w.Method = S(q.method);
  w.Target = S(q.target);
  w.Proto = S(q.proto);
  w.Major = q.major;
  w.Minor = q.minor;
  std::vector<std::string> flat;
  for (auto& [k, v] : q.header) flat.push_back(k), flat.push_back(v);
  w.Header = Strings(flat);
  w.Body = Bytes(q.body);
  w.Close = q.close;
  w.Idle = q.idle;
  w.ErrCode = q.err_code;
  w.Err = S(q.err);
  return w;
}

std::string Write(go::Int fd, go::Slice<uint8_t> data, go::Int timeout_ms) {
  return wire::Write(int(fd), std::string_view(reinterpret_cast<const char*>(data.data()), size_t(data.size())),
                     int(timeout_ms));
}
void ShutdownFD(go::Int fd) { wire::Shutdown(int(fd)); }
void CloseFD(go::Int fd) { wire::Close(int(fd)); }

// http.TimeFormat of now.
std::string Date() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return buf;
}

std::string StatusTextOf(go::Int code) { return code < 0 || code > 999 ? "" : StatusText(int(code)); }

std::string Sniff(go::Slice<uint8_t> data) {
  return DetectContentType(std::string_view(reinterpret_cast<const char*>(data.data()), size_t(data.size())));
}

}  // namespace

long RegisterJar(std::shared_ptr<CookieJar> jar) { return jars().add(std::move(jar)); }
std::shared_ptr<CookieJar> JarOf(long handle) { return jars().get(handle); }

GoJar* NewGoJar(std::shared_ptr<CookieJar> jar) {
  auto* j = static_cast<GoJar*>(rt::gc_alloc(sizeof(GoJar), false));
  j->h = RegisterJar(std::move(jar));
  return j;
}

std::shared_ptr<host::Table> Table() {
  auto t = std::make_shared<host::Table>("http");
  for (const char* p : {"errors", "fmt", "io", "io/fs", "log", "net/url", "os", "sort", "strconv", "strings", "sync", "time"})
    t->import(p);
  t->extern_type<url::GoURL>("url.URL", "net/url").extern_type<url::GoValues>("url.Values", "net/url");
  t->extern_type<GoReadCloser>("io.ReadCloser", "io");
  // Header is declared in Go; natives see it through its underlying map type.
  t->extern_type<GoHeader>("Header", "io");
  t->type<GoRequest>("Request")
      .field("Method", &GoRequest::Method)
      .field("URL", &GoRequest::URL)
      .field("Proto", &GoRequest::Proto)
      .field("ProtoMajor", &GoRequest::ProtoMajor)
      .field("ProtoMinor", &GoRequest::ProtoMinor)
      .field("Header", &GoRequest::Header)
      .field("Body", &GoRequest::Body)
      .field("ContentLength", &GoRequest::ContentLength)
      .field("TransferEncoding", &GoRequest::TransferEncoding)
      .field("Close", &GoRequest::Close)
      .field("Host", &GoRequest::Host)
      .field("Form", &GoRequest::Form)
      .field("PostForm", &GoRequest::PostForm)
      .field("Trailer", &GoRequest::Trailer)
      .field("RemoteAddr", &GoRequest::RemoteAddr)
      .field("RequestURI", &GoRequest::RequestURI);
  t->type<DoRequest>("zerlDoRequest")
      .field("Method", &DoRequest::Method)
      .field("URL", &DoRequest::URL)
      .field("Host", &DoRequest::Host)
      .field("Header", &DoRequest::Header)
      .field("Body", &DoRequest::Body)
      .field("HasBody", &DoRequest::HasBody)
      .field("TimeoutNs", &DoRequest::TimeoutNs)
      .field("Jar", &DoRequest::Jar)
      .field("Check", &DoRequest::Check)
      .field("NoCompression", &DoRequest::NoCompression)
      .field("NoProxy", &DoRequest::NoProxy)
      .field("OneHop", &DoRequest::OneHop);
  t->type<DoResult>("zerlDoResult")
      .field("Handle", &DoResult::Handle)
      .field("Status", &DoResult::Status)
      .field("StatusCode", &DoResult::StatusCode)
      .field("Proto", &DoResult::Proto)
      .field("ProtoMajor", &DoResult::ProtoMajor)
      .field("ProtoMinor", &DoResult::ProtoMinor)
      .field("Header", &DoResult::Header)
      .field("ContentLength", &DoResult::ContentLength)
      .field("Uncompressed", &DoResult::Uncompressed)
      .field("Method", &DoResult::Method)
      .field("URL", &DoResult::URL)
      .field("Failed", &DoResult::Failed)
      .field("URLError", &DoResult::URLError)
      .field("Timeout", &DoResult::Timeout)
      .field("ErrOp", &DoResult::ErrOp)
      .field("ErrURL", &DoResult::ErrURL)
      .field("ErrText", &DoResult::ErrText);
  t->type<WireRequest>("zerlWireRequest")
      .field("Method", &WireRequest::Method)
      .field("Target", &WireRequest::Target)
      .field("Proto", &WireRequest::Proto)
      .field("Major", &WireRequest::Major)
      .field("Minor", &WireRequest::Minor)
      .field("Header", &WireRequest::Header)
      .field("Body", &WireRequest::Body)
      .field("Close", &WireRequest::Close)
      .field("Idle", &WireRequest::Idle)
      .field("ErrCode", &WireRequest::ErrCode)
      .field("Err", &WireRequest::Err);
  t->func<&Do>("zerlDo")
      .func<&BodyRead>("zerlBodyRead")
      .func<&BodyClose>("zerlBodyClose")
      .func<&ProxyFromEnvironment>("zerlProxyFromEnvironment")
      .func<&CookieString>("zerlCookieString")
      .func<&ReadSetCookieLines>("zerlReadSetCookies")
      .func<&Listen>("zerlListen")
      .func<&LocalAddr>("zerlLocalAddr")
      .func<&Accept>("zerlAccept")
      .func<&ReadRequest>("zerlReadRequest")
      .func<&Write>("zerlWrite")
      .func<&ShutdownFD>("zerlShutdownFD")
      .func<&CloseFD>("zerlCloseFD")
      .func<&Date>("zerlDate")
      .func<&Sniff>("DetectContentType")
      .func<&CanonicalHeaderKey>("CanonicalHeaderKey")
      .func<&StatusTextOf>("StatusText");
  t->source(kHTTPGo);
  return t;
}

std::shared_ptr<host::Table> CookieJarTable() {
  auto t = std::make_shared<host::Table>("cookiejar");
  t->import("net/http").import("net/url");
  t->extern_type<url::GoURL>("url.URL", "net/url");
  t->type<GoJar>("Jar").field("h", &GoJar::h);
  t->func<&JarNew>("zerlNew").func<&JarSet>("zerlSet").func<&JarCookies>("zerlCookies").func<&JarHandle>("zerlHandle");
  t->source(R"(
// PublicSuffixList is accepted for Go's signature; the store keeps Go's rules without a list.
type PublicSuffixList interface {
	PublicSuffix(domain string) string
	String() string
}

type Options struct {
	PublicSuffixList PublicSuffixList
}

func New(o *Options) (*Jar, error) { return zerlNew(), nil }

func (j *Jar) SetCookies(u *url.URL, cookies []*http.Cookie) {
	lines := make([]string, 0, len(cookies))
	for _, c := range cookies {
		if s := c.String(); s != "" {
			lines = append(lines, s)
		}
	}
	zerlSet(j, u.String(), lines)
}

func (j *Jar) Cookies(u *url.URL) (cookies []*http.Cookie) {
	kv := zerlCookies(j, u.String())
	for i := 0; i+1 < len(kv); i += 2 {
		cookies = append(cookies, &http.Cookie{Name: kv[i], Value: kv[i+1]})
	}
	return cookies
}

// ZerlJarHandle lets net/http's client hand the store itself to its transfers.
func (j *Jar) ZerlJarHandle() int64 { return zerlHandle(j) }
)");
  return t;
}

void RegisterNetTables(host::Registry& r) {
  r["net/url"] = url::Table();
  r["net/http"] = Table();
  r["net/http/cookiejar"] = CookieJarTable();
  r["net/smtp"] = smtp::Table();
}

}  // namespace zerl::gostd::http
