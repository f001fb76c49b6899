#include "stdlib/net/http/client.h"

#include "stdlib/net/http/transfer.h"
#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::http {
namespace {

bool ValidMethod(std::string_view m) { return ValidHeaderFieldName(m); }

// (*url.Error).Op for a method: "Get", "Post".
std::string ErrorOp(const std::string& method) {
  if (method.empty()) return "Get";
  std::string op = method;
  for (size_t i = 1; i < op.size(); i++)
    if (op[i] >= 'A' && op[i] <= 'Z') op[i] += 32;
  return op;
}

// The URL for error texts: a password becomes "***", as Go's client shows it.
std::string StripPassword(const url::URL& u) {
  std::string s = u.String();
  if (!u.user || !u.user->password_set) return s;
  std::string from = u.user->String() + "@";
  size_t at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), u.user->username + ":***@");
  return s;
}

std::string CanonicalAddr(const url::URL& u) {
  std::string port = u.Port();
  if (port.empty()) port = u.scheme == "https" ? "443" : "80";
  std::string host = u.Hostname();
  for (char& c : host)
    if (c >= 'A' && c <= 'Z') c += 32;
  return host.find(':') != std::string::npos ? "[" + host + "]:" + port : host + ":" + port;
}

bool IsDomainOrSubdomain(const std::string& sub, const std::string& parent) {
  if (sub == parent) return true;
  return sub.size() > parent.size() && sub.compare(sub.size() - parent.size(), parent.size(), parent) == 0 &&
         sub[sub.size() - parent.size() - 1] == '.';
}

bool ShouldCopyHeaderOnRedirect(const std::string& key, const url::URL& initial, const url::URL& dest) {
  if (key == "Authorization" || key == "Www-Authenticate" || key == "Cookie" || key == "Cookie2")
    return IsDomainOrSubdomain(CanonicalAddr(dest), CanonicalAddr(initial));
  return true;
}

std::string RefererFor(const url::URL& last, const url::URL& next) {
  if (last.scheme == "https" && next.scheme == "http") return "";
  std::string ref = last.String();
  if (last.user) {
    std::string auth = last.user->String() + "@";
    size_t at = ref.find(auth);
    if (at != std::string::npos) ref.erase(at, auth.size());
  }
  return ref;
}

// Transport.RoundTrip's checks before anything is sent.
std::optional<std::string> CheckRequest(const Request& req) {
  const std::string& scheme = req.url.scheme;
  bool is_http = scheme == "http" || scheme == "https";
  if (is_http) {
    for (const auto& [k, vs] : req.header.map()) {
      if (!ValidHeaderFieldName(k)) return "net/http: invalid header field name " + strconv::Quote(k);
      for (const auto& v : vs)
        if (!ValidHeaderFieldValue(v)) return "net/http: invalid header field value for " + strconv::Quote(k);
    }
  }
  if (!is_http) return "unsupported protocol scheme " + strconv::Quote(scheme);
  if (!req.method.empty() && !ValidMethod(req.method)) return "net/http: invalid method " + strconv::Quote(req.method);
  if (req.url.host.empty()) return "http: no Host in request URL";
  return std::nullopt;
}

}  // namespace

Result<Request> NewRequest(std::string_view method, std::string_view raw_url, std::optional<std::string> body) {
  Result<Request> r;
  std::string m = method.empty() ? "GET" : std::string(method);
  if (!ValidMethod(m)) {
    r.err = HTTPError{std::nullopt, "net/http: invalid method " + strconv::Quote(m)};
    return r;
  }
  auto u = url::Parse(raw_url);
  if (!u.ok()) {
    url::URLError e = *u.err;
    e.url = url::MaskPassword(e.url, "***");
    r.err = HTTPError{e, ""};
    return r;
  }
  r.value.method = m;
  r.value.url = u.value;
  if (!r.value.url.host.empty() && r.value.url.host.back() == ':') r.value.url.host.pop_back();
  r.value.body = std::move(body);
  return r;
}

Body::Body(std::unique_ptr<Transfer> t) : t_(std::move(t)) {}
Body::~Body() = default;
Body::ReadResult Body::Read(char* buf, size_t len) { return t_->Read(buf, len); }
void Body::Close() { t_->Close(); }

Result<std::string> Body::ReadAll() {
  Result<std::string> r;
  char buf[32 * 1024];
  for (;;) {
    ReadResult rr = Read(buf, sizeof buf);
    r.value.append(buf, rr.n);
    if (rr.eof) return r;
    if (rr.err) {
      r.err = rr.err;
      return r;
    }
  }
}

std::shared_ptr<Transport> DefaultTransport() {
  static std::shared_ptr<Transport> t = std::make_shared<Transport>();
  return t;
}

const Client& DefaultClient() {
  static Client c;
  return c;
}

