// A script that serves HTTP with net/http and answers through the toolkit's reply helpers,
// called by a script client, in one run; and the POST helper's cookie store.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "interp/interp.h"
#include "stdlib/net/http/http_table.h"
#include "zerl/exports.h"
#include "zerl/zk_http_exports.h"
#include "zk/httpreply.h"
#include "zk/sshd_fixture.h"
#include "stdlib/net/smtp/fake_smtp.h"

namespace zerl {
namespace {

int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

const char* kScript = R"(import (
	"fmt"
	"io"
	"net/http"
	"net/url"
	"strings"
	"time"
	"zk"
)

var served = make(chan error, 1)

func serve(addr string) *http.Server {
	mux := http.NewServeMux()
	mux.HandleFunc("/api", func(w http.ResponseWriter, r *http.Request) {
		r.ParseForm()
		name := zk.GetFormValueWithDefaultValue(r, "name", "nobody")
		fmt.Fprint(w, zk.GenerateJSONPResponse("success", "hello <"+name+">", r, "n", "1", "odd"))
	})
	mux.HandleFunc("/unparsed", func(w http.ResponseWriter, r *http.Request) {
		fmt.Fprint(w, zk.GetFormValueWithDefaultValue(r, "name", "default"), " ",
			zk.GenerateJSONPResponseWithObject("fail", "v", `{"a":1}`, r))
	})
	mux.HandleFunc("/fail", func(w http.ResponseWriter, r *http.Request) {
		r.ParseForm()
		fmt.Fprint(w, zk.GenerateJSONPResponse("fail", "bad", r))
	})
	mux.HandleFunc("/objects", func(w http.ResponseWriter, r *http.Request) {
		r.ParseForm()
		fmt.Fprint(w, zk.GenerateJSONPResponseWith3Object("success", "v", "o1", "o2", "o3", r))
	})
	mux.HandleFunc("/login", func(w http.ResponseWriter, r *http.Request) {
		http.SetCookie(w, &http.Cookie{Name: "session", Value: "s1"})
		fmt.Fprint(w, "in ", r.Header.Get("X-Note"))
	})
	mux.HandleFunc("/whoami", func(w http.ResponseWriter, r *http.Request) {
		c, err := r.Cookie("session")
		if err != nil {
			fmt.Fprint(w, "nobody")
			return
		}
		fmt.Fprint(w, "session ", c.Value)
	})
	srv := &http.Server{Addr: addr, Handler: mux}
	go func() { served <- srv.ListenAndServe() }()
	for i := 0; i < 200; i++ {
		if resp, err := http.Get("http://" + addr + "/whoami"); err == nil {
			resp.Body.Close()
			break
		}
		time.Sleep(10 * time.Millisecond)
	}
	return srv
}

func get(u string) string {
	resp, err := http.Get(u)
	if err != nil {
		return err.Error()
	}
	defer resp.Body.Close()
	b, _ := io.ReadAll(resp.Body)
	return string(b)
}

func run(addr string) string {
	srv := serve(addr)
	defer func() {
		srv.Close()
		<-served
	}()
	base := "http://" + addr
	var b strings.Builder
	p := func(a ...interface{}) { fmt.Fprintln(&b, a...) }
	p(get(base + "/api?name=zed"))
	p(zk.GetSuccessValue(get(base + "/api?name=zed")))
	p(get(base + "/api?callback=cb&returnvalue=7"))
	p(get(base + "/api?callback=" + url.QueryEscape("alert(document.cookie)//")))
	p(get(base + "/api?valueonly=1&name=v"))
	p(get(base + "/fail?valueonly&witherror"))
	p(zk.GetSuccessValue(get(base + "/fail")))
	p(get(base + "/unparsed?name=x&objectonly=1"))
	p(get(base + "/objects?objectonly=1&valueonly=1"))
	p(get(base + "/objects?callback=a.b_c$1"))
	resp, err := http.PostForm(base+"/api?name=query", url.Values{"name": {"posted"}, "returnvalue": {"r"}})
	if err == nil {
		body, _ := io.ReadAll(resp.Body)
		resp.Body.Close()
		p(string(body))
	}

	out, jar, err := zk.PostRequestBytesWithCookieX(base+"/login", []byte("x"), "X-Note:a`b", nil, 5)
	p(string(out), jar != nil, err)
	out, jar2, err := zk.PostRequestBytesWithCookieX(base+"/whoami", nil, "", jar, 5)
	p(string(out), jar2 == jar, err)
	out, _, _ = zk.PostRequestBytesWithCookieX(base+"/whoami", nil, "", nil, 5)
	p(string(out))
	out, jar, err = zk.PostRequestBytesWithCookieX("http://127.0.0.1:1/", nil, "", nil, 5)
	p(out == nil, jar == nil, err != nil)
	return b.String()
}
)";

