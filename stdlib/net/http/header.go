// Go declarations of the net/http host table: headers, cookies, status codes, errors.

type Header map[string][]string

func (h Header) Add(key, value string) {
	key = CanonicalHeaderKey(key)
	h[key] = append(h[key], value)
}

func (h Header) Set(key, value string) { h[CanonicalHeaderKey(key)] = []string{value} }

func (h Header) Get(key string) string {
	if h == nil {
		return ""
	}
	v := h[CanonicalHeaderKey(key)]
	if len(v) == 0 {
		return ""
	}
	return v[0]
}

func (h Header) Values(key string) []string {
	if h == nil {
		return nil
	}
	return h[CanonicalHeaderKey(key)]
}

func (h Header) Del(key string) { delete(h, CanonicalHeaderKey(key)) }

func (h Header) Clone() Header {
	if h == nil {
		return nil
	}
	h2 := make(Header, len(h))
	for k, vv := range h {
		vv2 := make([]string, len(vv))
		copy(vv2, vv)
		h2[k] = vv2
	}
	return h2
}

func (h Header) sortedKeys() []string {
	keys := make([]string, 0, len(h))
	for k := range h {
		keys = append(keys, k)
	}
	sort.Strings(keys)
	return keys
}

var headerNewlines = strings.NewReplacer("\n", " ", "\r", " ")

// Write writes the header in wire format, keys sorted.
func (h Header) Write(w io.Writer) error {
	for _, k := range h.sortedKeys() {
		for _, v := range h[k] {
			v = strings.TrimSpace(headerNewlines.Replace(v))
			if _, err := io.WriteString(w, k+": "+v+"\r\n"); err != nil {
				return err
			}
		}
	}
	return nil
}

// flat gives name, value, name, value ... for the natives.
func (h Header) flat() []string {
	var out []string
	for _, k := range h.sortedKeys() {
		for _, v := range h[k] {
			out = append(out, k, v)
		}
	}
	return out
}

func headerOf(flat []string) Header {
	h := Header{}
	for i := 0; i+1 < len(flat); i += 2 {
		h[flat[i]] = append(h[flat[i]], flat[i+1])
	}
	return h
}

const TimeFormat = "Mon, 02 Jan 2006 15:04:05 GMT"

const DefaultMaxHeaderBytes = 1 << 20

type SameSite int

const (
	SameSiteDefaultMode SameSite = iota + 1
	SameSiteLaxMode
	SameSiteStrictMode
	SameSiteNoneMode
)

type Cookie struct {
	Name  string
	Value string

	Path       string
	Domain     string
	Expires    time.Time
	RawExpires string

	MaxAge   int
	Secure   bool
	HttpOnly bool
	SameSite SameSite
	Raw      string
	Unparsed []string
}

// String gives the Set-Cookie form, or the Cookie header form when only Name and Value are set.
func (c *Cookie) String() string {
	if c == nil {
		return ""
	}
	var exp int64
	if !c.Expires.IsZero() && c.Expires.Unix() >= -11644473600 {
		exp = c.Expires.Unix()
	}
	return zerlCookieString(c.Name, c.Value, c.Path, c.Domain, exp, c.MaxAge, c.Secure, c.HttpOnly, int(c.SameSite))
}

func (c *Cookie) Valid() error {
	if c == nil {
		return errors.New("http: nil Cookie")
	}
	if c.Name == "" || zerlCookieString(c.Name, "", "", "", 0, 0, false, false, 0) == "" {
		return errors.New("http: invalid Cookie.Name")
	}
	return nil
}

