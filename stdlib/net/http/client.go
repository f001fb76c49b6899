// Go declarations of the net/http host table: requests, responses and the client.

// NoBody is a Body without bytes.
var NoBody = noBody{}

type noBody struct{}

func (noBody) Read([]byte) (int, error) { return 0, io.EOF }
func (noBody) Close() error             { return nil }

type nopCloser struct{ io.Reader }

func (nopCloser) Close() error { return nil }

// bytesBody is a request body the server read whole.
type bytesBody struct {
	data   []byte
	closed bool
}

func (b *bytesBody) Read(p []byte) (int, error) {
	if b.closed {
		return 0, ErrBodyReadAfterClose
	}
	if len(b.data) == 0 {
		return 0, io.EOF
	}
	n := copy(p, b.data)
	b.data = b.data[n:]
	return n, nil
}

func (b *bytesBody) Close() error {
	b.closed = true
	return nil
}

func validMethod(method string) bool {
	if method == "" {
		return false
	}
	for i := 0; i < len(method); i++ {
		c := method[i]
		if c <= ' ' || c >= 0x7f || strings.IndexByte("\"(),/:;<=>?@[\\]{}", c) >= 0 {
			return false
		}
	}
	return true
}

func NewRequest(method, urlStr string, body io.Reader) (*Request, error) {
	if method == "" {
		method = "GET"
	}
	if !validMethod(method) {
		return nil, fmt.Errorf("net/http: invalid method %q", method)
	}
	u, err := url.Parse(urlStr)
	if err != nil {
		return nil, err
	}
	rc, ok := body.(io.ReadCloser)
	if !ok && body != nil {
		rc = nopCloser{body}
	}
	if strings.HasSuffix(u.Host, ":") {
		u.Host = strings.TrimSuffix(u.Host, ":")
	}
	req := &Request{Method: method, URL: u, Proto: "HTTP/1.1", ProtoMajor: 1, ProtoMinor: 1, Header: make(Header), Body: rc, Host: u.Host}
	if body != nil {
		if l, ok := body.(interface{ Len() int }); ok {
			req.ContentLength = int64(l.Len())
			if req.ContentLength == 0 {
				req.Body = NoBody
			}
		}
	}
	return req, nil
}

func (r *Request) ProtoAtLeast(major, minor int) bool {
	return r.ProtoMajor > major || r.ProtoMajor == major && r.ProtoMinor >= minor
}

func (r *Request) UserAgent() string { return r.Header.Get("User-Agent") }
func (r *Request) Referer() string   { return r.Header.Get("Referer") }

func (r *Request) Cookies() []*Cookie { return readCookies(r.Header, "") }

func (r *Request) Cookie(name string) (*Cookie, error) {
	for _, c := range readCookies(r.Header, name) {
		return c, nil
	}
	return nil, ErrNoCookie
}

func (r *Request) AddCookie(c *Cookie) {
	s := c.Name + "=" + c.Value
	if c := r.Header.Get("Cookie"); c != "" {
		r.Header.Set("Cookie", c+"; "+s)
	} else {
		r.Header.Set("Cookie", s)
	}
}

func (r *Request) SetBasicAuth(username, password string) {
	r.Header.Set("Authorization", "Basic "+base64Encode(username+":"+password))
}

func (r *Request) BasicAuth() (username, password string, ok bool) {
	auth := r.Header.Get("Authorization")
	const prefix = "Basic "
	if len(auth) < len(prefix) || !strings.EqualFold(auth[:len(prefix)], prefix) {
		return "", "", false
	}
	c, ok := base64Decode(auth[len(prefix):])
	if !ok {
		return "", "", false
	}
	username, password, ok = strings.Cut(c, ":")
	if !ok {
		return "", "", false
	}
	return username, password, true
}