TEST(ZkHTTP, ScriptServerAnswersThroughReplyHelpers) {
  host::Registry reg;
  register_zk_net_tables(reg);
  auto zk = std::make_shared<host::Table>("zk");
  register_zk_http_parts(*zk);
  zk->func<&zk::GetSuccessValue>("GetSuccessValue");
  reg["zk"] = zk;
  Interpreter in;
  in.use(host::provider(reg));
  auto r = in.eval(std::string(kScript) + "run(\"127.0.0.1:" + std::to_string(FreePort()) + "\")");
  ASSERT_TRUE(r.ok) << r.error << r.panic_text << r.stack;
  EXPECT_EQ(r.value_text, R"({"Status":"success","Value":"hello \u003czed\u003e","n":"1"}
hello <zed>
cb({"ReturnValue":"7","Status":"success","Value":"hello \u003cnobody\u003e","n":"1"});
{"Status":"success","Value":"hello \u003cnobody\u003e","n":"1"}
hello <v>
QZERROR:bad
QZERROR:status not success
default {"Object":"{\"a\":1}","Status":"fail","Value":"v"}
o1
a.b_c$1({"Object":"o1","Object2":"o2","Object3":"o3","Status":"success","Value":"v"});
{"ReturnValue":"r","Status":"success","Value":"hello \u003cposted\u003e","n":"1"}
in a:b true <nil>
session s1 true <nil>
nobody
true true true
)");
}