Result<std::unique_ptr<Response>> Client::Do(Request req) const {
  Result<std::unique_ptr<Response>> out;
  std::shared_ptr<Transport> transport = this->transport ? this->transport : DefaultTransport();
  std::optional<Clock::time_point> deadline;
  if (timeout.count() > 0) deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);

  std::vector<Request> reqs;
  std::unique_ptr<Response> resp;
  const Header initial_header = req.header;
  std::string redirect_method;
  bool include_body = false;

  auto uerr = [&](std::string cause, bool timed_out, const url::URL* at) {
    const url::URL& u = at ? *at : (resp ? resp->request.url : req.url);
    out.err = HTTPError{url::URLError{ErrorOp(reqs.empty() ? req.method : reqs[0].method), StripPassword(u), cause, timed_out},
                          "", timed_out};
    out.value.reset();
    return std::move(out);
  };

  for (;;) {
    if (!reqs.empty()) {
      std::string loc = resp->header.Get("Location");
      if (loc.empty()) {
        out.value = std::move(resp);
        return out;
      }
      auto next = req.url.Parse(loc);
      if (!next.ok()) {
        resp->body->Close();
        return uerr("failed to parse Location header " + strconv::Quote(loc) + ": " + next.err->Error(), false, nullptr);
      }
      std::string host;
      if (!req.host.empty() && req.host != req.url.host) {
        auto lu = url::Parse(loc);
        if (lu.ok() && !lu.value.IsAbs()) host = req.host;
      }
      const Request& ireq = reqs[0];
      Request nreq;
      nreq.method = redirect_method;
      nreq.url = next.value;
      nreq.host = host;
      if (include_body && ireq.body) nreq.body = ireq.body;
      for (const auto& [k, vs] : initial_header.map())
        if (ShouldCopyHeaderOnRedirect(k, ireq.url, nreq.url)) nreq.header.map()[k] = vs;
      if (std::string ref = RefererFor(reqs.back().url, nreq.url); !ref.empty()) nreq.header.Set("Referer", ref);
      std::optional<std::string> verdict;
      if (check_redirect) verdict = check_redirect(nreq, reqs);
      else if (reqs.size() >= 10) verdict = "stopped after 10 redirects";
      if (verdict && *verdict == kErrUseLastResponse) {
        out.value = std::move(resp);
        return out;
      }
      // Drain a little so a small body lets the connection be reused.
      if (resp->content_length == -1 || resp->content_length <= 2048) {
        char sink[2048];
        resp->body->Read(sink, sizeof sink);
      }
      resp->body->Close();
      if (verdict) {
        req = std::move(nreq);
        out.err = HTTPError{url::URLError{ErrorOp(reqs[0].method), loc, *verdict}, ""};
        return out;
      }
      req = std::move(nreq);
    }

    reqs.push_back(req);
    resp.reset();
    // send: the jar's cookies on the way out, the response's into the jar.
    Request wire = req;
    if (jar)
      for (const Cookie& c : jar->Cookies(wire.url)) AddCookie(wire.header, c);
    if (auto bad = CheckRequest(wire)) return uerr(*bad, false, &req.url);
    auto transfer = std::make_unique<Transfer>(*transport, deadline);
    auto r = std::make_unique<Response>();
    if (auto cause = transfer->Start(wire, r.get())) {
      std::string text = cause->text;
      if (cause->timeout) text += " (Client.Timeout exceeded while awaiting headers)";
      return uerr(text, cause->timeout, &req.url);
    }
    r->request = req;
    r->request.body.reset();
    r->body = std::make_unique<Body>(std::move(transfer));
    if (jar) {
      auto rc = r->Cookies();
      if (!rc.empty()) jar->SetCookies(req.url, rc);
    }
    resp = std::move(r);

    int code = resp->status_code;
    bool should_redirect = false;
    if (code == 301 || code == 302 || code == 303) {
      redirect_method = req.method;
      should_redirect = true;
      include_body = false;
      if (req.method != "GET" && req.method != "HEAD") redirect_method = "GET";
    } else if (code == 307 || code == 308) {
      redirect_method = req.method;
      should_redirect = true;
      include_body = true;
    }
    if (!should_redirect) {
      out.value = std::move(resp);
      return out;
    }
  }
}

Result<std::unique_ptr<Response>> Client::Get(std::string_view url) const {
  auto req = NewRequest("GET", url, std::nullopt);
  if (!req.ok()) return {nullptr, req.err};
  return Do(std::move(req.value));
}

Result<std::unique_ptr<Response>> Client::Head(std::string_view url) const {
  auto req = NewRequest("HEAD", url, std::nullopt);
  if (!req.ok()) return {nullptr, req.err};
  return Do(std::move(req.value));
}

Result<std::unique_ptr<Response>> Client::Post(std::string_view url, std::string_view content_type, std::string body) const {
  auto req = NewRequest("POST", url, std::move(body));
  if (!req.ok()) return {nullptr, req.err};
  req.value.header.Set("Content-Type", std::string(content_type));
  return Do(std::move(req.value));
}

Result<std::unique_ptr<Response>> Client::PostForm(std::string_view url, const url::Values& data) const {
  return Post(url, "application/x-www-form-urlencoded", url::Encode(data));
}

}  // namespace zerl::gostd::http