func cookiesOf(flat []string) []*Cookie {
	var out []*Cookie
	for i := 0; i+11 < len(flat); i += 12 {
		f := flat[i : i+12]
		c := &Cookie{Name: f[0], Value: f[1], Path: f[2], Domain: f[3], RawExpires: f[5], Secure: f[7] != "", HttpOnly: f[8] != "", Raw: f[10]}
		if f[4] != "" {
			sec, _ := strconv.ParseInt(f[4], 10, 64)
			c.Expires = time.Unix(sec, 0)
		}
		c.MaxAge, _ = strconv.Atoi(f[6])
		ss, _ := strconv.Atoi(f[9])
		c.SameSite = SameSite(ss)
		if f[11] != "" {
			c.Unparsed = strings.Split(f[11], "\n")
		}
		out = append(out, c)
	}
	return out
}

func readSetCookies(h Header) []*Cookie { return cookiesOf(zerlReadSetCookies(h["Set-Cookie"])) }

// readCookies parses the Cookie header lines of a request, keeping those named filter ("" all).
func readCookies(h Header, filter string) []*Cookie {
	var out []*Cookie
	for _, line := range h["Cookie"] {
		for _, part := range strings.Split(strings.TrimSpace(line), ";") {
			part = strings.TrimSpace(part)
			if part == "" {
				continue
			}
			name, val, _ := strings.Cut(part, "=")
			if !validCookieName(name) || (filter != "" && filter != name) {
				continue
			}
			if len(val) > 1 && val[0] == '"' && val[len(val)-1] == '"' {
				val = val[1 : len(val)-1]
			}
			if !validCookieValue(val) {
				continue
			}
			out = append(out, &Cookie{Name: name, Value: val})
		}
	}
	return out
}

func validCookieName(s string) bool {
	if s == "" {
		return false
	}
	for i := 0; i < len(s); i++ {
		c := s[i]
		if c <= ' ' || c >= 0x7f || strings.IndexByte("\"(),/:;<=>?@[\\]{}", c) >= 0 {
			return false
		}
	}
	return true
}

func validCookieValue(s string) bool {
	for i := 0; i < len(s); i++ {
		c := s[i]
		if !(0x20 <= c && c < 0x7f && c != '"' && c != ';' && c != '\\') {
			return false
		}
	}
	return true
}

// SetCookie adds a Set-Cookie header to the response; an invalid cookie is dropped.
func SetCookie(w ResponseWriter, cookie *Cookie) {
	if v := cookie.String(); v != "" {
		w.Header().Add("Set-Cookie", v)
	}
}

const (
	MethodGet     = "GET"
	MethodHead    = "HEAD"
	MethodPost    = "POST"
	MethodPut     = "PUT"
	MethodPatch   = "PATCH"
	MethodDelete  = "DELETE"
	MethodConnect = "CONNECT"
	MethodOptions = "OPTIONS"
	MethodTrace   = "TRACE"
)

const (
	StatusContinue           = 100
	StatusSwitchingProtocols = 101
	StatusProcessing         = 102
	StatusEarlyHints         = 103

	StatusOK                   = 200
	StatusCreated              = 201
	StatusAccepted             = 202
	StatusNonAuthoritativeInfo = 203
	StatusNoContent            = 204
	StatusResetContent         = 205
	StatusPartialContent       = 206
	StatusMultiStatus          = 207
	StatusAlreadyReported      = 208
	StatusIMUsed               = 226

	StatusMultipleChoices  = 300
	StatusMovedPermanently = 301
	StatusFound            = 302
	StatusSeeOther         = 303
	StatusNotModified      = 304
	StatusUseProxy         = 305

	StatusTemporaryRedirect = 307
	StatusPermanentRedirect = 308

	StatusBadRequest                   = 400
	StatusUnauthorized                 = 401
	StatusPaymentRequired              = 402
	StatusForbidden                    = 403
	StatusNotFound                     = 404
	StatusMethodNotAllowed             = 405
	StatusNotAcceptable                = 406
	StatusProxyAuthRequired            = 407
	StatusRequestTimeout               = 408
	StatusConflict                     = 409
	StatusGone                         = 410
	StatusLengthRequired               = 411
	StatusPreconditionFailed           = 412
	StatusRequestEntityTooLarge        = 413
	StatusRequestURITooLong            = 414
	StatusUnsupportedMediaType         = 415
	StatusRequestedRangeNotSatisfiable = 416
	StatusExpectationFailed            = 417
	StatusTeapot                       = 418
	StatusMisdirectedRequest           = 421
	StatusUnprocessableEntity          = 422
	StatusLocked                       = 423
	StatusFailedDependency             = 424
	StatusTooEarly                     = 425
	StatusUpgradeRequired              = 426
	StatusPreconditionRequired         = 428
	StatusTooManyRequests              = 429
	StatusRequestHeaderFieldsTooLarge  = 431
	StatusUnavailableForLegalReasons   = 451

	StatusInternalServerError           = 500
	StatusNotImplemented                = 501
	StatusBadGateway                    = 502
	StatusServiceUnavailable            = 503
	StatusGatewayTimeout                = 504
	StatusHTTPVersionNotSupported       = 505
	StatusVariantAlsoNegotiates         = 506
	StatusInsufficientStorage           = 507
	StatusLoopDetected                  = 508
	StatusNotExtended                   = 510
	StatusNetworkAuthenticationRequired = 511
)