// The page, file, byte and POST helpers of the zk table against a script server.
TEST(ZkHTTP, DownloadAndPostHelpers) {
  host::Registry reg;
  register_zk_tables(reg);
  Interpreter in;
  in.use(host::provider(reg));
  zk::testing::TempDir dir;
  auto r = in.eval(std::string(R"(import (
	"fmt"
	"net/http"
	"net/url"
	"strings"
	"time"
	"zk"
)
func run(addr, dir string) string {
	mux := http.NewServeMux()
	mux.HandleFunc("/page", func(w http.ResponseWriter, r *http.Request) {
		r.ParseForm()
		fmt.Fprintf(w, "%s q=%s ct=%q key=%q post=%v", r.Method, r.URL.RawQuery, r.Header.Get("Content-Type"),
			r.Header.Values("X-Key"), r.PostForm)
	})
	mux.HandleFunc("/file/", func(w http.ResponseWriter, r *http.Request) { fmt.Fprint(w, "file body") })
	srv := &http.Server{Addr: addr, Handler: mux}
	served := make(chan error, 1)
	go func() { served <- srv.ListenAndServe() }()
	for i := 0; i < 200; i++ {
		if _, err := zk.DownloadBytes(addr + "/file/"); err == nil {
			break
		}
		time.Sleep(10 * time.Millisecond)
	}
	var b strings.Builder
	p := func(a ...interface{}) { fmt.Fprintln(&b, a...) }
	base := "http://" + addr
	p(zk.DownloadPageUTF8(addr+"/page?x=1", nil, "", 5))
	p(zk.DownloadPageUTF8(base+"/page", url.Values{"b": {"2"}, "a": {"1 2"}}, "  ", 5))
	p(zk.DownloadPageUTF8(base+"/page", url.Values{}, "", 0))
	p(zk.DownloadPageUTF8(base+"/page", nil, "x-key:a`b\nX-KEY:c:d\ncontent-type:text/plain\nnocolon", 5))
	p(zk.DownloadPage(base+"/page", "UTF-8", nil, "", 5))
	p(zk.DownloadPageByMap(base+"/page", "", map[string]string{"k": "v"}, "", 5))
	p(zk.DownloadPageUTF8(base+"/missing", nil, "", 5))
	p(zk.DownloadPageUTF8("http://user:secret@127.0.0.1:1/", nil, "", 5))
	body, err := zk.PostRequest(base+"/missing", "{}", 5)
	p(body == "404 page not found\n", err)
	body, err = zk.PostRequestX(base+"/page", "a=1", "Content-Type:application/x-www-form-urlencoded", 5)
	p(body, err)
	bs, err := zk.PostRequestBytesWithMSSHeaderX(base+"/page", []byte("z"), map[string]string{"x-key": "m`n"}, 5)
	p(string(bs), err)
	bs, err = zk.DownloadBytes(addr + "/file/x")
	p(string(bs), err)
	bs, err = zk.DownloadBytes(base + "/missing")
	p(bs == nil, err)
	p(zk.DownloadFile(base+"/file/name.txt", dir, "", false))
	p(zk.DownloadFile(base+"/file/name.txt", dir, "", true))
	p(strings.HasPrefix(zk.DownloadFile(base+"/file/", dir, "", false), "QZERROR:failed to create file: "))
	p(zk.DownloadFile(base+"/missing", dir, "x", false))
	srv.Close()
	<-served
	return b.String()
}
)") + "run(\"127.0.0.1:" + std::to_string(FreePort()) + "\", \"" + dir.path() + "\")");
  ASSERT_TRUE(r.ok) << r.error << r.panic_text << r.stack;
  std::string d = dir.path();
  EXPECT_EQ(r.value_text, "GET q=x=1 ct=\"\" key=[] post=map[]\n"
                          "POST q= ct=\"application/x-www-form-urlencoded\" key=[] post=map[a:[1 2] b:[2]]\n"
                          "POST q= ct=\"application/x-www-form-urlencoded\" key=[] post=map[]\n"
                          "GET q= ct=\"text/plain\" key=[\"a:b\" \"c\"] post=map[]\n"
                          "GET q= ct=\"\" key=[] post=map[]\n"
                          "POST q= ct=\"application/x-www-form-urlencoded\" key=[] post=map[k:[v]]\n"
                          "QZERROR:response status: 404\n"
                          "QZERROR:Get \"http://user:***@127.0.0.1:1/\": dial tcp 127.0.0.1:1: connect: connection refused\n"
                          "true <nil>\n"
                          "POST q= ct=\"application/x-www-form-urlencoded\" key=[] post=map[a:[1]] <nil>\n"
                          "POST q= ct=\"\" key=[\"m`n\"] post=map[] <nil>\n"
                          "file body <nil>\n"
                          "true failed to get URL: status code = 404\n" +
                          d + "/name.txt\n" + d + "/name_1.txt\ntrue\nQZERROR:failed to get URL: status code = 404\n");
  EXPECT_EQ(zk::testing::Sshd::Slurp(d + "/name_1.txt"), "file body");
}

// The toolkit's SMTP authenticators are smtp.Auth values: net/smtp drives them against a peer.
TEST(ZkSMTP, AuthenticatorsDriveSendMail) {
  zerl::testing::FakeSMTP peer;
  host::Registry reg;
  register_zk_tables(reg);
  Interpreter in;
  in.use(host::provider(reg));
  auto r = in.eval(std::string(R"(import (
	"fmt"
	"net/smtp"
	"strings"
	"zk"
)
func run(addr string) string {
	var b strings.Builder
	p := func(a ...interface{}) { fmt.Fprintln(&b, a...) }
	msg := []byte("Subject: t\n\nbody\n")
	p(smtp.SendMail(addr, zk.GetLoginAuth("ann", "pw"), "a@x", []string{"b@y"}, msg))
	p(smtp.SendMail(addr, zk.GetLoginAuth("ann", "bad"), "a@x", []string{"b@y"}, msg))
	p(smtp.SendMail(addr, zk.GetPlainAuth("", "ann", "pw", "127.0.0.1"), "a@x", []string{"b@y"}, msg))
	p(smtp.SendMail(addr, zk.GetPlainAuth("", "ann", "pw", "127.0.0.2"), "a@x", []string{"b@y"}, msg))
	var a smtp.Auth = zk.GetPlainAuth("", "ann", "pw", "mail")
	mech, resp, err := a.Start(&smtp.ServerInfo{Name: "mail", TLS: true})
	p(mech, len(resp), resp[0] == 0, err)
	return b.String()
}
)") + "run(\"" + peer.addr() + "\")");
  ASSERT_TRUE(r.ok) << r.error << r.panic_text << r.stack;
  EXPECT_EQ(r.value_text, "<nil>\n535 5.7.8 Authentication failed\n<nil>\nwrong host name\nPLAIN 7 true <nil>\n");
  EXPECT_EQ(r.value_text.find("pw"), std::string::npos);
}

