/*
 * Exposes the SMTP client to scripts as the package net/smtp. C++ clients live in g_clients under
 * numeric handles, guarded by g_mu; the zerl functions look a handle up, call the client and turn
 * its optional error into a string, with "" for success. The Go source in Table wraps these in the
 * usual Client type and turns the strings back into errors. Authentication crosses over the other
 * way: Client::Auth calls an Adapter, which calls the script's Start and Next.
 */
#include "stdlib/net/smtp/smtp_table.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "interp/runtime/gc.h"
#include "stdlib/net/smtp/smtp.h"

namespace zerl::gostd::smtp {

namespace {

// smtp.Auth as the core calls it: the script's Start and Next.
struct GoAuth : go::Iface {
  std::tuple<std::string, go::Slice<uint8_t>, go::Error> Start(GoServerInfo* s) const {
    return call<std::tuple<std::string, go::Slice<uint8_t>, go::Error>>("Start", s);
  }
  std::tuple<go::Slice<uint8_t>, go::Error> Next(go::Slice<uint8_t> from, bool more) const {
    return call<std::tuple<go::Slice<uint8_t>, go::Error>>("Next", from, more);
  }
};

go::Slice<uint8_t> bytes(std::string_view s) {
  auto b = go::Slice<uint8_t>::make(int64_t(s.size()));
  // Skipped for empty input, where the pointers may be null.
  if (!s.empty()) std::memcpy(b.data(), s.data(), s.size());
  return b;
}

// A nil slice means no response, while an empty slice that is not nil is a response of zero bytes.
// Client::Auth depends on the difference: the first ends the exchange, the second sends an empty
// line.
std::optional<std::string> text(go::Slice<uint8_t> b) {
  if (b.is_nil()) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(b.data()), size_t(b.size()));
}

// Lets the core drive a script's authenticator as if it were a C++ one, converting arguments and
// results on each call.
class Adapter : public Auth {
 public:
  explicit Adapter(GoAuth a) : a_(a) {}
  StartResult Start(const ServerInfo& server) override {
    // Built on the collected heap, not the stack, because the script receives the pointer and may
    // keep it after Start returns.
    auto* s = static_cast<GoServerInfo*>(rt::gc_alloc(sizeof(GoServerInfo), true));
    s->Name = go::String::make(server.name);
    s->TLS = server.tls;
    s->Auth = go::Slice<go::String>::make(int64_t(server.auth.size()));
    for (size_t i = 0; i < server.auth.size(); i++) s->Auth[int64_t(i)] = go::String::make(server.auth[i]);
    auto [mech, resp, err] = a_.Start(s);
    StartResult r{mech, text(resp), std::nullopt};
    if (err) r.err = err.text();
    return r;
  }
  NextResult Next(std::string_view from, bool more) override {
    // The script gets its own copy of the challenge, since the view points into a string local to
    // Client::Auth.
    auto [resp, err] = a_.Next(bytes(from), more);
    NextResult r{text(resp), std::nullopt};
    if (err) r.err = err.text();
    return r;
  }

