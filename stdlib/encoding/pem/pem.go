// Package pem: the textual armour of base64 blocks between BEGIN and END lines.
package pem

import (
	"bytes"
	"encoding/base64"
	"errors"
	"io"
	"sort"
	"strings"
)

type Block struct {
	Type    string
	Headers map[string]string
	Bytes   []byte
}

const (
	beginMark = "-----BEGIN "
	endMark   = "-----END "
	dashes    = "-----"
	lineWidth = 64
)

// nextLine splits off the first line without its "\n" or "\r\n" and trailing blanks.
func nextLine(data []byte) (line, rest []byte) {
	i := bytes.IndexByte(data, '\n')
	if i < 0 {
		return bytes.TrimRight(data, " \t"), data[len(data):]
	}
	rest = data[i+1:]
	if i > 0 && data[i-1] == '\r' {
		i--
	}
	return bytes.TrimRight(data[:i], " \t"), rest
}

func dropBlanks(data []byte) []byte {
	if !bytes.ContainsAny(data, " \t") {
		return data
	}
	out := make([]byte, 0, len(data))
	for _, c := range data {
		if c != ' ' && c != '\t' {
			out = append(out, c)
		}
	}
	return out
}

func Decode(data []byte) (p *Block, rest []byte) {
	rest = data
	for {
		if bytes.HasPrefix(rest, []byte(beginMark)) {
			rest = rest[len(beginMark):]
		} else if i := bytes.Index(rest, []byte("\n"+beginMark)); i >= 0 {
			rest = rest[i+1+len(beginMark):]
		} else {
			return nil, data
		}
		var typ []byte
		typ, rest = nextLine(rest)
		if !bytes.HasSuffix(typ, []byte(dashes)) {
			continue
		}
		typ = typ[:len(typ)-len(dashes)]
		p = &Block{Type: string(typ), Headers: map[string]string{}}
		for {
			if len(rest) == 0 {
				return nil, data
			}
			line, after := nextLine(rest)
			k := bytes.IndexByte(line, ':')
			if k < 0 {
				break
			}
			p.Headers[string(bytes.TrimSpace(line[:k]))] = string(bytes.TrimSpace(line[k+1:]))
			rest = after
		}
		var body, trailer []byte
		if len(p.Headers) == 0 && bytes.HasPrefix(rest, []byte(endMark)) {
			body, trailer = rest[:0], rest[len(endMark):]
		} else if i := bytes.Index(rest, []byte("\n"+endMark)); i >= 0 {
			body, trailer = rest[:i], rest[i+1+len(endMark):]
		} else {
			continue
		}
		want := len(typ) + len(dashes)
		if len(trailer) < want || !bytes.HasPrefix(trailer, typ) || !bytes.HasSuffix(trailer[:want], []byte(dashes)) {
			continue
		}
		if tail, _ := nextLine(trailer[want:]); len(tail) != 0 {
			continue
		}
		b64 := dropBlanks(body)
		p.Bytes = make([]byte, base64.StdEncoding.DecodedLen(len(b64)))
		n, err := base64.StdEncoding.Decode(p.Bytes, b64)
		if err != nil {
			continue
		}
		p.Bytes = p.Bytes[:n]
		_, rest = nextLine(trailer)
		return p, rest
	}
}

// wrapper writes its input in lines of lineWidth bytes.
type wrapper struct {
	out  io.Writer
	line []byte
}

func (w *wrapper) Write(b []byte) (int, error) {
	n := len(b)
	for len(w.line)+len(b) >= lineWidth {
		k := lineWidth - len(w.line)
		w.line = append(w.line, b[:k]...)
		w.line = append(w.line, '\n')
		if _, err := w.out.Write(w.line); err != nil {
			return 0, err
		}
		w.line = w.line[:0]
		b = b[k:]
	}
	w.line = append(w.line, b...)
	return n, nil
}

func (w *wrapper) Close() error {
	if len(w.line) == 0 {
		return nil
	}
	_, err := w.out.Write(append(w.line, '\n'))
	return err
}

func Encode(out io.Writer, b *Block) error {
	for k := range b.Headers {
		if strings.Contains(k, ":") {
			return errors.New("pem: cannot encode a header key that contains a colon")
		}
	}
	if _, err := io.WriteString(out, beginMark+b.Type+dashes+"\n"); err != nil {
		return err
	}
	if len(b.Headers) > 0 {
		const procType = "Proc-Type"
		var keys []string
		head := ""
		for k, v := range b.Headers {
			if k == procType {
				head = k + ": " + v + "\n"
			} else {
				keys = append(keys, k)
			}
		}
		sort.Strings(keys)
		for _, k := range keys {
			head += k + ": " + b.Headers[k] + "\n"
		}
		if _, err := io.WriteString(out, head+"\n"); err != nil {
			return err
		}
	}
	w := &wrapper{out: out}
	enc := base64.NewEncoder(base64.StdEncoding, w)
	if _, err := enc.Write(b.Bytes); err != nil {
		return err
	}
	enc.Close()
	w.Close()
	_, err := io.WriteString(out, endMark+b.Type+dashes+"\n")
	return err
}

func EncodeToMemory(b *Block) []byte {
	var buf bytes.Buffer
	if err := Encode(&buf, b); err != nil {
		return nil
	}
	return buf.Bytes()
}