// NewSSHClient from a script against Debian's OpenSSH server on a loopback port.
TEST(ZkSSH, ScriptRunsCommandsAndMovesFiles) {
  zk::testing::Sshd server;
  if (!server.skip().empty()) GTEST_SKIP() << server.skip();
  std::string old_home = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", server.home().c_str(), 1);
  host::Registry reg;
  register_zk_net_tables(reg);
  auto zk = std::make_shared<host::Table>("zk");
  register_zk_http_parts(*zk);
  reg["zk"] = zk;
  Interpreter in;
  in.use(host::provider(reg));
  std::string dir = server.dir().path();
  server.dir().Put("remote.txt", "remote bytes");
  const std::string script = R"(import (
	"fmt"
	"os"
	"strings"
	"zk"
)
func run(port int, user, password, dir string) string {
	var b strings.Builder
	p := func(a ...interface{}) { fmt.Fprintln(&b, a...) }
	c, err := zk.NewSSHClient("127.0.0.1", port, user, password)
	if err != nil {
		p("error:", strings.Contains(err.Error(), password), err)
		return b.String()
	}
	s, _ := c.NewSession()
	out, err := s.CombinedOutput("echo out; echo err >&2; exit 3")
	p(strings.Contains(string(out), "out\n"), strings.Contains(string(out), "err\n"), err)
	_, err = s.CombinedOutput("true")
	p(err)
	p(c.Download(dir+"/remote.txt", dir+"/local.txt"))
	data, _ := os.ReadFile(dir + "/local.txt")
	p(string(data))
	p(c.Download(dir+"/missing", dir+"/local2.txt") != nil)
	p(c.Upload(dir+"/local.txt", dir+"/up.txt"), c.Close())
	_, err = c.NewSession()
	p(err)
	return b.String()
}
)";
  auto call = [&](const char* password) {
    return script + "run(" + std::to_string(server.port()) + ", \"" + zk::testing::Sshd::kUser + "\", \"" + password +
           "\", \"" + dir + "\")";
  };
  server.KnownHosts("127.0.0.1", "hostkey");
  auto r = in.eval(call(zk::testing::Sshd::kPassword));
  ASSERT_TRUE(r.ok) << r.error << r.panic_text << r.stack;
  EXPECT_EQ(r.value_text, "true true Process exited with status 3\nssh: session already started\n<nil>\nremote bytes\ntrue\n"
                          "<nil> <nil>\nssh: client is not connected\n");
  EXPECT_EQ(zk::testing::Sshd::Slurp(dir + "/up.txt"), "remote bytes");
  // A host key that is not the known one: refused before the password goes out.
  server.KnownHosts("127.0.0.1", "otherkey");
  r = in.eval("run(" + std::to_string(server.port()) + ", \"" + zk::testing::Sshd::kUser + "\", \"" + "Zerl-Test-Pass-1" + "\", \"" + dir + "\")");
  ASSERT_TRUE(r.ok) << r.error << r.panic_text;
  EXPECT_EQ(r.value_text, "error: false ssh: handshake failed: knownhosts: key mismatch\n");
  if (!old_home.empty()) setenv("HOME", old_home.c_str(), 1);
}

}  // namespace
}  // namespace zerl
