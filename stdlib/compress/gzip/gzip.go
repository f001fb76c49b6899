// Package gzip: the gzip file format over DEFLATE streams.
package gzip

import (
	"bufio"
	"compress/flate"
	"encoding/binary"
	"errors"
	"fmt"
	"hash/crc32"
	"io"
	"time"
)

const (
	NoCompression      = flate.NoCompression
	BestSpeed          = flate.BestSpeed
	BestCompression    = flate.BestCompression
	DefaultCompression = flate.DefaultCompression
	HuffmanOnly        = flate.HuffmanOnly
)

const (
	flagText    = 1 << 0
	flagHdrCrc  = 1 << 1
	flagExtra   = 1 << 2
	flagName    = 1 << 3
	flagComment = 1 << 4
)

var (
	ErrChecksum = errors.New("gzip: invalid checksum")
	ErrHeader   = errors.New("gzip: invalid header")
)

type Header struct {
	Comment string
	Extra   []byte
	ModTime time.Time
	Name    string
	OS      byte
}

type Writer struct {
	Header
	w           io.Writer
	level       int
	wroteHeader bool
	fw          *flate.Writer
	crc         uint32
	size        uint32
	closed      bool
	err         error
}

func NewWriter(w io.Writer) *Writer {
	z, _ := NewWriterLevel(w, DefaultCompression)
	return z
}

func NewWriterLevel(w io.Writer, level int) (*Writer, error) {
	if level < HuffmanOnly || level > BestCompression {
		return nil, fmt.Errorf("gzip: invalid compression level: %d", level)
	}
	z := new(Writer)
	z.init(w, level)
	return z, nil
}

func (z *Writer) init(w io.Writer, level int) {
	*z = Writer{Header: Header{OS: 255}, w: w, level: level}
}

func (z *Writer) Reset(w io.Writer) { z.init(w, z.level) }

func latin1(s string) ([]byte, error) {
	var b []byte
	for _, r := range s {
		if r == 0 || r > 0xff {
			return nil, errors.New("gzip.Write: non-Latin-1 header string")
		}
		b = append(b, byte(r))
	}
	return append(b, 0), nil
}

func (z *Writer) writeHeader() error {
	z.wroteHeader = true
	h := []byte{0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, z.OS}
	if z.Extra != nil {
		h[3] |= flagExtra
	}
	if z.Name != "" {
		h[3] |= flagName
	}
	if z.Comment != "" {
		h[3] |= flagComment
	}
	if z.ModTime.After(time.Unix(0, 0)) {
		binary.LittleEndian.PutUint32(h[4:8], uint32(z.ModTime.Unix()))
	}
	if z.level == BestCompression {
		h[8] = 2
	} else if z.level == BestSpeed {
		h[8] = 4
	}
	if z.Extra != nil {
		if len(z.Extra) > 0xffff {
			return errors.New("gzip.Write: Extra data is too large")
		}
		h = append(h, byte(len(z.Extra)), byte(len(z.Extra)>>8))
		h = append(h, z.Extra...)
	}
	for _, s := range []string{z.Name, z.Comment} {
		if s != "" {
			b, err := latin1(s)
			if err != nil {
				return err
			}
			h = append(h, b...)
		}
	}
	if _, err := z.w.Write(h); err != nil {
		return err
	}
	z.fw, _ = flate.NewWriter(z.w, z.level)
	return nil
}

func (z *Writer) Write(p []byte) (int, error) {
	if z.err != nil {
		return 0, z.err
	}
	if !z.wroteHeader {
		if z.err = z.writeHeader(); z.err != nil {
			return 0, z.err
		}
	}
	z.size += uint32(len(p))
	z.crc = crc32.Update(z.crc, crc32.IEEETable, p)
	var n int
	n, z.err = z.fw.Write(p)
	return n, z.err
}

func (z *Writer) Flush() error {
	if z.err != nil {
		return z.err
	}
	if z.closed {
		return nil
	}
	if !z.wroteHeader {
		z.Write(nil)
		if z.err != nil {
			return z.err
		}
	}
	z.err = z.fw.Flush()
	return z.err
}

