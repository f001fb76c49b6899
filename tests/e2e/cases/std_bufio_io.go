package main

import (
	"bufio"
	"fmt"
	"io"
	"os"
	"strings"
)

func main() {
	sc := bufio.NewScanner(strings.NewReader("one two\nthree\r\n\nlast"))
	for sc.Scan() {
		fmt.Printf("%q\n", sc.Text())
	}
	sc = bufio.NewScanner(strings.NewReader("  héllo  wörld\t x "))
	sc.Split(bufio.ScanWords)
	for sc.Scan() {
		fmt.Printf("%q ", sc.Text())
	}
	fmt.Println()
	sc = bufio.NewScanner(strings.NewReader("aé\xffz"))
	sc.Split(bufio.ScanRunes)
	for sc.Scan() {
		fmt.Printf("%q ", sc.Text())
	}
	fmt.Println()
	sc = bufio.NewScanner(strings.NewReader(strings.Repeat("x", 100) + "\n"))
	sc.Buffer(make([]byte, 10), 50)
	fmt.Println(sc.Scan(), sc.Err())
	r := bufio.NewReaderSize(strings.NewReader("line1\nline2 is long enough\nend"), 16)
	for {
		s, err := r.ReadString('\n')
		fmt.Printf("%q %v\n", s, err)
		if err != nil {
			break
		}
	}
	r = bufio.NewReaderSize(strings.NewReader("abcdefghijklmnopqrstuvwxyz\nshort\r\n"), 16)
	for {
		l, pre, err := r.ReadLine()
		fmt.Printf("%q %v %v\n", l, pre, err)
		if err != nil {
			break
		}
	}
	r = bufio.NewReader(strings.NewReader("héllo"))
	c, sz, err := r.ReadRune()
	fmt.Println(c, sz, err)
	c, sz, err = r.ReadRune()
	fmt.Println(c, sz, err, r.UnreadRune(), r.UnreadRune())
	p, err := r.Peek(3)
	fmt.Printf("%q %v %d\n", p, err, r.Buffered())
	p, err = r.Peek(10)
	fmt.Printf("%q %v\n", p, err)
	n, err := r.Discard(2)
	fmt.Println(n, err)
	b, _ := r.ReadByte()
	fmt.Println(b, r.UnreadByte(), r.UnreadByte())
	w := bufio.NewWriterSize(os.Stdout, 8)
	fmt.Fprintf(w, "%d-%s|", 42, "abcdefghijk")
	w.WriteRune('é')
	w.WriteByte('\n')
	fmt.Println(w.Buffered(), w.Available())
	w.Flush()
	pr, pw := io.Pipe()
	go func() {
		fmt.Fprint(pw, "piped ")
		fmt.Fprint(pw, "data")
		pw.Close()
	}()
	all, err := io.ReadAll(pr)
	fmt.Printf("%q %v\n", all, err)
	pr, pw = io.Pipe()
	pr.Close()
	_, err = pw.Write([]byte("x"))
	fmt.Println(err)
	var sb strings.Builder
	mw := io.MultiWriter(&sb, &sb)
	io.Copy(mw, io.MultiReader(strings.NewReader("ab"), strings.NewReader("cd")))
	fmt.Println(sb.String())
	lr := io.LimitReader(strings.NewReader("0123456789"), 4)
	bb, _ := io.ReadAll(lr)
	fmt.Println(string(bb))
	sr := io.NewSectionReader(strings.NewReader("0123456789"), 2, 5)
	bb, _ = io.ReadAll(sr)
	fmt.Println(string(bb), sr.Size())
	buf := make([]byte, 8)
	n, err = io.ReadFull(strings.NewReader("abc"), buf)
	fmt.Println(n, err)
	n, err = io.ReadFull(strings.NewReader(""), buf)
	fmt.Println(n, err)
	var tee strings.Builder
	io.ReadAll(io.TeeReader(strings.NewReader("tee"), &tee))
	fmt.Println(tee.String())
	nn, err := io.CopyN(io.Discard, strings.NewReader("abc"), 5)
	fmt.Println(nn, err)
}
