package main

import (
	"errors"
	"fmt"
	"io"
	"io/fs"
	"os"
	"strings"
)

func main() {
	// Errors of a missing file: texts, types and classification.
	_, err := os.Open("/nonexistent/x")
	var pe *os.PathError
	fmt.Println(err, os.IsNotExist(err), errors.Is(err, fs.ErrNotExist), errors.As(err, &pe), pe.Op)
	fmt.Printf("%T\n", err)

	tmp, err := os.MkdirTemp("", "zerl*x")
	fmt.Println(err, strings.HasSuffix(tmp, "x"))
	os.Chdir(tmp)
	defer os.RemoveAll(tmp)

	fmt.Println(os.WriteFile("a.txt", []byte("hello\nworld\n"), 0644))
	b, err := os.ReadFile("a.txt")
	fmt.Printf("%q %v\n", b, err)
	fi, err := os.Stat("a.txt")
	fmt.Println(fi.Name(), fi.Size(), fi.Mode(), fi.IsDir(), err)
	fmt.Println(os.MkdirAll("x/y/z", 0755), os.MkdirAll("x/y", 0755))
	fmt.Println(os.Mkdir("x", 0755), os.IsExist(os.Mkdir("x", 0755)))
	fi, _ = os.Stat("x")
	fmt.Println(fi.Mode(), fi.IsDir())
	fmt.Println(os.MkdirAll("a.txt/q", 0755))

	// Appending, closing twice, writing after close.
	f, _ := os.OpenFile("a.txt", os.O_APPEND|os.O_WRONLY, 0)
	f.WriteString("more\n")
	fmt.Println(f.Close(), f.Close())
	_, err = f.Write([]byte("x"))
	fmt.Println(err)

	// Reading, seeking, EOF.
	f, _ = os.Open("a.txt")
	buf := make([]byte, 4)
	n, err := f.Read(buf)
	fmt.Println(n, err, string(buf))
	off, err := f.Seek(-5, io.SeekEnd)
	fmt.Println(off, err)
	rest, _ := io.ReadAll(f)
	n, err = f.Read(buf)
	fmt.Printf("%q %d %v\n", rest, n, err)
	n, err = f.ReadAt(buf, 6)
	fmt.Println(n, err, string(buf))
	f.Close()

	// Folders: sorted entries, rename, remove.
	os.WriteFile("x/b.txt", nil, 0600)
	ents, err := os.ReadDir(".")
	for _, e := range ents {
		fmt.Println(e.Name(), e.IsDir(), e.Type())
	}
	fmt.Println(os.Rename("a.txt", "x/y/c.txt"), os.Rename("x", "x/y"))
	fmt.Println(os.Remove("x"), os.Remove("nothing"))
	fmt.Println(os.RemoveAll("x"), os.RemoveAll("x"))
	_, err = os.Stat("x")
	fmt.Println(os.IsNotExist(err))
	_, err = os.ReadFile(".")
	fmt.Println(err)
	fmt.Println(os.Chdir("/nonexistent"))

	// Environment.
	os.Setenv("ZERL_T", "v")
	fmt.Println(os.ExpandEnv("a $ZERL_T ${ZERL_T}b $ ${} $1 ${"), os.Getenv("ZERL_T"))
	fmt.Println(os.Setenv("", "x"), os.Unsetenv("ZERL_T"))
	v, ok := os.LookupEnv("ZERL_T")
	fmt.Printf("%q %v\n", v, ok)
	fmt.Println(os.Expand("$a-${bb}", func(k string) string { return "<" + k + ">" }))

	for _, m := range []os.FileMode{0, 0755 | os.ModeDir, 0644 | os.ModeSymlink, os.ModeNamedPipe | os.ModeSetuid | 0700} {
		fmt.Println(m, m.IsDir(), m.IsRegular(), m.Perm())
	}
}
