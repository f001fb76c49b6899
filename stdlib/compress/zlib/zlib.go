// Package zlib: the zlib format over DEFLATE streams.
package zlib

import (
	"bufio"
	"compress/flate"
	"encoding/binary"
	"errors"
	"fmt"
	"hash"
	"hash/adler32"
	"io"
)

const (
	NoCompression      = flate.NoCompression
	BestSpeed          = flate.BestSpeed
	BestCompression    = flate.BestCompression
	DefaultCompression = flate.DefaultCompression
	HuffmanOnly        = flate.HuffmanOnly
)

var (
	ErrChecksum   = errors.New("zlib: invalid checksum")
	ErrDictionary = errors.New("zlib: invalid dictionary")
	ErrHeader     = errors.New("zlib: invalid header")
)

type Resetter interface {
	Reset(r io.Reader, dict []byte) error
}

type Writer struct {
	w           io.Writer
	level       int
	fw          *flate.Writer
	digest      hash.Hash32
	wroteHeader bool
	closed      bool
	err         error
}

func NewWriter(w io.Writer) *Writer {
	z, _ := NewWriterLevel(w, DefaultCompression)
	return z
}

func NewWriterLevel(w io.Writer, level int) (*Writer, error) {
	if level < HuffmanOnly || level > BestCompression {
		return nil, fmt.Errorf("zlib: invalid compression level: %d", level)
	}
	return &Writer{w: w, level: level}, nil
}

func (z *Writer) Reset(w io.Writer) { *z = Writer{w: w, level: z.level} }

func (z *Writer) writeHeader() error {
	z.wroteHeader = true
	var info byte
	switch z.level {
	case 2, 3, 4, 5:
		info = 1
	case 6, -1:
		info = 2
	case 7, 8, 9:
		info = 3
	}
	h := [2]byte{0x78, info << 6}
	h[1] += byte(31 - (uint16(h[0])<<8+uint16(h[1]))%31)
	if _, err := z.w.Write(h[:]); err != nil {
		return err
	}
	z.fw, _ = flate.NewWriter(z.w, z.level)
	z.digest = adler32.New()
	return nil
}

func (z *Writer) Write(p []byte) (n int, err error) {
	if !z.wroteHeader {
		z.err = z.writeHeader()
	}
	if z.err != nil {
		return 0, z.err
	}
	if len(p) == 0 {
		return 0, nil
	}
	n, err = z.fw.Write(p)
	if err != nil {
		z.err = err
		return
	}
	z.digest.Write(p)
	return
}

func (z *Writer) Flush() error {
	if !z.wroteHeader {
		z.err = z.writeHeader()
	}
	if z.err != nil {
		return z.err
	}
	z.err = z.fw.Flush()
	return z.err
}

func (z *Writer) Close() error {
	if !z.wroteHeader {
		z.err = z.writeHeader()
	}
	if z.err != nil {
		return z.err
	}
	if z.closed {
		return nil
	}
	z.closed = true
	if z.err = z.fw.Close(); z.err != nil {
		return z.err
	}
	var t [4]byte
	binary.BigEndian.PutUint32(t[:], z.digest.Sum32())
	_, z.err = z.w.Write(t[:])
	return z.err
}

type reader struct {
	r      *bufio.Reader
	dec    io.ReadCloser
	digest hash.Hash32
	err    error
}

func NewReader(r io.Reader) (io.ReadCloser, error) {
	z := new(reader)
	if err := z.Reset(r, nil); err != nil {
		return nil, err
	}
	return z, nil
}

func (z *reader) Reset(r io.Reader, dict []byte) error {
	br, ok := r.(*bufio.Reader)
	if !ok {
		br = bufio.NewReader(r)
	}
	*z = reader{r: br}
	var h [2]byte
	if _, z.err = io.ReadFull(z.r, h[:]); z.err != nil {
		if z.err == io.EOF {
			z.err = io.ErrUnexpectedEOF
		}
		return z.err
	}
	v := uint(h[0])<<8 | uint(h[1])
	if h[0]&0x0f != 8 || h[0]>>4 > 7 || v%31 != 0 {
		z.err = ErrHeader
		return z.err
	}
	if h[1]&0x20 != 0 {
		var d [4]byte
		if _, z.err = io.ReadFull(z.r, d[:]); z.err != nil {
			if z.err == io.EOF {
				z.err = io.ErrUnexpectedEOF
			}
			return z.err
		}
		// Only an empty preset dictionary is supported.
		if binary.BigEndian.Uint32(d[:]) != adler32.Checksum(dict) || len(dict) > 0 {
			z.err = ErrDictionary
			return z.err
		}
	}
	z.dec = flate.NewReader(z.r)
	z.digest = adler32.New()
	return nil
}

func (z *reader) Read(p []byte) (int, error) {
	if z.err != nil {
		return 0, z.err
	}
	var n int
	n, z.err = z.dec.Read(p)
	z.digest.Write(p[:n])
	if z.err != io.EOF {
		return n, z.err
	}
	var t [4]byte
	if _, err := io.ReadFull(z.r, t[:]); err != nil {
		if err == io.EOF {
			err = io.ErrUnexpectedEOF
		}
		z.err = err
		return n, z.err
	}
	if binary.BigEndian.Uint32(t[:]) != z.digest.Sum32() {
		z.err = ErrChecksum
		return n, z.err
	}
	return n, io.EOF
}

func (z *reader) Close() error {
	if z.err != nil && z.err != io.EOF {
		return z.err
	}
	z.err = z.dec.Close()
	return z.err
}