 private:
  GoAuth a_;
};

std::mutex g_mu;
std::unordered_map<long, std::shared_ptr<Client>> g_clients;
// Incremented before use, so the first handle is 1; 0 marks a failed Dial, and numbers are not
// reused after Close.
long g_next = 0;

// Returns a shared pointer, so the client outlives the lookup even if another thread erases the
// entry. The lock is released before the caller does any network work, and one slow server does
// not hold up other clients.
std::shared_ptr<Client> client(long h) {
  std::lock_guard l(g_mu);
  auto it = g_clients.find(h);
  return it == g_clients.end() ? nullptr : it->second;
}

std::string err_of(const std::optional<std::string>& e) { return e.value_or(""); }
std::string closed() { return "smtp: client closed"; }

std::tuple<long, std::string> Dial(std::string_view addr) {
  // Connecting and reading the greeting may take long, so the lock is taken only afterwards, to
  // store the result.
  auto [c, err] = Client::Dial(addr);
  if (err) return {0, *err};
  std::lock_guard l(g_mu);
  g_clients[++g_next] = std::shared_ptr<Client>(std::move(c));
  return {g_next, ""};
}

std::string Hello(long h, std::string_view name) {
  auto c = client(h);
  return c ? err_of(c->Hello(name)) : closed();
}
std::tuple<bool, std::string> Extension(long h, std::string_view ext) {
  auto c = client(h);
  if (!c) return {false, ""};
  auto [ok, param] = c->Extension(ext);
  return {ok, param};
}
std::string AuthWith(long h, GoAuth a) {
  auto c = client(h);
  if (!c) return closed();
  // May live on the stack, because Client::Auth finishes the whole exchange before it returns.
  Adapter ad(a);
  return err_of(c->Auth(ad));
}
std::string Mail(long h, std::string_view from) {
  auto c = client(h);
  return c ? err_of(c->Mail(from)) : closed();
}
std::string Rcpt(long h, std::string_view to) {
  auto c = client(h);
  return c ? err_of(c->Rcpt(to)) : closed();
}
std::string Data(long h, std::string_view msg) {
  auto c = client(h);
  return c ? err_of(c->Data(msg)) : closed();
}
// Closes the socket but leaves the entry in g_clients; only Close removes it, so scripts need to
// call both, as SendMail does through its defer.
std::string Quit(long h) {
  auto c = client(h);
  return c ? err_of(c->Quit()) : closed();
}
// The entry is moved out under the lock and closed outside it. An unknown or already closed handle
// is ignored, so calling it twice does no harm.
void Close(long h) {
  std::shared_ptr<Client> c;
  {
    std::lock_guard l(g_mu);
    auto it = g_clients.find(h);
    if (it == g_clients.end()) return;
    c = std::move(it->second);
    g_clients.erase(it);
  }
  c->Close();
}

// CRAM-MD5's answer to a challenge.
std::string CramMD5(std::string username, std::string secret, std::string_view challenge) {
  // Calls Next without Start, which works because CRAM-MD5's Start keeps no state. This way the
  // script's cramMD5Auth shares the core's HMAC code.
  auto a = CRAMMD5Auth(std::move(username), std::move(secret));
  auto r = a->Next(challenge, true);
  return r.response.value_or("");
}

}  // namespace