func (r *Request) ParseForm() error {
	var err error
	if r.PostForm == nil {
		if r.Method == "POST" || r.Method == "PUT" || r.Method == "PATCH" {
			r.PostForm, err = parsePostForm(r)
		}
		if r.PostForm == nil {
			r.PostForm = make(url.Values)
		}
	}
	if r.Form == nil {
		if len(r.PostForm) > 0 {
			r.Form = make(url.Values)
			for k, v := range r.PostForm {
				r.Form[k] = append(r.Form[k], v...)
			}
		}
		var newValues url.Values
		if r.URL != nil {
			var e error
			newValues, e = url.ParseQuery(r.URL.RawQuery)
			if err == nil {
				err = e
			}
		}
		if newValues == nil {
			newValues = make(url.Values)
		}
		if r.Form == nil {
			r.Form = newValues
		} else {
			for k, v := range newValues {
				r.Form[k] = append(r.Form[k], v...)
			}
		}
	}
	return err
}

const maxFormSize = int64(10 << 20)

func parsePostForm(r *Request) (vs url.Values, err error) {
	if r.Body == nil {
		return nil, errors.New("missing form body")
	}
	ct := r.Header.Get("Content-Type")
	if ct == "" {
		ct = "application/octet-stream"
	}
	ct, _, _ = strings.Cut(ct, ";")
	ct = strings.ToLower(strings.TrimSpace(ct))
	if ct != "application/x-www-form-urlencoded" {
		return nil, nil
	}
	b, e := io.ReadAll(io.LimitReader(r.Body, maxFormSize+1))
	if e != nil {
		return nil, e
	}
	if int64(len(b)) > maxFormSize {
		return nil, errors.New("http: POST too large")
	}
	return url.ParseQuery(string(b))
}

// ParseMultipartForm parses the URL-encoded form; multipart bodies are not read.
func (r *Request) ParseMultipartForm(maxMemory int64) error { return r.ParseForm() }

func (r *Request) FormValue(key string) string {
	if r.Form == nil {
		r.ParseForm()
	}
	if vs := r.Form[key]; len(vs) > 0 {
		return vs[0]
	}
	return ""
}

func (r *Request) PostFormValue(key string) string {
	if r.PostForm == nil {
		r.ParseForm()
	}
	if vs := r.PostForm[key]; len(vs) > 0 {
		return vs[0]
	}
	return ""
}

func (r *Request) Clone() *Request {
	r2 := new(Request)
	*r2 = *r
	if r.URL != nil {
		u := *r.URL
		r2.URL = &u
	}
	r2.Header = r.Header.Clone()
	return r2
}

type Response struct {
	Status     string
	StatusCode int
	Proto      string
	ProtoMajor int
	ProtoMinor int

	Header Header
	Body   io.ReadCloser

	ContentLength    int64
	TransferEncoding []string
	Close            bool
	Uncompressed     bool
	Trailer          Header
	Request          *Request
}

func (r *Response) Cookies() []*Cookie { return readSetCookies(r.Header) }

func (r *Response) Location() (*url.URL, error) {
	lv := r.Header.Get("Location")
	if lv == "" {
		return nil, ErrNoLocation
	}
	if r.Request != nil && r.Request.URL != nil {
		return r.Request.URL.Parse(lv)
	}
	return url.Parse(lv)
}

func (r *Response) ProtoAtLeast(major, minor int) bool {
	return r.ProtoMajor > major || r.ProtoMajor == major && r.ProtoMinor >= minor
}

// clientBody streams a response body from the transfer.
type clientBody struct {
	h      int64
	mu     sync.Mutex
	closed bool
	err    error
}

func (b *clientBody) Read(p []byte) (int, error) {
	b.mu.Lock()
	defer b.mu.Unlock()
	if b.closed {
		return 0, ErrBodyReadAfterClose
	}
	if b.err != nil {
		return 0, b.err
	}
	n, eof, cause := zerlBodyRead(b.h, p)
	if cause != "" {
		b.err = errors.New(cause)
		return n, b.err
	}
	if eof {
		b.err = io.EOF
		return n, io.EOF
	}
	return n, nil
}

