package main

import (
	"bytes"
	"encoding/base32"
	"fmt"
	"io"
	"strings"
)

func main() {
	raw := base32.StdEncoding.WithPadding(base32.NoPadding)
	star := base32.HexEncoding.WithPadding('*')
	for _, s := range []string{"", "f", "fo", "foo", "foob", "fooba", "foobar", "\x00\xff\x10 zerl"} {
		fmt.Printf("%q %s %s %s %s\n", s, base32.StdEncoding.EncodeToString([]byte(s)),
			base32.HexEncoding.EncodeToString([]byte(s)), raw.EncodeToString([]byte(s)), star.EncodeToString([]byte(s)))
		fmt.Println(base32.StdEncoding.EncodedLen(len(s)), raw.EncodedLen(len(s)),
			base32.StdEncoding.DecodedLen(len(s)), raw.DecodedLen(len(s)))
	}
	decs := []struct {
		enc *base32.Encoding
		in  string
	}{
		{base32.StdEncoding, "MZXW6YTBOI======"},
		{base32.StdEncoding, "MZXW\r\n6YTB\nOI======"},
		{base32.StdEncoding, "MZXW6YTBOI====="},
		{base32.StdEncoding, "MZXW6YTBOI=====A"},
		{base32.StdEncoding, "MZXW6YTB"},
		{base32.StdEncoding, "MZXW6YT"},
		{base32.StdEncoding, "MZXW6YT1"},
		{base32.StdEncoding, "MZX=====" },
		{base32.StdEncoding, "M======="},
		{base32.StdEncoding, "MZ======MZ======"},
		{base32.StdEncoding, "mzxw6ytb"},
		{raw, "MZXW6YTBOI"},
		{raw, "MZXW6"},
		{raw, "MZXW6Y"},
		{base32.HexEncoding, "CPNMUOJ1E8======"},
		{star, "CPNMUOJ1E8******"},
		{star, "CPNMUOJ1E8======"},
	}
	for _, d := range decs {
		b, err := d.enc.DecodeString(d.in)
		fmt.Printf("%q %q %v\n", d.in, b, err)
		dst := make([]byte, d.enc.DecodedLen(len(d.in))+5)
		n, err := d.enc.Decode(dst, []byte(d.in))
		fmt.Println(n, err)
	}
	var e base32.CorruptInputError = 7
	fmt.Println(e.Error())

	var buf bytes.Buffer
	w := base32.NewEncoder(base32.StdEncoding, &buf)
	for _, part := range []string{"he", "llo, ", "", "wor", "ld and a much longer tail of text"} {
		w.Write([]byte(part))
		fmt.Println(buf.Len())
	}
	w.Close()
	fmt.Println(buf.String())
	r := base32.NewDecoder(base32.StdEncoding, strings.NewReader(buf.String()[:16]+"\n"+buf.String()[16:]))
	got, err := io.ReadAll(r)
	fmt.Printf("%q %v\n", got, err)
	for _, in := range []string{"MZXW6YTBOI=====", "MZXW6YT!", "MZXW6YTBOI======MZXW6YTB", ""} {
		got, err = io.ReadAll(base32.NewDecoder(base32.StdEncoding, strings.NewReader(in)))
		fmt.Printf("%q %q %v\n", in, got, err)
	}
	got, err = io.ReadAll(base32.NewDecoder(raw, strings.NewReader("MZXW6YTBOI")))
	fmt.Printf("%q %v\n", got, err)
}
