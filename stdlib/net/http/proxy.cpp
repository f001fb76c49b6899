// Proxy selection as Go's ProxyFromEnvironment.
#include <arpa/inet.h>

#include <cstdlib>

#include "stdlib/net/http/client.h"
#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::http {
namespace {

// An upper-case variable that is set but empty counts as unset, so the lower-case one still gets
// its turn. "" means neither has a value.
std::string Env(const char* upper, const char* lower) {
  const char* v = getenv(upper);
  if (!v || !*v) v = getenv(lower);
  return v ? v : "";
}

// Folds ASCII letters alone, whatever the locale; other bytes pass through unchanged.
std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c += 32;
  return r;
}

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// An empty setting gives no value and no error, which callers read as a direct connection.
Result<std::optional<url::URL>> ParseProxy(const std::string& proxy) {
  Result<std::optional<url::URL>> r;
  if (proxy.empty()) return r;
  auto u = url::Parse(proxy);
  if (!u.ok() || (u.value.scheme != "http" && u.value.scheme != "https" && u.value.scheme != "socks5")) {
    auto again = url::Parse("http://" + proxy);
    if (again.ok()) {
      r.value = again.value;
      return r;
    }
  }
  if (!u.ok()) {
    r.err = HTTPError{std::nullopt, "invalid proxy address " + strconv::Quote(proxy) + ": " + u.err->Error()};
    return r;
  }
  r.value = u.value;
  return r;
}

// An IPv4 address fills the first 4 bytes and leaves the other 12 zero, so two addresses of one
// family can be compared over all 16. Family is 4 or 6, and 0 until a parse succeeds.
struct IP {
  int family = 0;
  unsigned char b[16] = {};
};
bool ParseIP(const std::string& s, IP* ip) {
  if (inet_pton(AF_INET, s.c_str(), ip->b) == 1) {
    ip->family = 4;
    return true;
  }
  if (inet_pton(AF_INET6, s.c_str(), ip->b) == 1) {
    ip->family = 6;
    return true;
  }
  return false;
}
bool IsLoopback(const IP& ip) {
  if (ip.family == 4) return ip.b[0] == 127;
  static const unsigned char v6[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  if (std::equal(ip.b, ip.b + 16, v6)) return true;
  static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  return std::equal(ip.b, ip.b + 12, mapped) && ip.b[12] == 127;
}
bool InCIDR(const IP& ip, const IP& net, int bits) {
  // An IPv4 address does not match an IPv6 network, nor the other way round.
  if (ip.family != net.family) return false;
  for (int i = 0; i < bits; i++) {
    int byte = i / 8, bit = 7 - i % 8;
    if (((ip.b[byte] >> bit) & 1) != ((net.b[byte] >> bit) & 1)) return false;
  }
  return true;
}

// host[:port] split as net.SplitHostPort, brackets removed.
void SplitHostPort(std::string_view addr, std::string* host, std::string* port) {
  size_t colon = addr.rfind(':');
  // "[::1]:443" gives "::1" and "443"; "[::1]" gives an empty port.
  if (!addr.empty() && addr[0] == '[') {
    size_t end = addr.find(']');
    *host = std::string(addr.substr(1, end == addr.npos ? addr.npos : end - 1));
    *port = end != addr.npos && end + 1 < addr.size() && addr[end + 1] == ':' ? std::string(addr.substr(end + 2)) : "";
    return;
  }
  // The port is split off only at a lone colon, so a bare "::1" stays whole as the host.
  if (colon != addr.npos && addr.find(':') == colon) {
    *host = std::string(addr.substr(0, colon));
    *port = std::string(addr.substr(colon + 1));
  } else {
    *host = std::string(addr);
    port->clear();
  }
}

// Decides whether addr, a host:port, goes through the proxy. Loopback goes direct whatever
// no_proxy says; otherwise the first entry that matches ends the search with false, and an empty
// list leaves the proxy in use.
bool UseProxy(const std::string& no_proxy, const std::string& addr) {
  std::string host, port;
  SplitHostPort(addr, &host, &port);
  if (host == "localhost") return false;
  IP ip;
  bool is_ip = ParseIP(host, &ip);
  if (is_ip && IsLoopback(ip)) return false;
  std::string lhost = Lower(host);
  std::string_view rest = no_proxy;
  for (;;) {
    size_t comma = rest.find(',');
    std::string p = Lower(TrimSpace(rest.substr(0, comma)));
    rest = comma == rest.npos ? std::string_view() : rest.substr(comma + 1);
    if (!p.empty()) {
      if (p == "*") return false;
      if (size_t slash = p.find('/'); slash != std::string::npos) {
        IP net;
        // The host is not looked up, so a network entry applies to hosts written as addresses and
        // not to names.
        if (is_ip && ParseIP(p.substr(0, slash), &net) && InCIDR(ip, net, std::atoi(p.c_str() + slash + 1))) return false;
      } else {
        std::string phost, pport;
        SplitHostPort(p, &phost, &pport);
        IP pip;
        if (ParseIP(phost, &pip)) {
          if (is_ip && pip.family == ip.family && std::equal(ip.b, ip.b + 16, pip.b) && (pport.empty() || pport == port))
            return false;
        } else if (!phost.empty()) {
          // "*.example.com" is cut to ".example.com", the form that matches subdomains but not the
          // domain itself.
          if (phost.compare(0, 2, "*.") == 0) phost = phost.substr(1);
          bool match_host = phost[0] != '.';
          // With the dot in front, "example.com" matches a.example.com but not notexample.com. The
          // bare name is compared separately below.
          if (match_host) phost = "." + phost;
          bool suffix = lhost.size() >= phost.size() && lhost.compare(lhost.size() - phost.size(), phost.size(), phost) == 0;
          if ((suffix || (match_host && lhost == phost.substr(1))) && (pport.empty() || pport == port)) return false;
        }
      }
    }
    if (comma == std::string_view::npos) break;
  }
  return true;
}

}  // namespace

