// Go declarations of the net/http host table: the server, its handlers and ServeMux. Every
// connection is served on a goroutine of its own; a response is buffered whole and sent when
// the handler returns.

type Handler interface {
	ServeHTTP(ResponseWriter, *Request)
}

type HandlerFunc func(ResponseWriter, *Request)

func (f HandlerFunc) ServeHTTP(w ResponseWriter, r *Request) { f(w, r) }

type ResponseWriter interface {
	Header() Header
	Write([]byte) (int, error)
	WriteHeader(statusCode int)
}

type Flusher interface {
	Flush()
}

type response struct {
	req         *Request
	header      Header
	sent        Header // the header as it was at WriteHeader
	status      int
	wroteHeader bool
	body        []byte
	closeAfter  bool
}

func (w *response) Header() Header { return w.header }

func bodyAllowedForStatus(status int) bool {
	switch {
	case status >= 100 && status <= 199:
		return false
	case status == 204, status == 304:
		return false
	}
	return true
}

func (w *response) WriteHeader(code int) {
	if w.wroteHeader {
		log.Printf("http: superfluous response.WriteHeader call")
		return
	}
	if code < 100 || code > 999 {
		panic(fmt.Sprintf("invalid WriteHeader code %v", code))
	}
	w.wroteHeader = true
	w.status = code
	w.sent = w.header.Clone()
}

func (w *response) Write(p []byte) (int, error) {
	if !w.wroteHeader {
		w.WriteHeader(StatusOK)
	}
	if len(p) == 0 {
		return 0, nil
	}
	if !bodyAllowedForStatus(w.status) {
		return 0, ErrBodyNotAllowed
	}
	w.body = append(w.body, p...)
	return len(p), nil
}

func (w *response) WriteString(s string) (int, error) { return w.Write([]byte(s)) }

// Flush is accepted; the reply leaves when the handler returns.
func (w *response) Flush() {}

// wire gives the response's bytes: status line, header, body.
func (w *response) wire() []byte {
	if !w.wroteHeader {
		w.WriteHeader(StatusOK)
	}
	h := w.sent
	if _, ok := h["Date"]; !ok {
		h.Set("Date", zerlDate())
	}
	allowed := bodyAllowedForStatus(w.status)
	if allowed {
		if _, ok := h["Content-Type"]; !ok && h.Get("Transfer-Encoding") == "" && len(w.body) > 0 {
			h.Set("Content-Type", DetectContentType(w.body))
		}
		if h.Get("Content-Length") == "" {
			h.Set("Content-Length", strconv.Itoa(len(w.body)))
		}
	} else {
		h.Del("Content-Length")
		h.Del("Transfer-Encoding")
	}
	h.Del("Transfer-Encoding")
	if w.closeAfter {
		h.Set("Connection", "close")
	} else if h.Get("Connection") == "close" {
		w.closeAfter = true
	}
	text := StatusText(w.status)
	if text == "" {
		text = "status code " + strconv.Itoa(w.status)
	}
	var b strings.Builder
	b.WriteString("HTTP/1.1 " + strconv.Itoa(w.status) + " " + text + "\r\n")
	h.Write(&b)
	b.WriteString("\r\n")
	out := []byte(b.String())
	if allowed && w.req.Method != "HEAD" {
		out = append(out, w.body...)
	}
	return out
}

func Error(w ResponseWriter, error string, code int) {
	w.Header().Set("Content-Type", "text/plain; charset=utf-8")
	w.Header().Set("X-Content-Type-Options", "nosniff")
	w.WriteHeader(code)
	fmt.Fprintln(w, error)
}

func NotFound(w ResponseWriter, r *Request) { Error(w, "404 page not found", StatusNotFound) }

func NotFoundHandler() Handler { return HandlerFunc(NotFound) }

