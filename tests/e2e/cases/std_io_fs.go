package main

import (
	"errors"
	"fmt"
	"io"
	"io/fs"
	"os"
	"path/filepath"
	"strings"
	"text/template"
	"time"
)

// one file "only.txt", no directory reading
type tinyFS struct{}

type tinyFile struct{ r *strings.Reader }

type tinyInfo struct{}

func (tinyInfo) Name() string       { return "only.txt" }
func (tinyInfo) Size() int64        { return 5 }
func (tinyInfo) Mode() fs.FileMode  { return 0o444 }
func (tinyInfo) ModTime() time.Time { return time.Time{} }
func (tinyInfo) IsDir() bool        { return false }
func (tinyInfo) Sys() any           { return nil }

func (f *tinyFile) Stat() (fs.FileInfo, error) { return tinyInfo{}, nil }
func (f *tinyFile) Read(b []byte) (int, error) { return f.r.Read(b) }
func (f *tinyFile) Close() error               { return nil }

func (tinyFS) Open(name string) (fs.File, error) {
	if name == "only.txt" || name == "." {
		return &tinyFile{strings.NewReader("tiny!")}, nil
	}
	return nil, &fs.PathError{Op: "open", Path: name, Err: fs.ErrNotExist}
}

func main() {
	dir, _ := os.MkdirTemp("", "fsx")
	defer os.RemoveAll(dir)
	for _, f := range []string{"a.txt", "b.tmpl", "sub/c.txt", "sub/d.tmpl", "sub/deep/e.txt"} {
		p := filepath.Join(dir, f)
		os.MkdirAll(filepath.Dir(p), 0o755)
		os.WriteFile(p, []byte("<"+f+">{{.}}"), 0o644)
	}
	fsys := os.DirFS(dir)
	b, err := fs.ReadFile(fsys, "sub/c.txt")
	fmt.Printf("%s %v\n", b, err)
	_, err = fs.ReadFile(fsys, "nope")
	fmt.Println(errors.Is(err, fs.ErrNotExist), strings.Replace(err.Error(), dir, "DIR", 1))
	_, err = fsys.Open("../x")
	fmt.Println(err)
	_, err = fs.Stat(fsys, "/abs")
	fmt.Println(err)
	info, err := fs.Stat(fsys, "sub")
	fmt.Println(info.Name(), info.IsDir(), err)
	ents, err := fs.ReadDir(fsys, "sub")
	for _, e := range ents {
		fmt.Print(e.Name(), " ", e.IsDir(), "; ")
	}
	fmt.Println(err)
	for _, pat := range []string{"*.txt", "*/*.tmpl", "sub/*/*", "nope*", "a.txt", "nope.txt", "[", "*/[", "s?b/deep"} {
		m, err := fs.Glob(fsys, pat)
		fmt.Printf("%s: %q %v\n", pat, m, err)
	}
	err = fs.WalkDir(fsys, ".", func(p string, d fs.DirEntry, err error) error {
		if err != nil {
			return err
		}
		fmt.Print(p, ":", d.IsDir(), " ")
		if d.Name() == "deep" {
			return fs.SkipDir
		}
		return nil
	})
	fmt.Println(err)
	err = fs.WalkDir(fsys, "missing", func(p string, d fs.DirEntry, err error) error {
		fmt.Print(p, " ", d == nil, " ")
		return err
	})
	fmt.Println(errors.Is(err, fs.ErrNotExist))
	sub, err := fs.Sub(fsys, "sub")
	fmt.Println(err)
	m, err := fs.Glob(sub, "*/*.txt")
	fmt.Printf("%q %v\n", m, err)
	b, err = fs.ReadFile(sub, "deep/e.txt")
	fmt.Printf("%s %v\n", b, err)
	_, err = sub.Open("../a.txt")
	fmt.Println(err)
	sub2, _ := fs.Sub(sub, "deep")
	ents, err = fs.ReadDir(sub2, ".")
	fmt.Println(len(ents), err)
	_, err = fs.Sub(fsys, "/x")
	fmt.Println(err)
	same, _ := fs.Sub(fsys, ".")
	fmt.Println(same == fsys)

	b, err = fs.ReadFile(tinyFS{}, "only.txt")
	fmt.Printf("%s %v\n", b, err)
	_, err = fs.ReadDir(tinyFS{}, ".")
	fmt.Println(err)
	m, err = fs.Glob(tinyFS{}, "*.txt")
	fmt.Println(m, err)
	de := fs.FileInfoToDirEntry(tinyInfo{})
	i2, _ := de.Info()
	fmt.Println(de.Name(), de.IsDir(), de.Type(), i2.Size(), fs.FileInfoToDirEntry(nil) == nil)

	t, err := template.ParseFS(fsys, "*.tmpl", "sub/*.tmpl")
	fmt.Println(err, t.Name())
	t.ExecuteTemplate(os.Stdout, "d.tmpl", 7)
	fmt.Println()
	_, err = template.New("x").ParseFS(fsys, "*.none")
	fmt.Println(err)
	r, _ := sub.Open("c.txt")
	all, _ := io.ReadAll(r)
	fmt.Println(string(all))
}
