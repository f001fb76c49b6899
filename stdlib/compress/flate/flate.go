// Package flate: the DEFLATE compressed data format.
package flate

import (
	"bufio"
	"errors"
	"fmt"
	"io"
	"strconv"
)

const (
	NoCompression      = 0
	BestSpeed          = 1
	BestCompression    = 9
	DefaultCompression = -1
	HuffmanOnly        = -2
)

type cell struct{}

func newDeflater(level int) *cell
func newInflater() *cell
func deflateStep(c *cell, p []byte, flush int) []byte
func inflateStep(c *cell, p []byte, max int) (out []byte, used int, status int)

type CorruptInputError int64

func (e CorruptInputError) Error() string {
	return "flate: corrupt input before offset " + strconv.FormatInt(int64(e), 10)
}

type InternalError string

func (e InternalError) Error() string { return "flate: internal error: " + string(e) }

type Reader interface {
	io.Reader
	io.ByteReader
}

type Resetter interface {
	Reset(r io.Reader, dict []byte) error
}

var errWriterClosed = errors.New("flate: closed writer")

type Writer struct {
	w      io.Writer
	z      *cell
	level  int
	err    error
	closed bool
}

func NewWriter(w io.Writer, level int) (*Writer, error) {
	if level < HuffmanOnly || level > BestCompression {
		return nil, fmt.Errorf("flate: invalid compression level %d: want value in range [-2, 9]", level)
	}
	return &Writer{w: w, z: newDeflater(level), level: level}, nil
}

func (w *Writer) emit(p []byte, flush int) error {
	if w.err != nil {
		return w.err
	}
	out := deflateStep(w.z, p, flush)
	if len(out) > 0 {
		_, w.err = w.w.Write(out)
	}
	return w.err
}

func (w *Writer) Write(data []byte) (n int, err error) {
	if w.closed {
		return 0, errWriterClosed
	}
	if err := w.emit(data, 0); err != nil {
		return 0, err
	}
	return len(data), nil
}

func (w *Writer) Flush() error {
	if w.closed {
		return nil
	}
	return w.emit(nil, 1)
}

func (w *Writer) Close() error {
	if w.closed {
		return w.err
	}
	w.closed = true
	return w.emit(nil, 2)
}

func (w *Writer) Reset(dst io.Writer) {
	*w = Writer{w: dst, z: newDeflater(w.level), level: w.level}
}

// Shared by gzip and zlib: a decompressor reading exactly its stream from a buffered reader.
type decompressor struct {
	br     *bufio.Reader
	z      *cell
	out    []byte
	err    error
	offset int64
}

func NewReader(r io.Reader) io.ReadCloser {
	d := new(decompressor)
	d.Reset(r, nil)
	return d
}

func (d *decompressor) Reset(r io.Reader, dict []byte) error {
	br, ok := r.(*bufio.Reader)
	if !ok {
		br = bufio.NewReader(r)
	}
	*d = decompressor{br: br, z: newInflater()}
	return nil
}

func (d *decompressor) Read(p []byte) (int, error) {
	for {
		if len(d.out) > 0 {
			n := copy(p, d.out)
			d.out = d.out[n:]
			return n, nil
		}
		if d.err != nil {
			return 0, d.err
		}
		if len(p) == 0 {
			return 0, nil
		}
		var rerr error
		if d.br.Buffered() == 0 {
			_, rerr = d.br.Peek(1)
		}
		in, _ := d.br.Peek(d.br.Buffered())
		max := len(p)
		if max < 4096 {
			max = 4096
		}
		out, used, status := inflateStep(d.z, in, max)
		d.br.Discard(used)
		d.offset += int64(used)
		d.out = out
		switch {
		case status < 0:
			d.err = CorruptInputError(d.offset)
		case status > 0:
			d.err = io.EOF
		case len(out) == 0 && used == 0 && rerr != nil:
			if rerr == io.EOF {
				rerr = io.ErrUnexpectedEOF
			}
			d.err = rerr
		}
	}
}

func (d *decompressor) Close() error {
	if d.err == io.EOF {
		return nil
	}
	return d.err
}