func (b *clientBody) Close() error {
	b.mu.Lock()
	defer b.mu.Unlock()
	if !b.closed {
		b.closed = true
		zerlBodyClose(b.h)
	}
	return nil
}

type RoundTripper interface {
	RoundTrip(*Request) (*Response, error)
}

type CookieJar interface {
	SetCookies(u *url.URL, cookies []*Cookie)
	Cookies(u *url.URL) []*Cookie
}

// Transport: the connections of the process's client core, pooled; Proxy is honoured when it is
// ProxyFromEnvironment or nil.
type Transport struct {
	Proxy                 func(*Request) (*url.URL, error)
	DisableKeepAlives     bool
	DisableCompression    bool
	MaxIdleConns          int
	MaxIdleConnsPerHost   int
	MaxConnsPerHost       int
	IdleConnTimeout       time.Duration
	ResponseHeaderTimeout time.Duration
	TLSHandshakeTimeout   time.Duration
	ExpectContinueTimeout time.Duration
	ForceAttemptHTTP2     bool
	envProxy              bool
}

var DefaultTransport RoundTripper = &Transport{Proxy: ProxyFromEnvironment, envProxy: true,
	MaxIdleConns: 100, IdleConnTimeout: 90 * time.Second, TLSHandshakeTimeout: 10 * time.Second,
	ExpectContinueTimeout: 1 * time.Second, ForceAttemptHTTP2: true}

func ProxyFromEnvironment(req *Request) (*url.URL, error) {
	s, cause := zerlProxyFromEnvironment(req.URL.String())
	if cause != "" {
		return nil, errors.New(cause)
	}
	if s == "" {
		return nil, nil
	}
	return url.Parse(s)
}

func ProxyURL(fixedURL *url.URL) func(*Request) (*url.URL, error) {
	return func(*Request) (*url.URL, error) { return fixedURL, nil }
}

// RoundTrip sends one request; redirects come back as responses.
func (t *Transport) RoundTrip(req *Request) (*Response, error) {
	return send(req, t, 0, nil, 0, true)
}

type Client struct {
	Transport     RoundTripper
	CheckRedirect func(req *Request, via []*Request) error
	Jar           CookieJar
	Timeout       time.Duration
}

var DefaultClient = &Client{}

func urlErrorOp(method string) string {
	if method == "" {
		return "Get"
	}
	return method[:1] + strings.ToLower(method[1:])
}

type clientError struct {
	text    string
	timeout bool
}

func (e *clientError) Error() string   { return e.text }
func (e *clientError) Timeout() bool   { return e.timeout }
func (e *clientError) Temporary() bool { return e.timeout }

func send(req *Request, t *Transport, timeout time.Duration, check func(string, string, int) string, jar int64, oneHop bool) (*Response, error) {
	if req.URL == nil {
		if req.Body != nil {
			req.Body.Close()
		}
		return nil, &url.Error{Op: urlErrorOp(req.Method), URL: "", Err: errors.New("http: nil Request.URL")}
	}
	in := zerlDoRequest{Method: req.Method, URL: req.URL.String(), Header: req.Header.flat(), TimeoutNs: int64(timeout),
		Jar: jar, Check: check, OneHop: oneHop}
	if in.Method == "" {
		in.Method = "GET"
	}
	if req.Host != "" && req.Host != req.URL.Host {
		in.Host = req.Host
	}
	if t != nil {
		in.NoCompression = t.DisableCompression
		in.NoProxy = t.Proxy == nil || !t.envProxy
	}
	if req.Body != nil && req.Body != NoBody {
		b, err := io.ReadAll(req.Body)
		req.Body.Close()
		if err != nil {
			return nil, &url.Error{Op: urlErrorOp(req.Method), URL: req.URL.Redacted(), Err: err}
		}
		in.Body, in.HasBody = b, true
	}
	res := zerlDo(in)
	if res.Failed {
		cause := error(&clientError{res.ErrText, res.Timeout})
		if res.URLError {
			return nil, &url.Error{Op: res.ErrOp, URL: res.ErrURL, Err: cause}
		}
		return nil, cause
	}
	last := req
	if res.URL != req.URL.String() || res.Method != req.Method {
		last = &Request{Method: res.Method, Header: make(Header), Proto: "HTTP/1.1", ProtoMajor: 1, ProtoMinor: 1}
		last.URL, _ = url.Parse(res.URL)
		if last.URL != nil {
			last.Host = last.URL.Host
		}
	}
	resp := &Response{Status: res.Status, StatusCode: res.StatusCode, Proto: res.Proto, ProtoMajor: res.ProtoMajor,
		ProtoMinor: res.ProtoMinor, Header: headerOf(res.Header), Body: &clientBody{h: res.Handle},
		ContentLength: res.ContentLength, Uncompressed: res.Uncompressed, Request: last}
	if req.Method == "HEAD" || res.StatusCode == 204 || res.StatusCode == 304 {
		resp.Body.Close()
		resp.Body = NoBody
	}
	return resp, nil
}

