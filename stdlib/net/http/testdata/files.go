// FileServer and ServeFile over a folder the program fills; run by http_table_test.cpp and by
// Go for files.out (go run files.go 127.0.0.1:PORT DIR).
package main

import (
	"fmt"
	"io"
	"net/http"
	"os"
	"strings"
	"time"
)

func run(addr, dir string) string {
	os.MkdirAll(dir+"/pub/sub", 0o755)
	os.WriteFile(dir+"/pub/a.txt", []byte("plain text"), 0o644)
	os.WriteFile(dir+"/pub/page.html", []byte("<p>hi</p>"), 0o644)
	os.WriteFile(dir+"/pub/data", []byte("\x00\x01binary"), 0o644)
	os.WriteFile(dir+"/pub/sub/index.html", []byte("<b>index</b>"), 0o644)
	os.WriteFile(dir+"/secret.txt", []byte("secret"), 0o644)
	mux := http.NewServeMux()
	mux.Handle("/files/", http.StripPrefix("/files", http.FileServer(http.Dir(dir+"/pub"))))
	mux.HandleFunc("/one", func(w http.ResponseWriter, r *http.Request) { http.ServeFile(w, r, dir+"/pub/a.txt") })
	srv := &http.Server{Addr: addr, Handler: mux}
	served := make(chan error, 1)
	go func() { served <- srv.ListenAndServe() }()
	base := "http://" + addr
	for i := 0; i < 200; i++ {
		if resp, err := http.Get(base + "/one"); err == nil {
			resp.Body.Close()
			break
		}
		time.Sleep(10 * time.Millisecond)
	}
	noFollow := &http.Client{CheckRedirect: func(*http.Request, []*http.Request) error { return http.ErrUseLastResponse }}
	var b strings.Builder
	for _, p := range []string{"/files/", "/files/a.txt", "/files/page.html", "/files/data", "/files/sub",
		"/files/sub/", "/files/sub/index.html", "/files/a.txt/", "/files/missing", "/files/../secret.txt", "/one"} {
		resp, err := noFollow.Get(base + p)
		if err != nil {
			fmt.Fprintln(&b, p, err)
			continue
		}
		body, _ := io.ReadAll(resp.Body)
		resp.Body.Close()
		fmt.Fprintf(&b, "%s %d ct=%q loc=%q %q\n", p, resp.StatusCode, resp.Header.Get("Content-Type"),
			resp.Header.Get("Location"), body)
	}
	srv.Close()
	<-served
	return b.String()
}

func main() { fmt.Print(run(os.Args[1], os.Args[2])) }
