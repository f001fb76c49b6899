package main

import (
	"fmt"
	"io/fs"
	"os"
	"path"
	"path/filepath"
	"strings"
)

func main() {
	for _, p := range []string{"a//b/../c/", "", "/..", "x/./y.tar.gz", "/"} {
		d, f := path.Split(p)
		fmt.Printf("%q %q %q %q %q %q %v\n", path.Clean(p), path.Base(p), path.Dir(p), path.Ext(p), d, f, path.IsAbs(p))
	}
	fmt.Println(path.Join("a", "", "b/", "../c"), path.Join())
	fmt.Println(path.Match("*.go", "x.go"))
	fmt.Println(path.Match("[", "x"))
	fmt.Println(filepath.Rel("/a/b", "/a/c/d"))
	fmt.Println(filepath.Rel("a", "/b"))
	fmt.Println(filepath.SplitList("/bin:/usr/bin"), len(filepath.SplitList("")))
	dir, _ := os.MkdirTemp("", "wk")
	defer os.RemoveAll(dir)
	os.MkdirAll(filepath.Join(dir, "a", "b"), 0755)
	os.MkdirAll(filepath.Join(dir, "skip", "deep"), 0755)
	os.WriteFile(filepath.Join(dir, "a", "f1.txt"), []byte("x"), 0644)
	os.WriteFile(filepath.Join(dir, "a", "b", "f2.go"), []byte("xy"), 0644)
	os.WriteFile(filepath.Join(dir, "z.txt"), nil, 0644)
	filepath.Walk(dir, func(p string, info fs.FileInfo, err error) error {
		rel, _ := filepath.Rel(dir, p)
		if info.IsDir() && info.Name() == "skip" {
			return filepath.SkipDir
		}
		fmt.Println("walk", rel, info.IsDir(), info.Size())
		return nil
	})
	filepath.WalkDir(dir, func(p string, d fs.DirEntry, err error) error {
		rel, _ := filepath.Rel(dir, p)
		fmt.Println("walkdir", rel, d.IsDir(), d.Type())
		return nil
	})
	m, err := filepath.Glob(filepath.Join(dir, "*", "*.txt"))
	for _, x := range m {
		fmt.Println("glob", strings.TrimPrefix(x, dir))
	}
	fmt.Println(err)
	err = filepath.Walk("/nonexistent", func(p string, info fs.FileInfo, err error) error {
		fmt.Println("cb", p, info == nil, err)
		return err
	})
	fmt.Println(err)
	a, _ := filepath.Abs("x/y")
	wd, _ := os.Getwd()
	fmt.Println(a == filepath.Join(wd, "x/y"))
	_, err = filepath.EvalSymlinks("/nonexistent/q")
	fmt.Println(err)
	os.RemoveAll(dir)
}
