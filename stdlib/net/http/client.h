// The HTTP client core of Go's net/http on libcurl: requests, streamed responses, Go's redirect
// policy, cookies, proxies from the environment, transparent gzip and Go's error texts.
// Go's http.Client binding and the toolkit's download helpers both sit on this one core.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stdlib/net/http/cookie.h"
#include "stdlib/net/http/header.h"
#include "stdlib/net/url/url.h"

namespace zerl::gostd::http {

// An error as Go's client reports it: a *url.Error (`Get "http://x": cause`) or a plain error.
// Texts never hold a URL's password (shown as "***") nor header values.
struct HTTPError {
  std::optional<url::URLError> url_error;
  std::string text;      // the plain error when url_error is absent
  bool timeout = false;  // Go's Timeout()
  std::string Error() const { return url_error ? url_error->Error() : text; }
};

template <class T>
struct Result {
  T value{};
  std::optional<HTTPError> err;
  bool ok() const { return !err.has_value(); }
};

struct Request {
  std::string method = "GET";
  url::URL url;
  Header header;
  std::optional<std::string> body;  // absent: no body (Go's nil Body)
  std::string host;                 // the Host header when set
};

// http.NewRequest: Go's method check, the URL parsed (a password in a parse failure masked).
Result<Request> NewRequest(std::string_view method, std::string_view url, std::optional<std::string> body);

class Transfer;

// Response.Body: a stream read while the transfer runs; memory held is bounded.
class Body {
 public:
  explicit Body(std::unique_ptr<Transfer> t);
  ~Body();
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;
  struct ReadResult {
    size_t n = 0;
    bool eof = false;                // io.EOF: the whole body has been read
    std::optional<HTTPError> err;  // another failure
  };
  // Up to len bytes; n == 0 only with eof or err, as Go's readers report the end.
  ReadResult Read(char* buf, size_t len);
  // io.ReadAll: everything up to the end, or the failure with what was read before it.
  Result<std::string> ReadAll();
  void Close();

 private:
  std::unique_ptr<Transfer> t_;
};

struct Response {
  std::string status;  // "200 OK"
  int status_code = 0;
  std::string proto;  // "HTTP/1.1"
  int proto_major = 1, proto_minor = 1;
  Header header;
  int64_t content_length = -1;
  bool uncompressed = false;  // the body was gzip-decoded by the transport
  Request request;            // the request that got this response (the last hop)
  std::unique_ptr<Body> body;
  std::vector<Cookie> Cookies() const { return ReadSetCookies(header); }
};

// The proxy for a request, as Go's ProxyFromEnvironment reads HTTP_PROXY, HTTPS_PROXY and
// NO_PROXY (upper case first); absent for no proxy; an error for an unusable setting.
struct ProxyEnv {
  std::string http_proxy, https_proxy, no_proxy;
  bool cgi = false;  // REQUEST_METHOD is set: HTTP_PROXY is not trusted
  static ProxyEnv FromEnvironment();
};
Result<std::optional<url::URL>> ProxyFor(const ProxyEnv& env, const url::URL& req_url);

// Go's Transport: a pool of connections shared by every request it carries.
class Transport {
 public:
  Transport();
  ~Transport();
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  bool disable_compression = false;
  std::function<Result<std::optional<url::URL>>(const url::URL&)> proxy;  // default: environment
  // Trusted roots: a PEM file; empty means $SSL_CERT_FILE / $SSL_CERT_DIR as Go reads them, or
  // the system's roots.
  std::string ca_file;
  std::chrono::milliseconds dial_timeout{30000};
  // A peer that sends nothing for this long fails the request, whatever the client's time-out.
  std::chrono::milliseconds idle_timeout{120000};

  struct Pool;
  Pool* pool() const { return pool_.get(); }

 private:
  std::unique_ptr<Pool> pool_;
};
std::shared_ptr<Transport> DefaultTransport();

inline constexpr const char* kErrUseLastResponse = "net/http: use last response";

struct Client {
  std::shared_ptr<Transport> transport;  // null: DefaultTransport()
  std::shared_ptr<CookieJar> jar;
  std::chrono::nanoseconds timeout{0};  // whole request, body read included; 0: none
  // Go's CheckRedirect: an error text stops the chain (kErrUseLastResponse returns the last
  // response). Unset: at most 10 redirects.
  std::function<std::optional<std::string>(const Request& req, const std::vector<Request>& via)> check_redirect;

  Result<std::unique_ptr<Response>> Do(Request req) const;
  Result<std::unique_ptr<Response>> Get(std::string_view url) const;
  Result<std::unique_ptr<Response>> Head(std::string_view url) const;
  Result<std::unique_ptr<Response>> Post(std::string_view url, std::string_view content_type, std::string body) const;
  Result<std::unique_ptr<Response>> PostForm(std::string_view url, const url::Values& data) const;
};
// http.DefaultClient: no time-out, no jar, the default transport.
const Client& DefaultClient();

}  // namespace zerl::gostd::http
