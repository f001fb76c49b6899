// Expectations are Go 1.19's results for the same inputs.
#include "stdlib/net/url/url.h"

#include <gtest/gtest.h>

namespace zerl::gostd::url {
namespace {

struct ParseCase {
  const char *in, *str, *err;
  const char *scheme = "", *opaque = "", *user = "", *pass = "", *host = "", *path = "", *raw_path = "",
             *query = "", *frag = "", *redacted = "";
};

TEST(URL, ParseFieldsStringAndRedacted) {
  const ParseCase cases[] = {
    {"http://www.example.com/a/b?x=1&y=2#frag", "http://www.example.com/a/b?x=1&y=2#frag", "", "http", "", "", "", "www.example.com", "/a/b", "", "x=1&y=2", "frag", "http://www.example.com/a/b?x=1&y=2#frag"},
    {"HTTP://User:Pa%40ss@Example.com:8080/p%20q/r?z#f%20g", "http://User:Pa%40ss@Example.com:8080/p%20q/r?z#f%20g", "", "http", "", "User", "Pa@ss", "Example.com:8080", "/p q/r", "", "z", "f g", "http://User:xxxxx@Example.com:8080/p%20q/r?z#f%20g"},
    {"http://[fe80::1%25en0]:8080/", "http://[fe80::1%25en0]:8080/", "", "http", "", "", "", "[fe80::1%en0]:8080", "/", "", "", "", "http://[fe80::1%25en0]:8080/"},
    {"mailto:someone@example.com", "mailto:someone@example.com", "", "mailto", "someone@example.com", "", "", "", "", "", "", "", "mailto:someone@example.com"},
    {"/rel/path?q", "/rel/path?q", "", "", "", "", "", "", "/rel/path", "", "q", "", "/rel/path?q"},
    {"//host/only", "//host/only", "", "", "", "", "", "host", "/only", "", "", "", "//host/only"},
    {"http://a/b/c/../d", "http://a/b/c/../d", "", "http", "", "", "", "a", "/b/c/../d", "", "", "", "http://a/b/c/../d"},
    {"http://x/a%2Fb", "http://x/a%2Fb", "", "http", "", "", "", "x", "/a/b", "/a%2Fb", "", "", "http://x/a%2Fb"},
    {"http://x/?", "http://x/?", "", "http", "", "", "", "x", "/", "", "", "", "http://x/?"},
    {"http://x/sp ace", "http://x/sp%20ace", "", "http", "", "", "", "x", "/sp ace", "/sp ace", "", "", "http://x/sp%20ace"},
    {"http://h:port/", "", "parse \"http://h:port/\": invalid port \":port\" after host"},
    {"http://[::1", "", "parse \"http://[::1\": missing ']' in host"},
    {":foo", "", "parse \":foo\": missing protocol scheme"},
    {"1http://x", "", "parse \"1http://x\": first path segment in URL cannot contain colon"},
    {"a:b/c", "a:b/c", "", "a", "b/c", "", "", "", "", "", "", "", "a:b/c"},
    {"x/y:z", "x/y:z", "", "", "", "", "", "", "x/y:z", "", "", "", "x/y:z"},
    {"this:is/a:b", "this:is/a:b", "", "this", "is/a:b", "", "", "", "", "", "", "", "this:is/a:b"},
    {"http://%zz/", "", "parse \"http://%zz/\": invalid URL escape \"%zz\""},
    {"http://us er@h/", "", "parse \"http://us er@h/\": net/url: invalid userinfo"},
    {"http://h/%zz", "", "parse \"http://h/%zz\": invalid URL escape \"%zz\""},
    {"http://h/p#%zz", "", "parse \"http://h/p#%zz\": invalid URL escape \"%zz\""},
    {"http://h/\x7f", "", "parse \"http://h/\\x7f\": net/url: invalid control character in URL"},
    {"*", "*", "", "", "", "", "", "", "*", "", "", "", "*"},
    {"file:///etc/passwd", "file:///etc/passwd", "", "file", "", "", "", "", "/etc/passwd", "", "", "", "file:///etc/passwd"},
    {"http://h/a;b,c?d=e#!(x)*'", "http://h/a;b,c?d=e#!(x)*'", "", "http", "", "", "", "h", "/a;b,c", "", "d=e", "!(x)*'", "http://h/a;b,c?d=e#!(x)*'"},
    {"http://日本.jp/é", "http://%E6%97%A5%E6%9C%AC.jp/%C3%A9", "", "http", "", "", "", "日本.jp", "/é", "/é", "", "", "http://%E6%97%A5%E6%9C%AC.jp/%C3%A9"},
    {"http://user@h", "http://user@h", "", "http", "", "user", "", "h", "", "", "", "", "http://user@h"},
    {"http://u:p@h/x", "http://u:p@h/x", "", "http", "", "u", "p", "h", "/x", "", "", "", "http://u:xxxxx@h/x"},
    {"http:/abs", "http:/abs", "", "http", "", "", "", "", "/abs", "", "", "", "http:/abs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    auto r = Parse(c.in);
    if (*c.err) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.err->Error(), c.err);
      continue;
    }
    ASSERT_TRUE(r.ok()) << r.err->Error();
    const URL& u = r.value;
    EXPECT_EQ(u.String(), c.str);
    EXPECT_EQ(u.scheme, c.scheme);
    EXPECT_EQ(u.opaque, c.opaque);
    EXPECT_EQ(u.user ? u.user->username : "", c.user);
    EXPECT_EQ(u.user ? u.user->password : "", c.pass);
    EXPECT_EQ(u.host, c.host);
    EXPECT_EQ(u.path, c.path);
    EXPECT_EQ(u.raw_path, c.raw_path);
    EXPECT_EQ(u.raw_query, c.query);
    EXPECT_EQ(u.fragment, c.frag);
    EXPECT_EQ(u.Redacted(), c.redacted);
  }
}

TEST(URL, ParseRequestURI) {
  struct Case {
    const char *in, *out, *err;
  } cases[] = {
    {"/a/b?c", "/a/b?c|/a/b|", ""},
    {"http://h/x#y", "http://h/x%23y|/x#y|", ""},
    {"rel", "", "parse \"rel\": invalid URI for request"},
    {"", "", "parse \"\": empty url"},
    {"*", "*|*|", ""},
  };
  for (const auto& c : cases) {
    auto r = ParseRequestURI(c.in);
    if (*c.err) {
      ASSERT_FALSE(r.ok()) << c.in;
      EXPECT_EQ(r.err->Error(), c.err);
    } else {
      ASSERT_TRUE(r.ok()) << c.in;
      EXPECT_EQ(r.value.String() + "|" + r.value.path + "|" + r.value.fragment, c.out);
    }
  }
}

TEST(URL, EscapeSets) {
  struct Case {
    const char *in, *query, *path;
  } cases[] = {
    {"a b&c=d/e?f", "a+b%26c%3Dd%2Fe%3Ff", "a%20b&c=d%2Fe%3Ff"},
    {"é~-_.!*'()", "%C3%A9~-_.%21%2A%27%28%29", "%C3%A9~-_.%21%2A%27%28%29"},
    {"a+b%", "a%2Bb%25", "a+b%25"},
    {";,/:@$", "%3B%2C%2F%3A%40%24", "%3B%2C%2F:@$"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QueryEscape(c.in), c.query) << c.in;
    EXPECT_EQ(PathEscape(c.in), c.path) << c.in;
  }
}

TEST(URL, Unescape) {
  struct Case {
    const char *in, *query, *qerr, *path, *perr;
  } cases[] = {
    {"a+b%26c", "a b&c", "", "a+b&c", ""},
    {"%zz", "", "invalid URL escape \"%zz\"", "", "invalid URL escape \"%zz\""},
    {"%4", "", "invalid URL escape \"%4\"", "", "invalid URL escape \"%4\""},
    {"ok%41%61", "okAa", "", "okAa", ""},
    {"%", "", "invalid URL escape \"%\"", "", "invalid URL escape \"%\""},
    {"a%2", "", "invalid URL escape \"%2\"", "", "invalid URL escape \"%2\""},
  };
  for (const auto& c : cases) {
    std::optional<std::string> qe, pe;
    EXPECT_EQ(QueryUnescape(c.in, &qe), c.query) << c.in;
    EXPECT_EQ(qe.value_or(""), c.qerr) << c.in;
    EXPECT_EQ(PathUnescape(c.in, &pe), c.path) << c.in;
    EXPECT_EQ(pe.value_or(""), c.perr) << c.in;
  }
}

// The reference-resolution examples of RFC 3986 section 5.4 and a few more.
TEST(URL, ResolveReference) {
  struct Case {
    const char *ref, *out;
  } cases[] = {
    {"g:h", "g:h"},
    {"g", "http://a/b/c/g"},
    {"./g", "http://a/b/c/g"},
    {"g/", "http://a/b/c/g/"},
    {"/g", "http://a/g"},
    {"//g", "http://g"},
    {"?y", "http://a/b/c/d;p?y"},
    {"g?y", "http://a/b/c/g?y"},
    {"#s", "http://a/b/c/d;p?q#s"},
    {"g#s", "http://a/b/c/g#s"},
    {"g?y#s", "http://a/b/c/g?y#s"},
    {";x", "http://a/b/c/;x"},
    {"g;x", "http://a/b/c/g;x"},
    {"", "http://a/b/c/d;p?q"},
    {".", "http://a/b/c/"},
    {"./", "http://a/b/c/"},
    {"..", "http://a/b/"},
    {"../", "http://a/b/"},
    {"../g", "http://a/b/g"},
    {"../..", "http://a/"},
    {"../../", "http://a/"},
    {"../../g", "http://a/g"},
    {"../../../g", "http://a/g"},
    {"/./g", "http://a/g"},
    {"/../g", "http://a/g"},
    {"g.", "http://a/b/c/g."},
    {".g", "http://a/b/c/.g"},
    {"g..", "http://a/b/c/g.."},
    {"..g", "http://a/b/c/..g"},
    {"./../g", "http://a/b/g"},
    {"./g/.", "http://a/b/c/g/"},
    {"g/./h", "http://a/b/c/g/h"},
    {"g/../h", "http://a/b/c/h"},
    {"http:g", "http:g"},
    {"a%20b", "http://a/b/c/a%20b"},
  };
  auto base = Parse("http://a/b/c/d;p?q");
  ASSERT_TRUE(base.ok());
  for (const auto& c : cases) {
    auto r = base.value.Parse(c.ref);
    ASSERT_TRUE(r.ok()) << c.ref;
    EXPECT_EQ(r.value.String(), c.out) << c.ref;
  }
}

TEST(URL, QueryParseAndEncodeSorted) {
  struct Case {
    const char *in, *encoded, *err;
  } cases[] = {
    {"b=2&a=1&a=0", "a=1&a=0&b=2", ""},
    {"x&y=&=z", "=z&x=&y=", ""},
    {"a=%zz&b=1", "b=1", "invalid URL escape \"%zz\""},
    {"a=1;b=2&c=3", "c=3", "invalid semicolon separator in query"},
    {"k=a+b%20c", "k=a+b+c", ""},
  };
  for (const auto& c : cases) {
    std::optional<std::string> err;
    Values v = ParseQuery(c.in, &err);
    EXPECT_EQ(Encode(v), c.encoded) << c.in;
    EXPECT_EQ(err.value_or(""), c.err) << c.in;
  }
}

TEST(URL, HostPortRequestURIJoinPath) {
  auto u = Parse("http://h:80/p?q").value;
  EXPECT_EQ(u.Hostname(), "h");
  EXPECT_EQ(u.Port(), "80");
  EXPECT_EQ(u.RequestURI(), "/p?q");
  auto b = Parse("http://h/a/b").value;
  EXPECT_EQ(b.JoinPath({"c/", "../d/"}).String(), "http://h/a/b/d/");
  EXPECT_EQ(b.JoinPath({"x", "y"}).String(), "http://h/a/b/x/y");
  EXPECT_EQ(Parse("http://[::1]:8/").value.Hostname(), "::1");
}

TEST(URL, MaskPassword) {
  EXPECT_EQ(MaskPassword("http://u:secret@h:bad/x", "***"), "http://u:***@h:bad/x");
  EXPECT_EQ(MaskPassword("http://u@h/x:y@z", "***"), "http://u@h/x:y@z");
  EXPECT_EQ(MaskPassword("no-authority", "***"), "no-authority");
}

}  // namespace
}  // namespace zerl::gostd::url