func StripPrefix(prefix string, h Handler) Handler {
	if prefix == "" {
		return h
	}
	return HandlerFunc(func(w ResponseWriter, r *Request) {
		p := strings.TrimPrefix(r.URL.Path, prefix)
		rp := strings.TrimPrefix(r.URL.RawPath, prefix)
		if len(p) < len(r.URL.Path) && (r.URL.RawPath == "" || len(rp) < len(r.URL.RawPath)) {
			r2 := new(Request)
			*r2 = *r
			u := *r.URL
			r2.URL = &u
			r2.URL.Path = p
			r2.URL.RawPath = rp
			h.ServeHTTP(w, r2)
		} else {
			NotFound(w, r)
		}
	})
}

var htmlReplacer = strings.NewReplacer("&", "&amp;", "<", "&lt;", ">", "&gt;", `"`, "&#34;", "'", "&#39;")

func hexEscapeNonASCII(s string) string {
	var b strings.Builder
	for i := 0; i < len(s); i++ {
		if s[i] >= 0x80 {
			b.WriteString("%" + strings.ToUpper(strconv.FormatInt(int64(s[i])>>4, 16)) + strings.ToUpper(strconv.FormatInt(int64(s[i])&15, 16)))
		} else {
			b.WriteByte(s[i])
		}
	}
	return b.String()
}

func Redirect(w ResponseWriter, r *Request, url string, code int) {
	if u, err := parseURL(url); err == nil {
		if u.Scheme == "" && u.Host == "" {
			oldpath := r.URL.Path
			if oldpath == "" {
				oldpath = "/"
			}
			if url == "" || url[0] != '/' {
				olddir := oldpath[:strings.LastIndex(oldpath, "/")+1]
				url = olddir + url
			}
			var query string
			if i := strings.Index(url, "?"); i != -1 {
				url, query = url[:i], url[i:]
			}
			trailing := strings.HasSuffix(url, "/")
			url = cleanPlain(url)
			if trailing && !strings.HasSuffix(url, "/") {
				url += "/"
			}
			url += query
		}
	}
	h := w.Header()
	_, hadCT := h["Content-Type"]
	h.Set("Location", hexEscapeNonASCII(url))
	if !hadCT && (r.Method == "GET" || r.Method == "HEAD") {
		h.Set("Content-Type", "text/html; charset=utf-8")
	}
	w.WriteHeader(code)
	if !hadCT && r.Method == "GET" {
		body := "<a href=\"" + htmlReplacer.Replace(url) + "\">" + StatusText(code) + "</a>.\n"
		fmt.Fprintln(w, body)
	}
}

func parseURL(s string) (*url.URL, error) { return url.Parse(s) }

type redirectHandler struct {
	url  string
	code int
}

func (rh *redirectHandler) ServeHTTP(w ResponseWriter, r *Request) { Redirect(w, r, rh.url, rh.code) }

func RedirectHandler(url string, code int) Handler { return &redirectHandler{url, code} }

// cleanPlain is path.Clean: the shortest lexical equivalent.
func cleanPlain(p string) string {
	if p == "" {
		return "."
	}
	rooted := p[0] == '/'
	var parts []string
	for _, e := range strings.Split(p, "/") {
		switch e {
		case "", ".":
		case "..":
			if len(parts) > 0 && parts[len(parts)-1] != ".." {
				parts = parts[:len(parts)-1]
			} else if !rooted {
				parts = append(parts, "..")
			}
		default:
			parts = append(parts, e)
		}
	}
	s := strings.Join(parts, "/")
	if rooted {
		return "/" + s
	}
	if s == "" {
		return "."
	}
	return s
}

// cleanPath is the canonical path of a request: rooted, cleaned, a trailing slash kept.
func cleanPath(p string) string {
	if p == "" {
		return "/"
	}
	if p[0] != '/' {
		p = "/" + p
	}
	np := cleanPlain(p)
	if p[len(p)-1] == '/' && np != "/" {
		if len(p) == len(np)+1 && strings.HasPrefix(p, np) {
			np = p
		} else {
			np += "/"
		}
	}
	return np
}

type muxEntry struct {
	h       Handler
	pattern string
}

type ServeMux struct {
	mu    sync.RWMutex
	m     map[string]muxEntry
	es    []muxEntry // patterns ending in "/", longest first
	hosts bool
}

func NewServeMux() *ServeMux { return new(ServeMux) }