func (z *Writer) Close() error {
	if z.err != nil {
		return z.err
	}
	if z.closed {
		return nil
	}
	z.closed = true
	if !z.wroteHeader {
		z.Write(nil)
		if z.err != nil {
			return z.err
		}
	}
	if z.err = z.fw.Close(); z.err != nil {
		return z.err
	}
	var t [8]byte
	binary.LittleEndian.PutUint32(t[:4], z.crc)
	binary.LittleEndian.PutUint32(t[4:], z.size)
	_, z.err = z.w.Write(t[:])
	return z.err
}

type Reader struct {
	Header
	r           *bufio.Reader
	dec         io.ReadCloser
	crc, size   uint32
	err         error
	multistream bool
}

func NewReader(r io.Reader) (*Reader, error) {
	z := new(Reader)
	if err := z.Reset(r); err != nil {
		return nil, err
	}
	return z, nil
}

func (z *Reader) Reset(r io.Reader) error {
	br, ok := r.(*bufio.Reader)
	if !ok {
		br = bufio.NewReader(r)
	}
	*z = Reader{r: br, multistream: true}
	z.Header, z.err = z.readHeader()
	return z.err
}

func (z *Reader) Multistream(ok bool) { z.multistream = ok }

func noEOF(err error) error {
	if err == io.EOF {
		return io.ErrUnexpectedEOF
	}
	return err
}

func (z *Reader) readString(h *uint32) (string, error) {
	var rs []rune
	for {
		b, err := z.r.ReadByte()
		if err != nil {
			return "", noEOF(err)
		}
		*h = crc32.Update(*h, crc32.IEEETable, []byte{b})
		if b == 0 {
			return string(rs), nil
		}
		rs = append(rs, rune(b))
	}
}

func (z *Reader) readHeader() (hdr Header, err error) {
	var buf [10]byte
	if _, err = io.ReadFull(z.r, buf[:]); err != nil {
		return hdr, err
	}
	if buf[0] != 0x1f || buf[1] != 0x8b || buf[2] != 8 {
		return hdr, ErrHeader
	}
	flg := buf[3]
	if t := int64(binary.LittleEndian.Uint32(buf[4:8])); t > 0 {
		hdr.ModTime = time.Unix(t, 0)
	}
	hdr.OS = buf[9]
	h := crc32.ChecksumIEEE(buf[:])
	if flg&flagExtra != 0 {
		var lb [2]byte
		if _, err = io.ReadFull(z.r, lb[:]); err != nil {
			return hdr, noEOF(err)
		}
		h = crc32.Update(h, crc32.IEEETable, lb[:])
		data := make([]byte, binary.LittleEndian.Uint16(lb[:]))
		if _, err = io.ReadFull(z.r, data); err != nil {
			return hdr, noEOF(err)
		}
		h = crc32.Update(h, crc32.IEEETable, data)
		hdr.Extra = data
	}
	if flg&flagName != 0 {
		if hdr.Name, err = z.readString(&h); err != nil {
			return hdr, err
		}
	}
	if flg&flagComment != 0 {
		if hdr.Comment, err = z.readString(&h); err != nil {
			return hdr, err
		}
	}
	if flg&flagHdrCrc != 0 {
		var cb [2]byte
		if _, err = io.ReadFull(z.r, cb[:]); err != nil {
			return hdr, noEOF(err)
		}
		if binary.LittleEndian.Uint16(cb[:]) != uint16(h) {
			return hdr, ErrHeader
		}
	}
	z.crc, z.size = 0, 0
	z.dec = flate.NewReader(z.r)
	return hdr, nil
}

func (z *Reader) Read(p []byte) (n int, err error) {
	if z.err != nil {
		return 0, z.err
	}
	for n == 0 {
		n, z.err = z.dec.Read(p)
		z.crc = crc32.Update(z.crc, crc32.IEEETable, p[:n])
		z.size += uint32(n)
		if z.err != io.EOF {
			return n, z.err
		}
		var t [8]byte
		if _, err := io.ReadFull(z.r, t[:]); err != nil {
			z.err = noEOF(err)
			return n, z.err
		}
		if binary.LittleEndian.Uint32(t[:4]) != z.crc || binary.LittleEndian.Uint32(t[4:]) != z.size {
			z.err = ErrChecksum
			return n, z.err
		}
		if !z.multistream {
			return n, io.EOF
		}
		z.err = nil
		if _, z.err = z.readHeader(); z.err != nil {
			return n, z.err
		}
	}
	return n, nil
}

func (z *Reader) Close() error { return z.dec.Close() }
