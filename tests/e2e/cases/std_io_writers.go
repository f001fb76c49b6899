package main

import (
	"bufio"
	"bytes"
	"crypto/md5"
	"crypto/sha256"
	"encoding/base64"
	"encoding/hex"
	"errors"
	"fmt"
	"hash/crc32"
	"io"
	"os"
	"strings"
)

type upperWriter struct{ w io.Writer }

func (u upperWriter) Write(p []byte) (int, error) {
	return u.w.Write(bytes.ToUpper(p))
}

type countingReader struct {
	r io.Reader
	n int
}

func (c *countingReader) Read(p []byte) (int, error) {
	n, err := c.r.Read(p)
	c.n += n
	return n, err
}

func main() {
	sc := bufio.NewScanner(strings.NewReader("alpha beta\tgamma\n\ndelta  "))
	sc.Split(bufio.ScanWords)
	var words []string
	for sc.Scan() {
		words = append(words, sc.Text())
	}
	fmt.Printf("%q\n", words)
	sc = bufio.NewScanner(strings.NewReader("héllo"))
	sc.Split(bufio.ScanRunes)
	for sc.Scan() {
		fmt.Print(sc.Text(), "|")
	}
	fmt.Println()
	sc = bufio.NewScanner(strings.NewReader("a\r\nb\n\nc"))
	for sc.Scan() {
		fmt.Printf("%q ", sc.Text())
	}
	fmt.Println()
	sc = bufio.NewScanner(strings.NewReader(strings.Repeat("x", 100) + "\nshort\n"))
	sc.Buffer(make([]byte, 10), 50)
	for sc.Scan() {
		fmt.Println("line", sc.Text())
	}
	fmt.Println("err:", sc.Err(), errors.Is(sc.Err(), bufio.ErrTooLong))
	sc = bufio.NewScanner(strings.NewReader("1,2,3,,4"))
	sc.Split(func(data []byte, atEOF bool) (int, []byte, error) {
		if i := bytes.IndexByte(data, ','); i >= 0 {
			return i + 1, data[:i], nil
		}
		if atEOF && len(data) > 0 {
			return len(data), data, nil
		}
		return 0, nil, nil
	})
	for sc.Scan() {
		fmt.Printf("[%s]", sc.Bytes())
	}
	fmt.Println()
	var buf bytes.Buffer
	mw := io.MultiWriter(&buf, upperWriter{os.Stdout})
	fmt.Fprintf(mw, "multi %d\n", 1)
	fmt.Print(buf.String())
	cr := &countingReader{r: strings.NewReader("some data to count")}
	tee := io.TeeReader(cr, &buf)
	b, _ := io.ReadAll(io.LimitReader(tee, 9))
	fmt.Printf("%q %d %q\n", b, cr.n, buf.String())
	mr := io.MultiReader(strings.NewReader("ab"), strings.NewReader(""), strings.NewReader("cd"))
	all, _ := io.ReadAll(mr)
	fmt.Println(string(all))
	sr := io.NewSectionReader(strings.NewReader("0123456789"), 2, 5)
	p := make([]byte, 3)
	n, err := sr.ReadAt(p, 3)
	fmt.Println(n, err, string(p[:n]), sr.Size())
	pr, pw := io.Pipe()
	go func() {
		w := bufio.NewWriter(pw)
		for i := 0; i < 3; i++ {
			fmt.Fprintf(w, "msg %d\n", i)
		}
		w.Flush()
		pw.CloseWithError(errors.New("writer done"))
	}()
	br := bufio.NewReader(pr)
	for {
		line, err := br.ReadString('\n')
		if err != nil {
			fmt.Printf("end %q %v\n", line, err)
			break
		}
		fmt.Print(line)
	}
	_, err = io.ReadFull(strings.NewReader("abc"), make([]byte, 5))
	fmt.Println(err, errors.Is(err, io.ErrUnexpectedEOF))
	_, err = io.ReadFull(strings.NewReader(""), make([]byte, 5))
	fmt.Println(err)
	n64, err := io.CopyN(io.Discard, strings.NewReader("abc"), 10)
	fmt.Println(n64, err)
	var bb bytes.Buffer
	bb.WriteString("hello world")
	bb.WriteByte('!')
	fmt.Println(bb.Len(), string(bb.Next(5)), bb.String())
	r, size, _ := bb.ReadRune()
	fmt.Println(r, size, bb.UnreadRune())
	line, err := bb.ReadBytes('o')
	fmt.Printf("%q %v\n", line, err)
	bb.Truncate(2)
	fmt.Printf("%q\n", bb.String())
	bb.Reset()
	_, err = bb.ReadByte()
	fmt.Println(err)
	fmt.Println(bytes.Equal([]byte("a"), []byte("a")), bytes.Compare([]byte("a"), []byte("b")), bytes.Fields([]byte(" a b ")), bytes.Title([]byte("x y")))
	fmt.Println(bytes.TrimSpace([]byte("  x  ")), string(bytes.Join([][]byte{[]byte("a"), []byte("b")}, []byte("-"))))
	fmt.Printf("%x\n", md5.Sum([]byte("hello")))
	h := sha256.New()
	io.WriteString(h, "hello ")
	io.WriteString(h, "world")
	fmt.Printf("%x\n", h.Sum(nil))
	fmt.Println(hex.EncodeToString([]byte("Go!")), crc32.ChecksumIEEE([]byte("abc")))
	dec, err := hex.DecodeString("4a4b")
	fmt.Println(string(dec), err)
	_, err = hex.DecodeString("zz")
	fmt.Println(err)
	fmt.Print(hex.Dump([]byte("0123456789abcdefXYZ")))
	e := base64.StdEncoding.EncodeToString([]byte("any carnal pleas"))
	fmt.Println(e, base64.URLEncoding.EncodeToString([]byte{0xfb, 0xff}), base64.RawStdEncoding.EncodeToString([]byte("a")))
	d, err := base64.StdEncoding.DecodeString("aGVsbG8=")
	fmt.Println(string(d), err)
	_, err = base64.StdEncoding.DecodeString("aGVsbG8")
	fmt.Println(err)
	w := bufio.NewWriterSize(os.Stdout, 16)
	fmt.Fprintf(w, "buffered %d %s\n", w.Available(), strings.Repeat("z", 20))
	fmt.Println("before flush?")
	w.Flush()
	rd := bufio.NewReader(strings.NewReader("peek this"))
	pk, _ := rd.Peek(4)
	fmt.Printf("%s %d\n", pk, rd.Buffered())
	word, _ := rd.ReadString(' ')
	rest, _ := rd.ReadString(0)
	fmt.Printf("%q %q\n", word, rest)
	var sb strings.Builder
	nn, _ := io.Copy(&sb, strings.NewReader("copied"))
	fmt.Println(nn, sb.String())
	rdr := strings.NewReader("seekable")
	rdr.Seek(-4, io.SeekEnd)
	tail, _ := io.ReadAll(rdr)
	fmt.Println(string(tail), rdr.Len())
}