var DefaultServeMux = &defaultServeMux

var defaultServeMux ServeMux

func (mux *ServeMux) match(path string) (h Handler, pattern string) {
	if v, ok := mux.m[path]; ok {
		return v.h, v.pattern
	}
	for _, e := range mux.es {
		if strings.HasPrefix(path, e.pattern) {
			return e.h, e.pattern
		}
	}
	return nil, ""
}

func (mux *ServeMux) redirectToPathSlash(host, path string, u *url.URL) (*url.URL, bool) {
	mux.mu.RLock()
	shouldRedirect := mux.shouldRedirectRLocked(host, path)
	mux.mu.RUnlock()
	if !shouldRedirect {
		return u, false
	}
	path = path + "/"
	return &url.URL{Path: path, RawQuery: u.RawQuery}, true
}

func (mux *ServeMux) shouldRedirectRLocked(host, path string) bool {
	for _, c := range []string{path, host + path} {
		if _, exist := mux.m[c]; exist {
			return false
		}
	}
	n := len(path)
	if n == 0 {
		return false
	}
	for _, c := range []string{path, host + path} {
		if _, exist := mux.m[c+"/"]; exist {
			return path[n-1] != '/'
		}
	}
	return false
}

func stripHostPort(h string) string {
	if !strings.Contains(h, ":") {
		return h
	}
	if strings.HasPrefix(h, "[") {
		if i := strings.Index(h, "]"); i > 0 {
			return h[1:i]
		}
		return h
	}
	return h[:strings.LastIndex(h, ":")]
}

func (mux *ServeMux) Handler(r *Request) (h Handler, pattern string) {
	if r.Method == "CONNECT" {
		if u, ok := mux.redirectToPathSlash(r.URL.Host, r.URL.Path, r.URL); ok {
			return RedirectHandler(u.String(), StatusMovedPermanently), u.Path
		}
		return mux.handler(r.Host, r.URL.Path)
	}
	host := stripHostPort(r.Host)
	path := cleanPath(r.URL.Path)
	if u, ok := mux.redirectToPathSlash(host, path, r.URL); ok {
		return RedirectHandler(u.String(), StatusMovedPermanently), u.Path
	}
	if path != r.URL.Path {
		_, pattern = mux.handler(host, path)
		u := &url.URL{Path: path, RawQuery: r.URL.RawQuery}
		return RedirectHandler(u.String(), StatusMovedPermanently), pattern
	}
	return mux.handler(host, r.URL.Path)
}

func (mux *ServeMux) handler(host, path string) (h Handler, pattern string) {
	mux.mu.RLock()
	defer mux.mu.RUnlock()
	if mux.hosts {
		h, pattern = mux.match(host + path)
	}
	if h == nil {
		h, pattern = mux.match(path)
	}
	if h == nil {
		h, pattern = NotFoundHandler(), ""
	}
	return
}

func (mux *ServeMux) ServeHTTP(w ResponseWriter, r *Request) {
	if r.RequestURI == "*" {
		if r.ProtoAtLeast(1, 1) {
			w.Header().Set("Connection", "close")
		}
		w.WriteHeader(StatusBadRequest)
		return
	}
	h, _ := mux.Handler(r)
	h.ServeHTTP(w, r)
}

func (mux *ServeMux) Handle(pattern string, handler Handler) {
	mux.mu.Lock()
	defer mux.mu.Unlock()
	if pattern == "" {
		panic("http: invalid pattern")
	}
	if handler == nil {
		panic("http: nil handler")
	}
	if _, exist := mux.m[pattern]; exist {
		panic("http: multiple registrations for " + pattern)
	}
	if mux.m == nil {
		mux.m = make(map[string]muxEntry)
	}
	e := muxEntry{h: handler, pattern: pattern}
	mux.m[pattern] = e
	if pattern[len(pattern)-1] == '/' {
		i := 0
		for i < len(mux.es) && len(mux.es[i].pattern) >= len(pattern) {
			i++
		}
		mux.es = append(mux.es, muxEntry{})
		copy(mux.es[i+1:], mux.es[i:])
		mux.es[i] = e
	}
	if pattern[0] != '/' {
		mux.hosts = true
	}
}

