// The client core against a loopback server started by each test.
#include "stdlib/net/http/client.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <filesystem>
#include <thread>

#include "stdlib/net/http/testserver.h"

namespace zerl::gostd::http {
namespace {

using zerl::testing::Reply;
using zerl::testing::ServerRequest;
using zerl::testing::TestServer;
using namespace std::chrono_literals;

std::string Gzip(const std::string& s) {
  z_stream zs{};
  deflateInit2(&zs, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(s.size() + 128, '\0');
  zs.next_in = (Bytef*)s.data();
  zs.avail_in = uInt(s.size());
  zs.next_out = (Bytef*)out.data();
  zs.avail_out = uInt(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::string ReadBody(Response& r) {
  auto all = r.body->ReadAll();
  EXPECT_TRUE(all.ok()) << all.err->Error();
  return all.value;
}

// Echoes what arrived; /redirect/<code>/<n> redirects n times with that status.
Reply Echo(const ServerRequest& q) {
  Reply r;
  if (q.target.rfind("/redirect/", 0) == 0) {
    int code = std::atoi(q.target.c_str() + 10);
    int n = std::atoi(q.target.c_str() + 14);
    r.status = code;
    r.reason = "Moved";
    r.headers.push_back({"Location", n > 1 ? "/redirect/" + std::to_string(code) + "/" + std::to_string(n - 1) : "/end"});
    return r;
  }
  r.headers.push_back({"X-Seen-Method", q.method});
  r.body = q.method + " " + q.target + " body=" + q.body;
  return r;
}

TEST(HTTPClient, GetSendsGoDefaultsAndReadsStatusHeadersBody) {
  TestServer srv([](const ServerRequest&) {
    Reply r;
    r.status = 404;
    r.reason = "Not Found";
    r.headers = {{"X-A", "1"}, {"x-a", "2"}, {"Content-Type", "text/plain"}};
    r.body = "missing";
    return r;
  });
  auto res = DefaultClient().Get(srv.url("/p?q=1"));
  ASSERT_TRUE(res.ok()) << res.err->Error();
  Response& r = *res.value;
  EXPECT_EQ(r.status, "404 Not Found");
  EXPECT_EQ(r.status_code, 404);
  EXPECT_EQ(r.proto, "HTTP/1.1");
  EXPECT_EQ(r.content_length, 7);
  ASSERT_NE(r.header.Values("X-A"), nullptr);
  EXPECT_EQ(*r.header.Values("X-A"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(ReadBody(r), "missing");
  auto q = srv.requests().at(0);
  EXPECT_EQ(q.method, "GET");
  EXPECT_EQ(q.target, "/p?q=1");
  EXPECT_EQ(q.header("user-agent"), "Go-http-client/1.1");
  EXPECT_EQ(q.header("accept-encoding"), "gzip");
  EXPECT_EQ(q.header("accept"), "");  // none of curl's own defaults
  EXPECT_EQ(q.header("host"), "127.0.0.1:" + std::to_string(srv.port()));
}

TEST(HTTPClient, PostBodyHeadersAndNoImplicitContentType) {
  TestServer srv(Echo);
  auto req = NewRequest("POST", srv.url("/post"), std::string(3000, 'x'));
  ASSERT_TRUE(req.ok());
  req.value.header.Add("x-token", "a");
  req.value.header.Add("X-Token", "b");
  auto res = DefaultClient().Do(std::move(req.value));
  ASSERT_TRUE(res.ok()) << res.err->Error();
  EXPECT_EQ(ReadBody(*res.value), "POST /post body=" + std::string(3000, 'x'));
  auto q = srv.requests().at(0);
  EXPECT_EQ(q.header("x-token"), "a, b");
  EXPECT_EQ(q.header("content-type"), "");
  EXPECT_EQ(q.header("expect"), "");
  EXPECT_EQ(q.header("content-length"), "3000");

  auto form = DefaultClient().PostForm(srv.url("/f"), {{"b", {"2"}}, {"a", {"x y", "&"}}});
  ASSERT_TRUE(form.ok());
  EXPECT_EQ(ReadBody(*form.value), "POST /f body=a=x+y&a=%26&b=2");
  EXPECT_EQ(srv.requests().at(1).header("content-type"), "application/x-www-form-urlencoded");
}

TEST(HTTPClient, RedirectRules) {
  TestServer srv(Echo);
  struct Case {
    int code;
    const char* method;
    const char* want;  // what /end saw
  } cases[] = {
      {301, "POST", "GET /end body="},
      {302, "POST", "GET /end body="},
      {303, "PUT", "GET /end body="},
      {302, "HEAD", ""},
      {307, "POST", "POST /end body=payload"},
      {308, "PUT", "PUT /end body=payload"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.method);
    auto req = NewRequest(c.method, srv.url("/redirect/" + std::to_string(c.code) + "/1"), std::string("payload"));
    ASSERT_TRUE(req.ok());
    auto res = DefaultClient().Do(std::move(req.value));
    ASSERT_TRUE(res.ok()) << res.err->Error();
    EXPECT_EQ(res.value->status_code, 200);
    EXPECT_EQ(res.value->request.url.path, "/end");
    EXPECT_EQ(ReadBody(*res.value), c.want);
    EXPECT_EQ(srv.requests().back().header("referer"), srv.url("/redirect/" + std::to_string(c.code) + "/1"));
  }
  // Ten requests at most: nine redirects are followed, the tenth stops the chain with its
  // Location in the error.
  auto nine = DefaultClient().Get(srv.url("/redirect/302/9"));
  ASSERT_TRUE(nine.ok());
  EXPECT_EQ(nine.value->request.url.path, "/end");
  auto ten = DefaultClient().Get(srv.url("/redirect/302/10"));
  ASSERT_FALSE(ten.ok());
  EXPECT_EQ(ten.err->Error(), "Get \"/end\": stopped after 10 redirects");
}

TEST(HTTPClient, OnlyHTTPAndHTTPS) {
  TestServer srv([](const ServerRequest& q) {
    Reply r;
    r.status = 302;
    r.headers = {{"Location", q.target == "/ftp" ? "ftp://127.0.0.1/x" : "file:///etc/passwd"}};
    return r;
  });
  auto file = DefaultClient().Get(srv.url("/file"));
  ASSERT_FALSE(file.ok());
  EXPECT_EQ(file.err->Error(), "Get \"file:///etc/passwd\": unsupported protocol scheme \"file\"");
  auto ftp = DefaultClient().Get(srv.url("/ftp"));
  ASSERT_FALSE(ftp.ok());
  EXPECT_EQ(ftp.err->Error(), "Get \"ftp://127.0.0.1/x\": unsupported protocol scheme \"ftp\"");
  auto direct = DefaultClient().Get("gopher://127.0.0.1/");
  ASSERT_FALSE(direct.ok());
  EXPECT_EQ(direct.err->Error(), "Get \"gopher://127.0.0.1/\": unsupported protocol scheme \"gopher\"");
  EXPECT_EQ(srv.requests().size(), 2u);
}

TEST(HTTPClient, CookiesThroughRedirectsAndLaterRequests) {
  TestServer srv([](const ServerRequest& q) {
    Reply r;
    if (q.target == "/login") {
      r.status = 302;
      r.headers = {{"Set-Cookie", "session=abc; Path=/"}, {"Set-Cookie", "gone=1; Max-Age=0"}, {"Location", "/home"}};
      return r;
    }
    r.body = "cookie=" + q.header("cookie");
    return r;
  });
  Client c;
  c.jar = std::make_shared<CookieJar>();
  auto res = c.Get(srv.url("/login"));
  ASSERT_TRUE(res.ok());
  EXPECT_EQ(ReadBody(*res.value), "cookie=session=abc");
  auto again = c.Get(srv.url("/other"));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(ReadBody(*again.value), "cookie=session=abc");
  // Without a jar nothing is kept.
  auto plain = DefaultClient().Get(srv.url("/other"));
  EXPECT_EQ(ReadBody(*plain.value), "cookie=");
}

TEST(HTTPClient, TransparentGzipOnlyWhenTheTransportAskedForIt) {
  std::string text(100000, 'z');
  TestServer srv([&](const ServerRequest& q) {
    Reply r;
    r.headers = {{"Content-Encoding", "gzip"}};
    r.body = q.target == "/bad" ? std::string("not gzip at all") : Gzip(text);
    return r;
  });
  auto res = DefaultClient().Get(srv.url("/"));
  ASSERT_TRUE(res.ok());
  EXPECT_TRUE(res.value->uncompressed);
  EXPECT_EQ(res.value->content_length, -1);
  EXPECT_FALSE(res.value->header.Has("Content-Encoding"));
  EXPECT_EQ(ReadBody(*res.value), text);

  auto req = NewRequest("GET", srv.url("/"), std::nullopt);
  req.value.header.Set("Accept-Encoding", "gzip");
  auto raw = DefaultClient().Do(std::move(req.value));
  ASSERT_TRUE(raw.ok());
  EXPECT_FALSE(raw.value->uncompressed);
  EXPECT_EQ(raw.value->header.Get("Content-Encoding"), "gzip");
  EXPECT_EQ(ReadBody(*raw.value), Gzip(text));

  auto bad = DefaultClient().Get(srv.url("/bad"));
  ASSERT_TRUE(bad.ok());
  auto body = bad.value->body->ReadAll();
  ASSERT_FALSE(body.ok());
  EXPECT_EQ(body.err->Error(), "gzip: invalid header");
}

TEST(HTTPClient, SilentPeerIsBounded) {
  TestServer srv([](const ServerRequest& q) {
    Reply r;
    r.silent = q.target == "/silent";
    r.stall_after_head = q.target == "/stall";
    r.body = "part";
    r.declared_length = q.target == "/stall" ? 100 : 0;
    return r;
  });
  Client timed;
  timed.timeout = 300ms;
  auto t0 = std::chrono::steady_clock::now();
  auto res = timed.Get(srv.url("/silent"));
  ASSERT_FALSE(res.ok());
  EXPECT_TRUE(res.err->timeout);
  EXPECT_EQ(res.err->Error(), "Get \"" + srv.url("/silent") +
                                  "\": context deadline exceeded (Client.Timeout exceeded while awaiting headers)");
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 3s);

  // The time-out covers the body too.
  auto stall = timed.Get(srv.url("/stall"));
  ASSERT_TRUE(stall.ok());
  auto body = stall.value->body->ReadAll();
  ASSERT_FALSE(body.ok());
  EXPECT_EQ(body.value, "part");
  EXPECT_EQ(body.err->Error(), "context deadline exceeded (Client.Timeout or context cancellation while reading body)");

  // With no time-out at all, the transport's idle bound still ends the wait.
  Client untimed;
  untimed.transport = std::make_shared<Transport>();
  untimed.transport->idle_timeout = 300ms;
  auto idle = untimed.Get(srv.url("/silent"));
  ASSERT_FALSE(idle.ok());
  EXPECT_EQ(idle.err->Error(), "Get \"" + srv.url("/silent") + "\": net/http: timeout awaiting response headers");
}

TEST(HTTPClient, ConnectionErrorsAndShortBodies) {
  TestServer srv([](const ServerRequest&) {
    Reply r;
    r.body = "0123456789";
    r.declared_length = 100;  // then the connection closes
    return r;
  });
  auto res = DefaultClient().Get(srv.url("/"));
  ASSERT_TRUE(res.ok());
  auto body = res.value->body->ReadAll();
  ASSERT_FALSE(body.ok());
  EXPECT_EQ(body.value, "0123456789");
  EXPECT_EQ(body.err->Error(), "unexpected EOF");

  // A port nobody listens on (the server's, once it is gone).
  int port;
  {
    TestServer gone([](const ServerRequest&) { return Reply{}; });
    port = gone.port();
  }
  std::string u = "http://user:secret@127.0.0.1:" + std::to_string(port) + "/x";
  auto refused = DefaultClient().Get(u);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.err->Error(), "Get \"http://user:***@127.0.0.1:" + std::to_string(port) +
                                      "/x\": dial tcp 127.0.0.1:" + std::to_string(port) + ": connect: connection refused");
  auto bad = DefaultClient().Get("http://user:secret@127.0.0.1:bad/");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.err->Error(), "parse \"http://user:***@127.0.0.1:bad/\": invalid port \":bad\" after host");
}

TEST(HTTPClient, CredentialsNeverInErrors) {
  TestServer srv([](const ServerRequest& q) {
    Reply r;
    r.body = q.header("authorization");
    return r;
  });
  auto req = NewRequest("GET", srv.url("/"), std::nullopt);
  req.value.header.Set("Authorization", "Bearer sekret\r\nX: y");
  auto res = DefaultClient().Do(std::move(req.value));
  ASSERT_FALSE(res.ok());
  EXPECT_EQ(res.err->Error(), "Get \"" + srv.url("/") + "\": net/http: invalid header field value for \"Authorization\"");
  auto named = NewRequest("GET", srv.url("/"), std::nullopt);
  named.value.header.map()["Bad Name"] = {"v"};
  res = DefaultClient().Do(std::move(named.value));
  ASSERT_FALSE(res.ok());
  EXPECT_EQ(res.err->Error(), "Get \"" + srv.url("/") + "\": net/http: invalid header field name \"Bad Name\"");
  // User information in the URL becomes Basic authentication.
  std::string u = "http://ann:pw@127.0.0.1:" + std::to_string(srv.port()) + "/";
  auto basic = DefaultClient().Get(u);
  ASSERT_TRUE(basic.ok());
  EXPECT_EQ(ReadBody(*basic.value), "Basic YW5uOnB3");
}

TEST(HTTPClient, HugeBodyStreamsWithBoundedBuffering) {
  const std::string chunk(1 << 20, 'h');
  TestServer srv([&](const ServerRequest&) {
    Reply r;
    r.body = chunk;
    r.repeat = 256;  // 256 MiB
    return r;
  });
  auto res = DefaultClient().Get(srv.url("/"));
  ASSERT_TRUE(res.ok());
  EXPECT_EQ(res.value->content_length, int64_t(256) << 20);
  char b[1];
  ASSERT_EQ(res.value->body->Read(b, 1).n, 1u);
  std::this_thread::sleep_for(300ms);
  // The reader holds back the peer instead of buffering the whole body.
  EXPECT_LT(srv.bytes_sent(), size_t(64) << 20);
  size_t total = 1;
  std::vector<char> buf(1 << 16);
  for (;;) {
    auto r = res.value->body->Read(buf.data(), buf.size());
    total += r.n;
    if (r.eof || r.err) {
      EXPECT_FALSE(r.err);
      break;
    }
  }
  EXPECT_EQ(total, size_t(256) << 20);
}

class TLS : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new std::string(std::filesystem::temp_directory_path() / ("zerl_tls_" + std::to_string(getpid())));
    std::filesystem::create_directories(*dir_);
    ok_ = zerl::testing::MakeCertificates(*dir_);
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*dir_);
    delete dir_;
  }
  void SetUp() override {
    if (!ok_) GTEST_SKIP() << "openssl could not make the test certificates";
  }
  static std::string* dir_;
  static bool ok_;
};
std::string* TLS::dir_;
bool TLS::ok_;

TEST_F(TLS, TrustedThroughTheTestCAOnly) {
  TestServer srv([](const ServerRequest& q) {
    Reply r;
    r.body = "secure " + q.target;
    return r;
  }, *dir_ + "/server.pem", *dir_ + "/server.key");
  Client c;
  c.transport = std::make_shared<Transport>();
  c.transport->ca_file = *dir_ + "/ca.pem";
  auto res = c.Get(srv.url("/x"));
  ASSERT_TRUE(res.ok()) << res.err->Error();
  EXPECT_EQ(ReadBody(*res.value), "secure /x");

  Client untrusted;
  untrusted.transport = std::make_shared<Transport>();
  unsetenv("SSL_CERT_FILE");  // the system's roots
  auto bad = untrusted.Get(srv.url("/x"));
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.err->Error(), "Get \"" + srv.url("/x") + "\": x509: certificate signed by unknown authority");

