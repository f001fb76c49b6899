/*
 * Checks the URL, header and HTTP helpers by comparing whole result strings. The pure helpers run
 * on fixed inputs. The others talk to a TestServer whose handler, Echo, writes the request it
 * received back as the body, so one comparison covers method, target, headers and payload at once.
 * Failures are provoked through the target /missing, bad header names, bad URLs and unwritable
 * paths, because the helpers differ in whether they report an error text, an Error or the reply
 * itself.
 */
#include "zk/httpclient.h"

#include <gtest/gtest.h>

#include "stdlib/net/http/testserver.h"
#include "zk/test_fixture.h"

namespace zerl::zk {
namespace {

using zerl::testing::Reply;
using zerl::testing::ServerRequest;
using zerl::testing::TestServer;

TEST(URLHelpers, PureFunctions) {
  // Pairs are cut at "__" and then at their first "=", so b keeps "2=3". The piece "c" has no "="
  // and is dropped, and the later a=9 replaces a=1.
  auto m = AnalyzeURLParams("a=1__b=2=3__c__a=9");
  EXPECT_EQ(m, (std::map<std::string, std::string>{{"a", "9"}, {"b", "2=3"}}));
  EXPECT_TRUE(AnalyzeURLParams("").empty());
  struct Case {
    // The calls run while the table is being built, so a Case holds two finished strings. When
    // both JoinURL arguments are bad, the reference's error is the one reported.
    std::string got, want;
  } cases[] = {
      {UrlEncode("a b&c"), "a+b%26c"},
      {UrlEncode("é~"), "%C3%A9~"},
      {UrlDecode("a+b%26c"), "a b&c"},
      {UrlDecode("%zz"), "QZERROR:invalid URL escape \"%zz\""},
      {UrlEncode2("HTTP://h/a b#c d"), "http://h/a%20b#c%20d"},
      {UrlEncode2(":x"), "QZERROR:parsing URL failed"},
      {JoinURL("http://a/b/c/d", "../g?x"), "http://a/b/g?x"},
      {JoinURL(":bad", ":worse"), "QZERROR:parse \":worse\": missing protocol scheme"},
      {JoinURL(":bad", "g"), "QZERROR:parse \":bad\": missing protocol scheme"},
      {GetLastComponentOfUrl("http://h/a/b%20c?q#f"), "b c"},
      {GetLastComponentOfUrl("http://h/a/"), ""},
      // The failure text is used as a format: "%zz" reads as a verb without an argument.
      {GetLastComponentOfUrl("http://h/%zz"), "QZERROR:parse \"http://h/%!z(MISSING)z\": invalid URL escape \"%!z(MISSING)z\""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(URLHelpers, HeaderLines) {
  // One text covers the line rules: CRLF and LF both end a line, a line without a colon is
  // skipped, and "Key:a:b" keeps just "a". A repeated name adds a value instead of replacing the
  // first, so five lines leave three names.
  auto h = ParseHeaderLines("content-type:text/plain\r\nx-pair:a`b\nKey:a:b\nno colon here\nx-pair:second");
  EXPECT_EQ(h.Get("Content-Type"), "text/plain");
  EXPECT_EQ(*h.Values("X-Pair"), (std::vector<std::string>{"a:b", "second"}));
  EXPECT_EQ(h.Get("Key"), "a");
  EXPECT_EQ(h.map().size(), 3u);
  EXPECT_TRUE(ParseHeaderLines("bad name:v").map().count("bad name"));
}

// The body layout is fixed: method, target, then ct, x, cookie and body, with a missing header
// shown as empty text. Changing it breaks the expected strings in the tests below.
Reply Echo(const ServerRequest& q) {
  Reply r;
  if (q.target == "/missing") {
    r.status = 404;
    r.reason = "Not Found";
    r.body = "nope";
    return r;
  }
  if (q.target == "/gb") {
    r.body = "\xC4\xE3\xBA\xC3";  // 你好 in GB18030
    return r;
  }
  // There is no return here: the reply sets the cookie and still echoes the request.
  if (q.target == "/cookie") {
    r.headers = {{"Set-Cookie", "k=v1"}};
  }
  r.body = q.method + " " + q.target + " ct=" + q.header("content-type") + " x=" + q.header("x-pair") +
           " cookie=" + q.header("cookie") + " body=" + q.body;
  return r;
}

TEST(HTTPHelpers, PageDownloads) {
  TestServer srv(Echo);
  std::string base = "127.0.0.1:" + std::to_string(srv.port());  // no scheme: http:// is added
  // Header lines holding nothing but blanks add no header, and an absent form makes the request a
  // GET.
  EXPECT_EQ(DownloadPageUTF8(base + "/g", std::nullopt, " \n", 30), "GET /g ct= x= cookie= body=");
  // A form that is present but empty still means POST with the form content type; std::nullopt is
  // what selects GET.
  EXPECT_EQ(DownloadPageUTF8(base + "/p", FormValues{}, "", 30),
            "POST /p ct=application/x-www-form-urlencoded x= cookie= body=");
  // Fields are sent sorted by key, so a precedes b although b is listed first, and the space in "1
  // 2" travels as "+".
  EXPECT_EQ(DownloadPageUTF8(base + "/h", FormValues{{"b", {"2"}}, {"a", {"1 2"}}}, "x-pair:a`b", 30),
            "POST /h ct=application/x-www-form-urlencoded x=a:b cookie= body=a=1+2&b=2");
  EXPECT_EQ(DownloadPageUTF8(base + "/missing", std::nullopt, "", 30), "QZERROR:response status: 404");
  // The same four bytes are converted under GB18030 and handed back untouched under UTF-8, even
  // though they are not valid UTF-8.
  EXPECT_EQ(DownloadPage(base + "/gb", "GB18030", std::nullopt, "", 30), "你好");
  EXPECT_EQ(DownloadPage(base + "/gb", "UTF-8", std::nullopt, "", 30), "\xC4\xE3\xBA\xC3");
  EXPECT_EQ(DownloadPageByMap(base + "/m", "", std::map<std::string, std::string>{{"k", "v"}}, "", 30),
            "POST /m ct=application/x-www-form-urlencoded x= cookie= body=k=v");
  EXPECT_EQ(DownloadPageUTF8(base + "/bad", std::nullopt, "bad name:v", 30),
            "QZERROR:Get \"http://" + base + "/bad\": net/http: invalid header field name \"bad name\"");
}

TEST(HTTPHelpers, PostsAndCookieStore) {
  TestServer srv(Echo);
  auto [text, err] = PostRequest(srv.url("/j"), "{}", 30);
  EXPECT_FALSE(err);
  EXPECT_EQ(text, "POST /j ct=application/json; encoding=utf-8 x= cookie= body={}");
  // The post helper does not treat a 404 as a failure: the body comes back with no error, while
  // the page helpers above turn the same reply into an error text.
  auto [missing, err404] = PostRequestX(srv.url("/missing"), "", "", 30);
  EXPECT_FALSE(err404);
  EXPECT_EQ(missing, "nope");
  auto [bytes, berr] = PostRequestBytesX(srv.url("/b"), Bytes{'h', 'i'}, "", 30);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "POST /b ct= x= cookie= body=hi");
  // Headers given as a map are sent as they stand, so the backtick survives here, while in header
  // lines it becomes ":".
  auto [mss, merr] = PostRequestBytesWithMSSHeaderX(srv.url("/m"), Bytes{}, std::map<std::string, std::string>{{"x-pair", "a`b"}}, 30);
  ASSERT_TRUE(mss);
  EXPECT_EQ(std::string(mss->begin(), mss->end()), "POST /m ct= x=a`b cookie= body=");
  auto [nob, noscheme] = PostRequest("127.0.0.1:1/x", "", 30);  // never completed with http://
  EXPECT_TRUE(noscheme);

  // A null store asks for a new one, which must come back holding k=v1 for the next call to mean
  // anything.
  auto [first, store, cerr] = PostRequestBytesWithCookieX(srv.url("/cookie"), Bytes{}, "", nullptr, 30);
  ASSERT_FALSE(cerr);
  ASSERT_TRUE(store);
  // The cookie was set without a Path, so its default path, taken from /cookie, is "/" and matches
  // /next. The store pointer that comes back must be the same one.
  auto [second, store2, cerr2] = PostRequestBytesWithCookieX(srv.url("/next"), Bytes{}, "", store, 30);
  ASSERT_TRUE(second);
  EXPECT_EQ(store2, store);
  EXPECT_EQ(std::string(second->begin(), second->end()), "POST /next ct= x= cookie=k=v1 body=");
}

TEST(HTTPHelpers, DownloadFileAndBytes) {
  TestServer srv(Echo);
  zk::testing::TempDir dir;
  std::string u = srv.url("/files/a.txt");
  // An empty name takes the last component of the URL. This download must come first, since the
  // rename case below needs a.txt to exist already.
  EXPECT_EQ(DownloadFile(u, dir.path(), "", false), dir.path() + "/a.txt");
  EXPECT_EQ(zk::testing::ReadAllOf(dir.path() + "/a.txt"), "GET /files/a.txt ct= x= cookie= body=");
  std::string renamed = DownloadFile(u, dir.path() + "/", "a.txt", true);
  EXPECT_NE(renamed, dir.path() + "/a.txt");
  EXPECT_EQ(zk::testing::ReadAllOf(renamed), "GET /files/a.txt ct= x= cookie= body=");
  // A URL ending in "/" has an empty last component, so the target path is the folder itself and
  // opening it for writing fails.
  EXPECT_EQ(DownloadFile(srv.url("/dir/"), dir.path(), "", false),
            "QZERROR:failed to create file: open " + dir.path() + ": is a directory");
  EXPECT_EQ(DownloadFile(srv.url("/missing"), dir.path(), "x", false), "QZERROR:failed to get URL: status code = 404");
  // A write that fails is reported, not passed off as a saved file.
  EXPECT_EQ(DownloadFile(u, "/dev", "full", false), "QZERROR:failed to write file: write /dev/full: no space left on device");

  // DownloadBytes also completes an address that has no scheme, but unlike the post helpers it
  // reports a 404 as an error and returns no bytes.
  auto [b, err] = DownloadBytes("127.0.0.1:" + std::to_string(srv.port()) + "/x");
  ASSERT_TRUE(b);
  EXPECT_EQ(std::string(b->begin(), b->end()), "GET /x ct= x= cookie= body=");
  auto [none, err404] = DownloadBytes(srv.url("/missing"));
  EXPECT_FALSE(none);
  EXPECT_EQ(err404.text, "failed to get URL: status code = 404");
}

}  // namespace
}  // namespace zerl::zk