var (
	ErrUseLastResponse = errors.New("net/http: use last response")
	ErrNoCookie        = errors.New("http: named cookie not present")
	ErrNoLocation      = errors.New("http: no Location header in response")
	ErrServerClosed    = errors.New("http: Server closed")
	ErrBodyNotAllowed  = errors.New("http: request method or response status code does not allow body")
	ErrMissingFile     = errors.New("http: no such file")
	ErrAbortHandler    = errors.New("net/http: abort Handler")
	ErrHandlerTimeout  = errors.New("http: Handler timeout")
	ErrBodyReadAfterClose = errors.New("http: invalid Read on closed Body")
)

func ParseHTTPVersion(vers string) (major, minor int, ok bool) {
	switch vers {
	case "HTTP/1.1":
		return 1, 1, true
	case "HTTP/1.0":
		return 1, 0, true
	}
	if !strings.HasPrefix(vers, "HTTP/") {
		return 0, 0, false
	}
	if len(vers) != len("HTTP/X.Y") || vers[6] != '.' {
		return 0, 0, false
	}
	maj, err := strconv.ParseUint(vers[5:6], 10, 0)
	if err != nil {
		return 0, 0, false
	}
	min, err := strconv.ParseUint(vers[7:8], 10, 0)
	if err != nil {
		return 0, 0, false
	}
	return int(maj), int(min), true
}

const base64Chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"

func base64Encode(s string) string {
	var b strings.Builder
	for i := 0; i < len(s); i += 3 {
		var n uint32
		k := len(s) - i
		if k > 3 {
			k = 3
		}
		for j := 0; j < 3; j++ {
			n <<= 8
			if j < k {
				n |= uint32(s[i+j])
			}
		}
		for j := 0; j < 4; j++ {
			if j <= k {
				b.WriteByte(base64Chars[(n>>(18-6*uint(j)))&63])
			} else {
				b.WriteByte('=')
			}
		}
	}
	return b.String()
}

func base64Decode(s string) (string, bool) {
	if len(s)%4 != 0 {
		return "", false
	}
	out := make([]byte, 0, len(s)/4*3)
	for i := 0; i < len(s); i += 4 {
		var n uint32
		pad := 0
		for j := 0; j < 4; j++ {
			c := s[i+j]
			n <<= 6
			if c == '=' && i+4 == len(s) && j >= 2 {
				pad++
				continue
			}
			if pad > 0 {
				return "", false
			}
			k := strings.IndexByte(base64Chars, c)
			if k < 0 {
				return "", false
			}
			n |= uint32(k)
		}
		out = append(out, byte(n>>16), byte(n>>8), byte(n))
		out = out[:len(out)-pad]
	}
	return string(out), true
}