ProxyEnv ProxyEnv::FromEnvironment() {
  ProxyEnv e;
  e.http_proxy = Env("HTTP_PROXY", "http_proxy");
  e.https_proxy = Env("HTTPS_PROXY", "https_proxy");
  e.no_proxy = Env("NO_PROXY", "no_proxy");
  const char* rm = getenv("REQUEST_METHOD");
  // A web server sets REQUEST_METHOD for a CGI program, so a non-empty value is taken as the sign
  // of running as one.
  e.cgi = rm && *rm;
  return e;
}

Result<std::optional<url::URL>> ProxyFor(const ProxyEnv& env, const url::URL& u) {
  Result<std::optional<url::URL>> r;
  const std::string* proxy = nullptr;
  if (u.scheme == "https") proxy = &env.https_proxy;
  else if (u.scheme == "http") proxy = &env.http_proxy;
  // Schemes other than http and https go direct.
  if (!proxy) return r;
  r = ParseProxy(*proxy);
  if (!r.ok() || !r.value) return r;
  // CGI passes request headers on as HTTP_ variables, so a "Proxy" header sent by a client would
  // arrive as HTTP_PROXY. The check comes after the empty case, so a CGI program without a proxy
  // setting gets no error; https is not affected.
  if (u.scheme == "http" && env.cgi) {
    r.value.reset();
    r.err = HTTPError{std::nullopt, "refusing to use HTTP_PROXY value in CGI environment; see golang.org/s/cgihttpproxy"};
    return r;
  }
  std::string port = u.Port();
  // no_proxy entries may name a port, so the scheme's default is filled in before matching.
  if (port.empty()) port = u.scheme == "https" ? "443" : "80";
  std::string host = u.Hostname();
  // Hostname() has no brackets; an IPv6 host gets them back so that its own colons are not taken
  // for the port's.
  std::string addr = host.find(':') != std::string::npos ? "[" + host + "]:" + port : host + ":" + port;
  if (!UseProxy(env.no_proxy, addr)) r.value.reset();
  return r;
}

}  // namespace zerl::gostd::http
