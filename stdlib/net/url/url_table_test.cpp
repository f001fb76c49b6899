// net/url from scripts; expected texts are Go 1.19's output of the same program.
#include <gtest/gtest.h>

#include "interp/interp.h"
#include "stdlib/net/url/url_table.h"

namespace zerl {
namespace {

TEST(URLPackage, ScriptSeesGosBehaviour) {
  host::Registry reg{{"net/url", gostd::url::Table()}};
  Interpreter in;
  in.use(host::provider(reg));
  auto r = in.eval(R"(import (
	"fmt"
	"net/url"
)
var out string
func p(a ...interface{}) { out += fmt.Sprintln(a...) }
u, err := url.Parse("HTTP://user:pa%20ss@Example.com:8080/a b/c?x=1&y=2#fr ag")
p(u, err)
p(u.Scheme, u.Host, u.Hostname(), u.Port(), u.Path, u.RawQuery, u.Fragment, u.User.Username(), u.Redacted())
p(u.Query().Get("y"), u.Query()["x"], u.RequestURI(), u.IsAbs(), u.EscapedPath())
pw, _ := u.User.Password()
p(pw, u.User)
_, err = url.Parse("http://x/%zz")
p(err)
_, err = url.Parse("http://a b.com/")
p(err)
_, err = url.Parse(":foo")
p(err)
r, _ := u.Parse("../d/./e?q#f")
p(r)
p(u.ResolveReference(&url.URL{Path: "/z"}))
v := url.Values{}
v.Set("b", "2 3")
v.Add("a", "&")
v.Add("a", "é")
p(v.Encode(), v.Get("a"), v.Has("c"))
q, err := url.ParseQuery("a=1&b=%zz&c=3;d")
p(q, err)
s, err := url.QueryUnescape("a+b%2")
out += fmt.Sprintf("%q %v\n", s, err)
p(url.QueryEscape("a b/c"), url.PathEscape("a b/c"))
j, _ := url.JoinPath("http://h/a/", "../b", "c")
p(j, u.JoinPath("x"))
if e, ok := err.(url.EscapeError); ok {
	p("escape", string(e))
}
_, err = url.ParseRequestURI("rel/path")
p(err)
uerr, ok := err.(*url.Error)
p(ok, uerr.Op, uerr.URL)
p(url.UserPassword("a@b", "c:d").String())
out
)");
  ASSERT_TRUE(r.ok) << r.error << r.panic_text;
  EXPECT_EQ(r.value_text, R"(http://user:pa%20ss@Example.com:8080/a%20b/c?x=1&y=2#fr%20ag <nil>
http Example.com:8080 Example.com 8080 /a b/c x=1&y=2 fr ag user http://user:xxxxx@Example.com:8080/a%20b/c?x=1&y=2#fr%20ag
2 [1] /a%20b/c?x=1&y=2 true /a%20b/c
pa ss user:pa%20ss
parse "http://x/%zz": invalid URL escape "%zz"
parse "http://a b.com/": invalid character " " in host name
parse ":foo": missing protocol scheme
http://user:pa%20ss@Example.com:8080/d/e?q#f
http://user:pa%20ss@Example.com:8080/z
a=%26&a=%C3%A9&b=2+3 & false
map[a:[1]] invalid semicolon separator in query
"" invalid URL escape "%2"
a+b%2Fc a%20b%2Fc
http://h/b/c http://user:pa%20ss@Example.com:8080/a%20b/c/x?x=1&y=2#fr%20ag
escape %2
parse "rel/path": invalid URI for request
true parse rel/path
a%40b:c%3Ad
)");
}

}  // namespace
}  // namespace zerl