func (mux *ServeMux) HandleFunc(pattern string, handler func(ResponseWriter, *Request)) {
	if handler == nil {
		panic("http: nil handler")
	}
	mux.Handle(pattern, HandlerFunc(handler))
}

func Handle(pattern string, handler Handler) { DefaultServeMux.Handle(pattern, handler) }

func HandleFunc(pattern string, handler func(ResponseWriter, *Request)) {
	DefaultServeMux.HandleFunc(pattern, handler)
}

type Server struct {
	Addr              string
	Handler           Handler
	ReadTimeout       time.Duration
	ReadHeaderTimeout time.Duration
	WriteTimeout      time.Duration
	IdleTimeout       time.Duration
	MaxHeaderBytes    int

	mu         sync.Mutex
	listener   int
	listening  bool
	inShutdown bool
	conns      map[*conn]bool
	onShutdown []func()
}

type conn struct {
	fd     int
	remote string
	idle   bool
	srv    *Server
}

func (srv *Server) shuttingDown() bool {
	srv.mu.Lock()
	defer srv.mu.Unlock()
	return srv.inShutdown
}

func ListenAndServe(addr string, handler Handler) error {
	server := &Server{Addr: addr, Handler: handler}
	return server.ListenAndServe()
}

func (srv *Server) ListenAndServe() error {
	if srv.shuttingDown() {
		return ErrServerClosed
	}
	addr := srv.Addr
	if addr == "" {
		addr = ":http"
	}
	if strings.HasSuffix(addr, ":http") {
		addr = strings.TrimSuffix(addr, "http") + "80"
	}
	fd, cause := zerlListen(addr)
	if cause != "" {
		return errors.New(cause)
	}
	srv.mu.Lock()
	if srv.inShutdown {
		srv.mu.Unlock()
		zerlCloseFD(fd)
		return ErrServerClosed
	}
	srv.listener, srv.listening = fd, true
	srv.mu.Unlock()
	defer func() {
		srv.mu.Lock()
		srv.listening = false
		srv.mu.Unlock()
		zerlCloseFD(fd)
	}()
	for {
		c, remote, cause := zerlAccept(fd)
		if cause != "" {
			if srv.shuttingDown() {
				return ErrServerClosed
			}
			return errors.New(cause)
		}
		cn := &conn{fd: c, remote: remote, srv: srv, idle: true}
		srv.mu.Lock()
		if srv.inShutdown {
			srv.mu.Unlock()
			zerlCloseFD(c)
			return ErrServerClosed
		}
		if srv.conns == nil {
			srv.conns = make(map[*conn]bool)
		}
		srv.conns[cn] = true
		srv.mu.Unlock()
		go cn.serve()
	}
}

func (srv *Server) RegisterOnShutdown(f func()) {
	srv.mu.Lock()
	srv.onShutdown = append(srv.onShutdown, f)
	srv.mu.Unlock()
}

// beginShutdown stops accepting; it returns the functions registered to run.
func (srv *Server) beginShutdown() []func() {
	srv.mu.Lock()
	defer srv.mu.Unlock()
	srv.inShutdown = true
	if srv.listening {
		zerlShutdownFD(srv.listener)
	}
	return srv.onShutdown
}

// closeIdle shuts idle connections down; true when nothing is left.
func (srv *Server) closeIdle(all bool) bool {
	srv.mu.Lock()
	defer srv.mu.Unlock()
	for c := range srv.conns {
		if c.idle || all {
			zerlShutdownFD(c.fd)
		}
	}
	return len(srv.conns) == 0 && !srv.listening
}

// Shutdown stops the server gracefully: no new connections, idle ones closed, active ones
// finished; it returns the context's error when the context ends first.
func (srv *Server) Shutdown(ctx interface {
	Done() <-chan struct{}
	Err() error
}) error {
	for _, f := range srv.beginShutdown() {
		go f()
	}
	for {
		if srv.closeIdle(false) {
			return nil
		}
		select {
		case <-ctx.Done():
			return ctx.Err()
		default:
		}
		time.Sleep(10 * time.Millisecond)
	}
}

