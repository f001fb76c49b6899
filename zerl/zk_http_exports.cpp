#include "zerl/zk_http_exports.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "interp/runtime/gc.h"

#include "stdlib/net/http/http_table.h"
#include "zk/httpclient.h"
#include "zk/httpreply.h"
#include "zk/ssh.h"

namespace zerl {

namespace {

using gostd::http::GoJar;
using gostd::http::GoRequest;

// The request's parsed Form; absent (every field absent) until the handler parsed it.
std::optional<zk::Form> form_of(const GoRequest* r) {
  if (!r || !r->Form.m) return std::nullopt;
  return gostd::url::FromGo(r->Form);
}

const zk::Form* ptr(const std::optional<zk::Form>& f) { return f ? &*f : nullptr; }

std::string GetFormValueWithDefaultValue(const GoRequest* r, std::string_view name, std::string_view def) {
  auto f = form_of(r);
  return zk::GetFormValueWithDefaultValue(ptr(f), name, def);
}

std::string GenerateJSONPResponse(std::string_view status, std::string_view value, const GoRequest* r,
                                  go::Variadic<std::string> extras) {
  std::vector<std::string> ex;
  for (int64_t i = 0; i < extras.size(); i++) ex.push_back(extras[i]);
  auto f = form_of(r);
  return zk::GenerateJSONPResponse(status, value, ptr(f), ex);
}

std::string WithObject(std::string status, std::string value, std::string o1, const GoRequest* r) {
  auto f = form_of(r);
  return zk::GenerateJSONPResponseWithObjects(status, value, {o1}, ptr(f));
}
std::string With2Object(std::string status, std::string value, std::string o1, std::string o2, const GoRequest* r) {
  auto f = form_of(r);
  return zk::GenerateJSONPResponseWithObjects(status, value, {o1, o2}, ptr(f));
}
std::string With3Object(std::string status, std::string value, std::string o1, std::string o2, std::string o3,
                        const GoRequest* r) {
  auto f = form_of(r);
  return zk::GenerateJSONPResponseWithObjects(status, value, {o1, o2, o3}, ptr(f));
}

go::Error error_of(const zk::Error& e) { return e ? go::Error::make(e.text) : go::Error(); }

// With an error value the bytes are absent (nil) and so is the store.
std::tuple<go::Slice<uint8_t>, GoJar*, go::Error> PostRequestBytesWithCookieX(std::string_view url,
                                                                              go::Slice<uint8_t> body,
                                                                              std::string_view header_lines, GoJar* jar,
                                                                              go::Int timeout_secs) {
  zk::Bytes b(body.begin(), body.end());
  zk::CookieStore store = jar ? gostd::http::JarOf(jar->h) : nullptr;
  auto [out, used, err] = zk::PostRequestBytesWithCookieX(url, b, header_lines, store, timeout_secs);
  if (err || !out) return {go::Slice<uint8_t>(), nullptr, error_of(err)};
  auto s = go::Slice<uint8_t>::make(int64_t(out->size()));
  if (!out->empty()) std::memcpy(s.data(), out->data(), out->size());
  if (!jar || !store) jar = gostd::http::NewGoJar(used);
  return {s, jar, go::Error()};
}

// ---- SSH: the client handle by number ----

struct GoSSHClient {
  long h;
  go::String user, addr;
};

std::mutex g_ssh_mu;
std::unordered_map<long, std::shared_ptr<zk::SSHClient>> g_ssh;
long g_ssh_next = 0;

std::shared_ptr<zk::SSHClient> ssh_of(long h) {
  std::lock_guard l(g_ssh_mu);
  auto it = g_ssh.find(h);
  return it == g_ssh.end() ? nullptr : it->second;
}

// The handle comes back in every case; after a failure it holds no connection.
std::tuple<GoSSHClient*, go::Error> NewSSHClient(std::string_view host, go::Int port, std::string_view user,
                                                 std::string_view password) {
  auto [client, err] = zk::NewSSHClient(host, port, user, password);
  auto* g = static_cast<GoSSHClient*>(rt::gc_alloc(sizeof(GoSSHClient), true));
  g->user = go::String::make(user);
  g->addr = go::String::make(std::string(host) + ":" + std::to_string(client ? client->port() : port));
  g->h = 0;
  if (client && client->connected()) {
    std::lock_guard l(g_ssh_mu);
    g->h = ++g_ssh_next;
    g_ssh[g->h] = client;
  }
  return {g, error_of(err)};
}

std::tuple<std::string, std::string> SSHRun(long h, std::string_view cmd) {
  auto c = ssh_of(h);
  if (!c) return {"", "ssh: client is not connected"};
  auto [out, err] = c->CombinedOutput(cmd);
  return {out, err ? err.text : ""};
}
std::string SSHDownload(long h, std::string_view remote, std::string_view local) {
  auto c = ssh_of(h);
  return c ? c->Download(remote, local).text : "ssh: client is not connected";
}
std::string SSHUpload(long h, std::string_view local, std::string_view remote) {
  auto c = ssh_of(h);
  return c ? c->Upload(local, remote).text : "ssh: client is not connected";
}
std::string SSHClose(long h) {
  std::shared_ptr<zk::SSHClient> c;
  {
    std::lock_guard l(g_ssh_mu);
    auto it = g_ssh.find(h);
    if (it == g_ssh.end()) return "ssh: client is not connected";
    c = std::move(it->second);
    g_ssh.erase(it);
  }
  return c->Close().text;
}

std::shared_ptr<host::Table> make_ssh_table() {
  auto t = std::make_shared<host::Table>("ssh");
  t->import("errors");
  t->type<GoSSHClient>("Client").field("h", &GoSSHClient::h).field("user", &GoSSHClient::user).field("addr", &GoSSHClient::addr);
  t->func<&SSHRun>("zerlRun").func<&SSHDownload>("zerlDownload").func<&SSHUpload>("zerlUpload").func<&SSHClose>("zerlClose");
  t->source(R"(
func errOf(s string) error {
	if s == "" {
		return nil
	}
	return errors.New(s)
}

func (c *Client) User() string { return c.user }

func (c *Client) NewSession() (*Session, error) {
	if c.h == 0 {
		return nil, errors.New("ssh: client is not connected")
	}
	return &Session{c: c}, nil
}

// Upload copies the local file to the remote path over SFTP.
func (c *Client) Upload(local, remote string) error { return errOf(zerlUpload(c.h, local, remote)) }

// Download copies the remote file to the local path over SFTP.
func (c *Client) Download(remote, local string) error { return errOf(zerlDownload(c.h, remote, local)) }

func (c *Client) Close() error {
	h := c.h
	c.h = 0
	return errOf(zerlClose(h))
}

type Session struct {
	c       *Client
	started bool
}

// CombinedOutput runs cmd and gives its standard output and error output together.
func (s *Session) CombinedOutput(cmd string) ([]byte, error) {
	if s.started {
		return nil, errors.New("ssh: session already started")
	}
	s.started = true
	out, err := zerlRun(s.c.h, cmd)
	return []byte(out), errOf(err)
}

func (s *Session) Close() error { return nil }
)");
  return t;
}

}  // namespace

void register_zk_net_tables(host::Registry& r) {
  gostd::http::RegisterNetTables(r);
  r["golang.org/x/crypto/ssh"] = make_ssh_table();
}

void register_zk_http_parts(host::Table& t) {
  t.extern_type<GoRequest>("http.Request", "net/http").extern_type<GoJar>("cookiejar.Jar", "net/http/cookiejar");
  t.extern_type<GoSSHClient>("ssh.Client", "golang.org/x/crypto/ssh");
  t.func<&NewSSHClient>("NewSSHClient");
  t.func<&GetFormValueWithDefaultValue>("GetFormValueWithDefaultValue")
      .func<&GenerateJSONPResponse>("GenerateJSONPResponse")
      .func<&WithObject>("GenerateJSONPResponseWithObject")
      .func<&With2Object>("GenerateJSONPResponseWith2Object")
      .func<&With3Object>("GenerateJSONPResponseWith3Object")
      .func<&PostRequestBytesWithCookieX>("PostRequestBytesWithCookieX");
}

}  // namespace zerl
