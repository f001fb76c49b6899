package io

type Reader interface{ Read(p []byte) (n int, err error) }
type Writer interface{ Write(p []byte) (n int, err error) }
type Closer interface{ Close() error }
type ReadWriter interface {
	Reader
	Writer
}
type ReadCloser interface {
	Reader
	Closer
}
type WriteCloser interface {
	Writer
	Closer
}
type ByteReader interface{ ReadByte() (byte, error) }
type RuneReader interface{ ReadRune() (r rune, size int, err error) }
type StringWriter interface{ WriteString(s string) (n int, err error) }

var EOF error
var ErrUnexpectedEOF error
var Discard Writer

func WriteString(w Writer, s string) (n int, err error)
func ReadAll(r Reader) ([]byte, error)
func Copy(dst Writer, src Reader) (written int64, err error)

type Seeker interface {
	Seek(offset int64, whence int) (int64, error)
}
type ReadSeeker interface {
	Reader
	Seeker
}
type ReadWriteSeeker interface {
	Reader
	Writer
	Seeker
}
type ReaderAt interface {
	ReadAt(p []byte, off int64) (n int, err error)
}
type WriterTo interface {
	WriteTo(w Writer) (n int64, err error)
}
type ReaderFrom interface {
	ReadFrom(r Reader) (n int64, err error)
}

const (
	SeekStart   = 0
	SeekCurrent = 1
	SeekEnd     = 2
)

func ReadFull(r Reader, buf []byte) (n int, err error)
func ReadAtLeast(r Reader, buf []byte, min int) (n int, err error)
func MultiWriter(writers ...Writer) Writer
func MultiReader(readers ...Reader) Reader
func Pipe() (*PipeReader, *PipeWriter)

type PipeReader struct{ p int }
type PipeWriter struct{ p int }

func (r *PipeReader) Read(data []byte) (n int, err error)
func (r *PipeReader) Close() error
func (w *PipeWriter) Write(data []byte) (n int, err error)
func (w *PipeWriter) Close() error