// Close stops the server at once, closing every connection.
func (srv *Server) Close() error {
	srv.beginShutdown()
	for !srv.closeIdle(true) {
		time.Sleep(5 * time.Millisecond)
	}
	return nil
}

func (srv *Server) SetKeepAlivesEnabled(v bool) {}

func millis(d time.Duration) int {
	if d <= 0 {
		return 0
	}
	if d < time.Millisecond {
		return 1
	}
	return int(d / time.Millisecond)
}

func (c *conn) setIdle(idle bool) bool {
	c.srv.mu.Lock()
	defer c.srv.mu.Unlock()
	c.idle = idle
	return c.srv.inShutdown
}

func (c *conn) serve() {
	srv := c.srv
	defer func() {
		if v := recover(); v != nil && v != ErrAbortHandler {
			log.Printf("http: panic serving %v: %v", c.remote, v)
		}
		zerlCloseFD(c.fd)
		srv.mu.Lock()
		delete(srv.conns, c)
		srv.mu.Unlock()
	}()
	maxHeader := srv.MaxHeaderBytes
	if maxHeader <= 0 {
		maxHeader = DefaultMaxHeaderBytes
	}
	first := true
	for {
		timeout := srv.ReadTimeout
		if !first && srv.IdleTimeout > 0 {
			timeout = srv.IdleTimeout
		}
		first = false
		wr := zerlReadRequest(c.fd, millis(timeout), maxHeader+4096)
		if wr.Idle {
			return
		}
		closing := c.setIdle(false)
		if wr.ErrCode != 0 {
			text := StatusText(wr.ErrCode)
			msg := strconv.Itoa(wr.ErrCode) + " " + text
			if wr.ErrCode == 400 && wr.Err != "" {
				msg += ": " + wr.Err
			}
			zerlWrite(c.fd, []byte("HTTP/1.1 "+strconv.Itoa(wr.ErrCode)+" "+text+
				"\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\n\r\n"+msg), 1000)
			return
		}
		req, err := c.request(wr)
		if err != nil {
			zerlWrite(c.fd, []byte("HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\n\r\n400 Bad Request"), 1000)
			return
		}
		w := &response{req: req, header: make(Header), closeAfter: wr.Close || closing}
		handler := srv.Handler
		if handler == nil {
			handler = DefaultServeMux
		}
		handler.ServeHTTP(w, req)
		if cause := zerlWrite(c.fd, w.wire(), millis(srv.WriteTimeout)); cause != "" || w.closeAfter {
			return
		}
		if c.setIdle(true) {
			return
		}
	}
}

func (c *conn) request(wr zerlWireRequest) (*Request, error) {
	req := &Request{Method: wr.Method, Proto: wr.Proto, ProtoMajor: wr.Major, ProtoMinor: wr.Minor,
		Header: make(Header), RemoteAddr: c.remote, RequestURI: wr.Target, Close: wr.Close}
	target := wr.Target
	if req.Method == "CONNECT" && !strings.HasPrefix(target, "/") {
		target = "http://" + target
	}
	u, err := url.ParseRequestURI(target)
	if err != nil {
		return nil, err
	}
	req.URL = u
	for i := 0; i+1 < len(wr.Header); i += 2 {
		req.Header.Add(wr.Header[i], wr.Header[i+1])
	}
	req.Host = u.Host
	if req.Host == "" {
		req.Host = req.Header.Get("Host")
	}
	delete(req.Header, "Host")
	if te := req.Header.Get("Transfer-Encoding"); te != "" {
		req.TransferEncoding = []string{"chunked"}
		req.ContentLength = -1
		delete(req.Header, "Transfer-Encoding")
	} else {
		req.ContentLength = int64(len(wr.Body))
	}
	if len(wr.Body) > 0 || req.ContentLength == -1 {
		req.Body = &bytesBody{data: wr.Body}
	} else {
		req.Body = NoBody
	}
	return req, nil
}
