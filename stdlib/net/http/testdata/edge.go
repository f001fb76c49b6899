// Client and package edge cases; run by http_table_test.cpp (with a silent peer of its own) and
// by Go for edge.out (go run edge.go).
package main

import (
	"errors"
	"fmt"
	"net" // go only
	"net/http"
	"net/url"
	"strings"
	"time"
)

func run(silent string) string {
	var b strings.Builder
	p := func(a ...interface{}) { fmt.Fprintln(&b, a...) }
	c := &http.Client{Timeout: 300 * time.Millisecond}
	start := time.Now()
	_, err := c.Get("http://" + silent + "/")
	var ue *url.Error
	p(errors.As(err, &ue), ue.Timeout(), ue.Op, time.Since(start) < 5*time.Second)
	_, err = http.Get("file:///etc/passwd")
	p(err)
	_, err = http.Get("http://user:secret@127.0.0.1:1/x")
	p(err)
	_, err = http.Get("http://[::1")
	p(err)
	_, err = http.NewRequest("BAD METHOD", "http://x/", nil)
	p(err)
	mux := http.NewServeMux()
	mux.HandleFunc("/x", func(http.ResponseWriter, *http.Request) {})
	func() {
		defer func() { p(recover()) }()
		mux.HandleFunc("/x", func(http.ResponseWriter, *http.Request) {})
	}()
	p(http.StatusText(418), http.StatusText(999) == "", http.CanonicalHeaderKey("x-foo-bar"), http.DetectContentType([]byte("  <?xml x")))
	h := http.Header{}
	h.Add("a-b", "1")
	h.Add("A-B", "2")
	p(h, h.Get("a-B"), h.Values("A-b"))
	ck := &http.Cookie{Name: "n", Value: "v v", Path: "/p", MaxAge: 10, HttpOnly: true, SameSite: http.SameSiteLaxMode}
	p(ck.String())
	r, _ := http.NewRequest("GET", "http://h/?a=1", nil)
	r.SetBasicAuth("u", "p:w")
	p(r.Header.Get("Authorization"))
	u, pw, ok := r.BasicAuth()
	p(u, pw, ok)
	r.AddCookie(&http.Cookie{Name: "a", Value: "1"})
	r.AddCookie(&http.Cookie{Name: "b", Value: "2"})
	cs := r.Cookies()
	p(len(cs), cs[1].Name, r.Header.Get("Cookie"))
	p(r.FormValue("a"), r.Form, r.PostForm == nil)
	_, err = r.Cookie("zz")
	p(err)
	return b.String()
}

func main() {
	ln, _ := net.Listen("tcp", "127.0.0.1:0")
	go func() {
		for {
			c, err := ln.Accept()
			if err != nil {
				return
			}
			defer c.Close()
		}
	}()
	fmt.Print(run(ln.Addr().String()))
}
