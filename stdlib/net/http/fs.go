// Go declarations of the net/http host table: serving files. Ranges, Last-Modified and
// conditional requests are not done; the media type comes from the extension or the content.

type FileSystem interface {
	Open(name string) (File, error)
}

type File interface {
	io.Closer
	io.Reader
	io.Seeker
	Readdir(count int) ([]fs.FileInfo, error)
	Stat() (fs.FileInfo, error)
}

type Dir string

func (d Dir) Open(name string) (File, error) {
	if strings.ContainsRune(name, 0) || strings.Contains(name, "\\") {
		return nil, errors.New("http: invalid character in file path")
	}
	dir := string(d)
	if dir == "" {
		dir = "."
	}
	f, err := os.Open(dir + "/" + strings.TrimPrefix(cleanPlain("/"+name), "/"))
	if err != nil {
		return nil, err
	}
	return f, nil
}

var builtinMediaTypes = map[string]string{
	".avif": "image/avif", ".css": "text/css; charset=utf-8", ".gif": "image/gif",
	".htm": "text/html; charset=utf-8", ".html": "text/html; charset=utf-8", ".jpeg": "image/jpeg",
	".jpg": "image/jpeg", ".js": "text/javascript; charset=utf-8", ".json": "application/json",
	".mjs": "text/javascript; charset=utf-8", ".pdf": "application/pdf", ".png": "image/png",
	".svg": "image/svg+xml", ".wasm": "application/wasm", ".webp": "image/webp",
	".xml": "text/xml; charset=utf-8",
}

func toHTTPError(err error) (msg string, httpStatus int) {
	if os.IsNotExist(err) {
		return "404 page not found", StatusNotFound
	}
	if os.IsPermission(err) {
		return "403 Forbidden", StatusForbidden
	}
	return "500 Internal Server Error", StatusInternalServerError
}

func localRedirect(w ResponseWriter, r *Request, newPath string) {
	if q := r.URL.RawQuery; q != "" {
		newPath += "?" + q
	}
	w.Header().Set("Location", newPath)
	w.WriteHeader(StatusMovedPermanently)
}

func baseName(p string) string {
	p = strings.TrimRight(p, "/")
	if i := strings.LastIndex(p, "/"); i >= 0 {
		p = p[i+1:]
	}
	if p == "" {
		return "/"
	}
	return p
}

func serveFile(w ResponseWriter, r *Request, fsys FileSystem, name string, redirect bool) {
	const indexPage = "/index.html"
	if strings.HasSuffix(r.URL.Path, indexPage) {
		localRedirect(w, r, "./")
		return
	}
	f, err := fsys.Open(name)
	if err != nil {
		msg, code := toHTTPError(err)
		Error(w, msg, code)
		return
	}
	defer f.Close()
	d, err := f.Stat()
	if err != nil {
		msg, code := toHTTPError(err)
		Error(w, msg, code)
		return
	}
	if redirect {
		url := r.URL.Path
		if d.IsDir() {
			if url == "" || url[len(url)-1] != '/' {
				localRedirect(w, r, baseName(url)+"/")
				return
			}
		} else if url != "" && url[len(url)-1] == '/' {
			localRedirect(w, r, "../"+baseName(url))
			return
		}
	}
	if d.IsDir() {
		index := strings.TrimSuffix(name, "/") + indexPage
		if ff, err := fsys.Open(index); err == nil {
			defer ff.Close()
			if dd, err := ff.Stat(); err == nil && !dd.IsDir() {
				f, d = ff, dd
			}
		}
	}
	if d.IsDir() {
		dirList(w, f)
		return
	}
	data, err := io.ReadAll(f)
	if err != nil {
		msg, code := toHTTPError(err)
		Error(w, msg, code)
		return
	}
	if _, ok := w.Header()["Content-Type"]; !ok {
		ext := ""
		if i := strings.LastIndex(d.Name(), "."); i >= 0 {
			ext = strings.ToLower(d.Name()[i:])
		}
		ct, known := builtinMediaTypes[ext]
		if !known {
			ct = DetectContentType(data)
		}
		w.Header().Set("Content-Type", ct)
	}
	w.Header().Set("Content-Length", strconv.Itoa(len(data)))
	w.WriteHeader(StatusOK)
	if r.Method != "HEAD" {
		w.Write(data)
	}
}

func dirList(w ResponseWriter, f File) {
	dirs, err := f.Readdir(-1)
	if err != nil {
		Error(w, "Error reading directory", StatusInternalServerError)
		return
	}
	sort.Slice(dirs, func(i, j int) bool { return dirs[i].Name() < dirs[j].Name() })
	w.Header().Set("Content-Type", "text/html; charset=utf-8")
	fmt.Fprintf(w, "<pre>\n")
	for _, d := range dirs {
		name := d.Name()
		if d.IsDir() {
			name += "/"
		}
		u := url.URL{Path: name}
		fmt.Fprintf(w, "<a href=\"%s\">%s</a>\n", u.String(), htmlReplacer.Replace(name))
	}
	fmt.Fprintf(w, "</pre>\n")
}

// ServeFile replies with the named file or directory; a path with ".." is refused.
func ServeFile(w ResponseWriter, r *Request, name string) {
	for _, part := range strings.FieldsFunc(r.URL.Path, func(c rune) bool { return c == '/' || c == '\\' }) {
		if part == ".." {
			Error(w, "invalid URL path", StatusBadRequest)
			return
		}
	}
	dir, file := ".", name
	if i := strings.LastIndex(name, "/"); i >= 0 {
		dir, file = name[:i+1], name[i+1:]
	}
	serveFile(w, r, Dir(dir), file, false)
}

type fileHandler struct {
	root FileSystem
}

func FileServer(root FileSystem) Handler { return &fileHandler{root} }

func (f *fileHandler) ServeHTTP(w ResponseWriter, r *Request) {
	upath := r.URL.Path
	if !strings.HasPrefix(upath, "/") {
		upath = "/" + upath
		r.URL.Path = upath
	}
	serveFile(w, r, f.root, cleanPath(upath), true)
}
