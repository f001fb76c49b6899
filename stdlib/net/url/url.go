// Go declarations of the net/url host table (the table supplies the package clause, the
// imports and the host records URL and Userinfo).

type Error struct {
	Op  string
	URL string
	Err error
}

func (e *Error) Unwrap() error { return e.Err }
func (e *Error) Error() string { return e.Op + " " + strconv.Quote(e.URL) + ": " + e.Err.Error() }

func (e *Error) Timeout() bool {
	t, ok := e.Err.(interface{ Timeout() bool })
	return ok && t.Timeout()
}

func (e *Error) Temporary() bool {
	t, ok := e.Err.(interface{ Temporary() bool })
	return ok && t.Temporary()
}

type EscapeError string

func (e EscapeError) Error() string { return "invalid URL escape " + strconv.Quote(string(e)) }

type InvalidHostError string

func (e InvalidHostError) Error() string {
	return "invalid character " + strconv.Quote(string(e)) + " in host name"
}

// The cause as Go's parser types it.
func causeOf(text string) error {
	if s, ok := cutAround(text, "invalid URL escape ", ""); ok {
		return EscapeError(s)
	}
	if s, ok := cutAround(text, "invalid character ", " in host name"); ok {
		return InvalidHostError(s)
	}
	return errors.New(text)
}

func cutAround(text, prefix, suffix string) (string, bool) {
	if !strings.HasPrefix(text, prefix) || !strings.HasSuffix(text, suffix) || len(text) < len(prefix)+len(suffix)+2 {
		return "", false
	}
	q := text[len(prefix) : len(text)-len(suffix)]
	if q[0] != '"' || q[len(q)-1] != '"' {
		return "", false
	}
	s, err := strconv.Unquote(q)
	return s, err == nil
}

func parseResult(u *URL, op, raw, cause string) (*URL, error) {
	if op != "" {
		return nil, &Error{op, raw, causeOf(cause)}
	}
	return u, nil
}

func Parse(rawURL string) (*URL, error)         { return parseResult(zerlParse(rawURL, false)) }
func ParseRequestURI(rawURL string) (*URL, error) { return parseResult(zerlParse(rawURL, true)) }

func (u *URL) Parse(ref string) (*URL, error) { return parseResult(zerlParseRef(u, ref)) }
func (u *URL) IsAbs() bool                    { return u.Scheme != "" }

func (u *URL) Query() Values {
	v, _ := ParseQuery(u.RawQuery)
	return v
}

func (u *URL) JoinPath(elem ...string) *URL { return zerlJoinPath(u, elem) }

func (u *URL) MarshalBinary() (text []byte, err error) { return []byte(u.String()), nil }

func (u *URL) UnmarshalBinary(text []byte) error {
	u1, err := Parse(string(text))
	if err != nil {
		return err
	}
	*u = *u1
	return nil
}

func JoinPath(base string, elem ...string) (result string, err error) {
	u, err := Parse(base)
	if err != nil {
		return
	}
	result = u.JoinPath(elem...).String()
	return
}

func User(username string) *Userinfo { return &Userinfo{username, "", false} }

func UserPassword(username, password string) *Userinfo { return &Userinfo{username, password, true} }

func (u *Userinfo) Username() string {
	if u == nil {
		return ""
	}
	return u.username
}

func (u *Userinfo) Password() (string, bool) {
	if u == nil {
		return "", false
	}
	return u.password, u.passwordSet
}

func QueryUnescape(s string) (string, error) { return unescapeResult(zerlUnescape(s, false)) }
func PathUnescape(s string) (string, error)  { return unescapeResult(zerlUnescape(s, true)) }

func unescapeResult(s, cause string) (string, error) {
	if cause != "" {
		return "", causeOf(cause)
	}
	return s, nil
}

type Values map[string][]string

func (v Values) Get(key string) string {
	if v == nil {
		return ""
	}
	vs := v[key]
	if len(vs) == 0 {
		return ""
	}
	return vs[0]
}

func (v Values) Set(key, value string) { v[key] = []string{value} }
func (v Values) Add(key, value string) { v[key] = append(v[key], value) }
func (v Values) Del(key string)        { delete(v, key) }

func (v Values) Has(key string) bool {
	_, ok := v[key]
	return ok
}

func (v Values) Encode() string {
	if v == nil {
		return ""
	}
	return zerlEncode(v)
}

func ParseQuery(query string) (Values, error) {
	m, cause := zerlParseQuery(query)
	v := Values(m)
	if v == nil {
		v = Values{}
	}
	if cause != "" {
		return v, causeOf(cause)
	}
	return v, nil
}