std::shared_ptr<host::Table> Table() {
  auto t = std::make_shared<host::Table>("smtp");
  t->import("errors").import("io").import("strings");
  t->type<GoServerInfo>("ServerInfo")
      .field("Name", &GoServerInfo::Name)
      .field("TLS", &GoServerInfo::TLS)
      .field("Auth", &GoServerInfo::Auth);
  t->interface<GoAuth>("Auth").method<&GoAuth::Start>("Start").method<&GoAuth::Next>("Next");
  // These names are the bridge to the Go source below, which calls them by exactly these strings;
  // renaming one means changing both places.
  t->func<&Dial>("zerlDial")
      .func<&Hello>("zerlHello")
      .func<&Extension>("zerlExtension")
      .func<&AuthWith>("zerlAuth")
      .func<&Mail>("zerlMail")
      .func<&Rcpt>("zerlRcpt")
      .func<&Data>("zerlData")
      .func<&Quit>("zerlQuit")
      .func<&Close>("zerlClose")
      .func<&CramMD5>("zerlCramMD5");
  // Hello, Mail and Rcpt refuse text with CR or LF before it reaches the core, since either would
  // end the command early. SendMail checks every address before it dials, so a bad one costs no
  // connection. Data only returns a writer that collects bytes; the DATA command and the message
  // go out when it is closed, and that is where a refusal by the server appears. The script's
  // didHello mirrors the core's flag, so a late Hello is refused without a call.
  t->source(R"(
func errOf(s string) error {
	if s == "" {
		return nil
	}
	return errors.New(s)
}

type Client struct {
	h         int64
	didHello  bool
	localName string
}

func Dial(addr string) (*Client, error) {
	h, err := zerlDial(addr)
	if err != "" {
		return nil, errors.New(err)
	}
	return &Client{h: h, localName: "localhost"}, nil
}

func validateLine(line string) error {
	if strings.ContainsAny(line, "\n\r") {
		return errors.New("smtp: A line must not contain CR or LF")
	}
	return nil
}

func (c *Client) Hello(localName string) error {
	if err := validateLine(localName); err != nil {
		return err
	}
	if c.didHello {
		return errors.New("smtp: Hello called after other methods")
	}
	c.didHello = true
	return errOf(zerlHello(c.h, localName))
}

func (c *Client) Extension(ext string) (bool, string) { return zerlExtension(c.h, ext) }
func (c *Client) Auth(a Auth) error                  { c.didHello = true; return errOf(zerlAuth(c.h, a)) }

func (c *Client) Mail(from string) error {
	if err := validateLine(from); err != nil {
		return err
	}
	c.didHello = true
	return errOf(zerlMail(c.h, from))
}

func (c *Client) Rcpt(to string) error {
	if err := validateLine(to); err != nil {
		return err
	}
	return errOf(zerlRcpt(c.h, to))
}

type dataWriter struct {
	c      *Client
	buf    []byte
	closed bool
}

func (d *dataWriter) Write(p []byte) (int, error) {
	if d.closed {
		return 0, errors.New("smtp: write after close")
	}
	d.buf = append(d.buf, p...)
	return len(p), nil
}

func (d *dataWriter) Close() error {
	if d.closed {
		return nil
	}
	d.closed = true
	return errOf(zerlData(d.c.h, string(d.buf)))
}

// Data gives a writer for the message; it is sent when the writer is closed.
func (c *Client) Data() (io.WriteCloser, error) { return &dataWriter{c: c}, nil }

func (c *Client) Quit() error  { return errOf(zerlQuit(c.h)) }
func (c *Client) Close() error { zerlClose(c.h); return nil }

func SendMail(addr string, a Auth, from string, to []string, msg []byte) error {
	if err := validateLine(from); err != nil {
		return err
	}
	for _, recp := range to {
		if err := validateLine(recp); err != nil {
			return err
		}
	}
	c, err := Dial(addr)
	if err != nil {
		return err
	}
	defer c.Close()
	if err = c.Hello("localhost"); err != nil {
		return err
	}
	if a != nil {
		if ok, _ := c.Extension("AUTH"); !ok {
			return errors.New("smtp: server doesn't support AUTH")
		}
		if err = c.Auth(a); err != nil {
			return err
		}
	}
	if err = c.Mail(from); err != nil {
		return err
	}
	for _, addr := range to {
		if err = c.Rcpt(addr); err != nil {
			return err
		}
	}
	w, err := c.Data()
	if err != nil {
		return err
	}
	if _, err = w.Write(msg); err != nil {
		return err
	}
	if err = w.Close(); err != nil {
		return err
	}
	return c.Quit()
}

type plainAuth struct {
	identity, username, password string
	host                         string
}

func PlainAuth(identity, username, password, host string) Auth {
	return &plainAuth{identity, username, password, host}
}

func isLocalhost(name string) bool {
	return name == "localhost" || name == "127.0.0.1" || name == "::1"
}

func (a *plainAuth) Start(server *ServerInfo) (string, []byte, error) {
	if !server.TLS && !isLocalhost(server.Name) {
		return "", nil, errors.New("unencrypted connection")
	}
	if server.Name != a.host {
		return "", nil, errors.New("wrong host name")
	}
	resp := []byte(a.identity + "\x00" + a.username + "\x00" + a.password)
	return "PLAIN", resp, nil
}

func (a *plainAuth) Next(fromServer []byte, more bool) ([]byte, error) {
	if more {
		return nil, errors.New("unexpected server challenge")
	}
	return nil, nil
}

type cramMD5Auth struct {
	username, secret string
}

func CRAMMD5Auth(username, secret string) Auth { return &cramMD5Auth{username, secret} }

func (a *cramMD5Auth) Start(server *ServerInfo) (string, []byte, error) { return "CRAM-MD5", nil, nil }

func (a *cramMD5Auth) Next(fromServer []byte, more bool) ([]byte, error) {
	if more {
		return []byte(zerlCramMD5(a.username, a.secret, string(fromServer))), nil
	}
	return nil, nil
}
)");
  return t;
}

}  // namespace zerl::gostd::smtp
