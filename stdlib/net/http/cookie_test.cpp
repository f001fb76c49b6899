#include "stdlib/net/http/cookie.h"

#include <gtest/gtest.h>

namespace zerl::gostd::http {
namespace {

TEST(Cookie, ReadSetCookies) {
  Header h;
  h.Add("Set-Cookie", "a=1; Path=/p; Domain=.Example.com; Max-Age=60; Secure; HttpOnly; SameSite=Lax");
  h.Add("Set-Cookie", "b=\"quoted\"; Expires=Wed, 21 Oct 2015 07:28:00 GMT; Max-Age=0");
  h.Add("Set-Cookie", "no-equals-sign");
  h.Add("Set-Cookie", "bad name=1");
  h.Add("Set-Cookie", "c=x\"y");  // a quote is not allowed inside a value
  auto cs = ReadSetCookies(h);
  ASSERT_EQ(cs.size(), 2u);
  EXPECT_EQ(cs[0].name, "a");
  EXPECT_EQ(cs[0].path, "/p");
  EXPECT_EQ(cs[0].domain, ".Example.com");
  EXPECT_EQ(cs[0].max_age, 60);
  EXPECT_TRUE(cs[0].secure && cs[0].http_only);
  EXPECT_EQ(cs[0].String(), "a=1; Path=/p; Domain=Example.com; Max-Age=60; HttpOnly; Secure; SameSite=Lax");
  EXPECT_EQ(cs[1].value, "quoted");
  EXPECT_EQ(cs[1].expires, 1445412480);
  EXPECT_EQ(cs[1].max_age, -1);
  EXPECT_EQ(cs[1].String(), "b=quoted; Expires=Wed, 21 Oct 2015 07:28:00 GMT; Max-Age=0");
}

TEST(Cookie, JarDomainPathSecureAndOrder) {
  CookieJar jar;
  auto u = [](const char* s) { return url::Parse(s).value; };
  auto set = [&](const char* at, const char* line) {
    Header h;
    h.Add("Set-Cookie", line);
    jar.SetCookies(u(at), ReadSetCookies(h));
  };
  set("http://www.example.com/a/b", "host=1");                          // host-only, path /a
  set("http://www.example.com/", "dom=2; Domain=example.com; Path=/");  // domain cookie
  set("http://www.example.com/", "sec=3; Secure; Path=/a/deep");
  set("http://www.example.com/", "evil=4; Domain=other.com");  // refused
  set("http://www.example.com/", "dom2=5; Domain=example.com; Path=/a");
  auto names = [&](const char* at) {
    std::string s;
    for (const auto& c : jar.Cookies(u(at))) s += c.name + "=" + c.value + ";";
    return s;
  };
  EXPECT_EQ(names("http://www.example.com/a/x"), "host=1;dom2=5;dom=2;");
  EXPECT_EQ(names("https://www.example.com/a/deep/z"), "sec=3;host=1;dom2=5;dom=2;");
  EXPECT_EQ(names("http://example.com/a"), "dom2=5;dom=2;");
  EXPECT_EQ(names("http://www.example.com/ab"), "dom=2;");
  EXPECT_EQ(names("http://other.com/"), "");
  EXPECT_EQ(names("ftp://www.example.com/a"), "");
  set("http://www.example.com/", "dom=gone; Domain=example.com; Path=/; Max-Age=-1");
  EXPECT_EQ(names("http://example.com/"), "");
}

TEST(Header, CanonicalKeys) {
  EXPECT_EQ(CanonicalHeaderKey("content-type"), "Content-Type");
  EXPECT_EQ(CanonicalHeaderKey("X-FORWARDED-for"), "X-Forwarded-For");
  EXPECT_EQ(CanonicalHeaderKey("bad key"), "bad key");
  EXPECT_EQ(CanonicalHeaderKey("www-authenticate"), "Www-Authenticate");
  EXPECT_EQ(StatusText(418), "I'm a teapot");
  EXPECT_EQ(StatusText(999), "");
}

}  // namespace
}  // namespace zerl::gostd::http