func (c *Client) Do(req *Request) (*Response, error) {
	var t *Transport
	switch rt := c.Transport.(type) {
	case nil:
		dt, ok := DefaultTransport.(*Transport)
		if !ok {
			return DefaultTransport.RoundTrip(req)
		}
		t = dt
	case *Transport:
		t = rt
	default:
		return rt.RoundTrip(req)
	}
	var check func(string, string, int) string
	if c.CheckRedirect != nil {
		via := []*Request{req}
		check = func(method, u string, n int) string {
			next := &Request{Method: method, Header: make(Header), Proto: "HTTP/1.1", ProtoMajor: 1, ProtoMinor: 1}
			next.URL, _ = url.Parse(u)
			if next.URL != nil {
				next.Host = next.URL.Host
			}
			err := c.CheckRedirect(next, via)
			via = append(via, next)
			if err == ErrUseLastResponse {
				return err.Error()
			}
			if err != nil {
				return err.Error()
			}
			return ""
		}
	}
	var jar int64
	var custom CookieJar
	if c.Jar != nil {
		if hj, ok := c.Jar.(interface{ ZerlJarHandle() int64 }); ok {
			jar = hj.ZerlJarHandle()
		} else {
			custom = c.Jar
		}
	}
	if custom != nil && req.URL != nil {
		for _, ck := range custom.Cookies(req.URL) {
			req.AddCookie(ck)
		}
	}
	resp, err := send(req, t, c.Timeout, check, jar, false)
	if err == nil && custom != nil {
		if rc := resp.Cookies(); len(rc) > 0 {
			custom.SetCookies(resp.Request.URL, rc)
		}
	}
	return resp, err
}

func (c *Client) Get(url string) (*Response, error) {
	req, err := NewRequest("GET", url, nil)
	if err != nil {
		return nil, err
	}
	return c.Do(req)
}

func (c *Client) Head(url string) (*Response, error) {
	req, err := NewRequest("HEAD", url, nil)
	if err != nil {
		return nil, err
	}
	return c.Do(req)
}

func (c *Client) Post(url, contentType string, body io.Reader) (*Response, error) {
	req, err := NewRequest("POST", url, body)
	if err != nil {
		return nil, err
	}
	req.Header.Set("Content-Type", contentType)
	return c.Do(req)
}

func (c *Client) PostForm(url string, data url.Values) (*Response, error) {
	return c.Post(url, "application/x-www-form-urlencoded", strings.NewReader(data.Encode()))
}

func (c *Client) CloseIdleConnections() {}

func Get(url string) (*Response, error)  { return DefaultClient.Get(url) }
func Head(url string) (*Response, error) { return DefaultClient.Head(url) }

func Post(url, contentType string, body io.Reader) (*Response, error) {
	return DefaultClient.Post(url, contentType, body)
}

func PostForm(url string, data url.Values) (*Response, error) { return DefaultClient.PostForm(url, data) }
