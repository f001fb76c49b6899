// A script server and its client in one program; run by http_table_test.cpp and by Go for
// serve.out (go run serve.go 127.0.0.1:PORT).
package main

import (
	"errors"
	"fmt"
	"io"
	"net/http"
	"net/http/cookiejar"
	"net/url"
	"os"
	"sort"
	"strings"
	"time"
)

func show(b *strings.Builder, resp *http.Response, err error) {
	if err != nil {
		fmt.Fprintln(b, "error:", err)
		return
	}
	defer resp.Body.Close()
	body, err := io.ReadAll(resp.Body)
	var keys []string
	for k := range resp.Header {
		if k != "Date" {
			keys = append(keys, k+"="+strings.Join(resp.Header[k], ","))
		}
	}
	sort.Strings(keys)
	fmt.Fprintf(b, "%s %q %v %v\n", resp.Status, body, keys, err)
}

func run(addr string) string {
	mux := http.NewServeMux()
	mux.HandleFunc("/echo", func(w http.ResponseWriter, r *http.Request) {
		err := r.ParseForm()
		w.Header().Set("X-Method", r.Method)
		fmt.Fprintf(w, "%s %s form=%v post=%v err=%v host=%v len=%d ua=%q",
			r.Method, r.URL.Path, r.Form, r.PostForm, err, r.Host == addr, r.ContentLength, r.UserAgent())
	})
	mux.HandleFunc("/tree/", func(w http.ResponseWriter, r *http.Request) {
		fmt.Fprint(w, "<html><body>tree "+r.URL.Path+"</body></html>")
	})
	mux.HandleFunc("/status", func(w http.ResponseWriter, r *http.Request) {
		w.WriteHeader(http.StatusTeapot)
		w.Write([]byte{0, 1, 2})
	})
	mux.HandleFunc("/error", func(w http.ResponseWriter, r *http.Request) {
		http.Error(w, "bad thing", http.StatusBadRequest)
	})
	mux.HandleFunc("/redirect", func(w http.ResponseWriter, r *http.Request) {
		http.Redirect(w, r, "echo?from=redirect", http.StatusFound)
	})
	mux.HandleFunc("/login", func(w http.ResponseWriter, r *http.Request) {
		http.SetCookie(w, &http.Cookie{Name: "session", Value: "s1", Path: "/"})
		http.Redirect(w, r, "/whoami", http.StatusSeeOther)
	})
	mux.HandleFunc("/whoami", func(w http.ResponseWriter, r *http.Request) {
		c, err := r.Cookie("session")
		if err != nil {
			fmt.Fprint(w, "nobody: ", err)
			return
		}
		fmt.Fprint(w, "session ", c.Value)
	})
	mux.HandleFunc("/nocontent", func(w http.ResponseWriter, r *http.Request) {
		w.WriteHeader(http.StatusNoContent)
		_, err := w.Write([]byte("x"))
		w.Header().Set("X-Late", "ignored")
		_ = err
	})
	mux.Handle("/panic", http.HandlerFunc(func(w http.ResponseWriter, r *http.Request) {
		panic(http.ErrAbortHandler)
	}))
	srv := &http.Server{Addr: addr, Handler: mux}
	done := make(chan error, 1)
	go func() { done <- srv.ListenAndServe() }()
	base := "http://" + addr
	for i := 0; i < 200; i++ {
		resp, err := http.Get(base + "/echo")
		if err == nil {
			resp.Body.Close()
			break
		}
		time.Sleep(10 * time.Millisecond)
	}

	var b strings.Builder
	resp, err := http.Get(base + "/echo?a=1&a=2&b=x%20y")
	show(&b, resp, err)
	resp, err = http.PostForm(base+"/echo?q=1", url.Values{"name": {"zed"}, "a": {"3"}})
	show(&b, resp, err)
	resp, err = http.Post(base+"/echo", "text/plain", strings.NewReader("raw body"))
	show(&b, resp, err)
	req, _ := http.NewRequest("PUT", base+"/echo?x=1", strings.NewReader("k=v&k=w"))
	req.Header.Set("Content-Type", "application/x-www-form-urlencoded; charset=utf-8")
	req.Header.Set("User-Agent", "zerl-test")
	resp, err = http.DefaultClient.Do(req)
	show(&b, resp, err)
	for _, p := range []string{"/tree/a/../b", "/tree", "/tree/x", "/status", "/error", "/missing", "/redirect", "/nocontent", "//echo"} {
		resp, err = http.Get(base + p)
		if err == nil {
			fmt.Fprint(&b, p, " -> ", resp.Request.URL.Path, ": ")
		}
		show(&b, resp, err)
	}
	resp, err = http.Head(base + "/tree/h")
	show(&b, resp, err)
	resp, err = http.Get(base + "/panic")
	fmt.Fprintln(&b, "panic handler:", resp == nil, err != nil)

	noFollow := &http.Client{CheckRedirect: func(req *http.Request, via []*http.Request) error {
		fmt.Fprintln(&b, "redirect to", req.URL.Path, "via", len(via), via[0].URL.Path)
		return http.ErrUseLastResponse
	}}
	resp, err = noFollow.Get(base + "/redirect")
	show(&b, resp, err)
	stop := &http.Client{CheckRedirect: func(req *http.Request, via []*http.Request) error { return errors.New("no thanks") }}
	resp, err = stop.Get(base + "/redirect")
	show(&b, resp, err)

	jar, _ := cookiejar.New(nil)
	withJar := &http.Client{Jar: jar, Timeout: 5 * time.Second}
	resp, err = withJar.Get(base + "/login")
	show(&b, resp, err)
	u, _ := url.Parse(base + "/")
	for _, c := range jar.Cookies(u) {
		fmt.Fprintln(&b, "jar:", c.Name, c.Value)
	}
	resp, err = http.Get(base + "/whoami")
	show(&b, resp, err)

	srv.Close()
	fmt.Fprintln(&b, "served:", <-done)
	_, err = http.Get(base + "/echo")
	fmt.Fprintln(&b, "after close:", err != nil)
	return b.String()
}

func main() { fmt.Print(run(os.Args[1])) }