  // SSL_CERT_FILE names the roots, as Go reads it.
  setenv("SSL_CERT_FILE", (*dir_ + "/ca.pem").c_str(), 1);
  Client env;
  env.transport = std::make_shared<Transport>();
  auto viaenv = env.Get(srv.url("/env"));
  unsetenv("SSL_CERT_FILE");
  ASSERT_TRUE(viaenv.ok()) << viaenv.err->Error();
  EXPECT_EQ(ReadBody(*viaenv.value), "secure /env");
}

TEST(HTTPClient, ProxyFromEnvironmentRules) {
  struct Case {
    const char *http, *https, *no, *url, *want;
    bool cgi = false;
  } cases[] = {
      {"proxy:3128", "", "", "http://example.com/", "http://proxy:3128"},
      {"http://p:1", "https://sp:2", "", "https://example.com/", "https://sp:2"},
      {"http://p:1", "", "", "https://example.com/", ""},
      {"http://p:1", "", "", "http://localhost:8080/", ""},
      {"http://p:1", "", "", "http://127.0.0.9/", ""},
      {"http://p:1", "", "example.com", "http://example.com/", ""},
      {"http://p:1", "", "example.com", "http://www.example.com/", ""},
      {"http://p:1", "", ".example.com", "http://example.com/", "http://p:1"},
      {"http://p:1", "", "*.example.com", "http://a.example.com/", ""},
      {"http://p:1", "", "example.com:81", "http://example.com/", "http://p:1"},
      {"http://p:1", "", "10.0.0.0/8", "http://10.1.2.3/", ""},
      {"http://p:1", "", "10.0.0.0/8", "http://11.1.2.3/", "http://p:1"},
      {"http://p:1", "", "*", "http://anything/", ""},
      {"http://p:1", "", "", "http://example.com/", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " no=" + c.no);
    ProxyEnv env{c.http, c.https, c.no, c.cgi};
    auto r = ProxyFor(env, url::Parse(c.url).value);
    if (c.cgi) {
      ASSERT_FALSE(r.ok());
      continue;
    }
    ASSERT_TRUE(r.ok()) << r.err->Error();
    EXPECT_EQ(r.value ? r.value->String() : "", c.want);
  }
}

TEST(HTTPClient, RequestsGoThroughTheProxy) {
  TestServer proxy([](const ServerRequest& q) {
    Reply r;
    r.body = "via proxy " + q.target;
    return r;
  });
  Client c;
  c.transport = std::make_shared<Transport>();
  std::string purl = proxy.url("");
  c.transport->proxy = [purl](const url::URL&) {
    return Result<std::optional<url::URL>>{url::Parse(purl).value, std::nullopt};
  };
  auto res = c.Get("http://example.invalid/path?q");
  ASSERT_TRUE(res.ok()) << res.err->Error();
  EXPECT_EQ(ReadBody(*res.value), "via proxy http://example.invalid/path?q");
}

}  // namespace
}  // namespace zerl::gostd::http
