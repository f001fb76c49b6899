// Package exec: running external commands.
package exec

import (
	"bytes"
	"context"
	"errors"
	"io"
	"io/fs"
	"os"
	"path/filepath"
	"strconv"
	"strings"
	"syscall"
)

type Error struct {
	Name string
	Err  error
}

func (e *Error) Error() string { return "exec: " + strconv.Quote(e.Name) + ": " + e.Err.Error() }
func (e *Error) Unwrap() error { return e.Err }

var ErrNotFound = errors.New("executable file not found in $PATH")
var ErrDot = errors.New("cannot run executable found relative to current directory")

type ExitError struct {
	*os.ProcessState
	Stderr []byte
}

func (e *ExitError) Error() string { return e.ProcessState.String() }

func findExecutable(file string) error {
	d, err := os.Stat(file)
	if err != nil {
		return err
	}
	m := d.Mode()
	if m.IsDir() {
		return syscall.EISDIR
	}
	if m&0111 != 0 {
		return nil
	}
	return fs.ErrPermission
}

func LookPath(file string) (string, error) {
	if strings.Contains(file, "/") {
		if err := findExecutable(file); err != nil {
			return "", &Error{file, err}
		}
		return file, nil
	}
	for _, dir := range filepath.SplitList(os.Getenv("PATH")) {
		if dir == "" {
			dir = "."
		}
		path := filepath.Join(dir, file)
		if err := findExecutable(path); err == nil {
			if !filepath.IsAbs(path) {
				return path, &Error{file, ErrDot}
			}
			return path, nil
		}
	}
	return "", &Error{file, ErrNotFound}
}

type Cmd struct {
	Path         string
	Args         []string
	Env          []string
	Dir          string
	Stdin        io.Reader
	Stdout       io.Writer
	Stderr       io.Writer
	ExtraFiles   []*os.File
	SysProcAttr  *syscall.SysProcAttr
	Process      *os.Process
	ProcessState *os.ProcessState
	Err          error

	ctx             context.Context
	waitDone        chan struct{}
	closeAfterStart []*os.File
	closeAfterWait  []*os.File
	copiers         []func() error
	done            chan error
	pending         int
	finished        bool
}

func Command(name string, arg ...string) *Cmd {
	cmd := &Cmd{Path: name, Args: append([]string{name}, arg...)}
	if filepath.Base(name) == name {
		lp, err := LookPath(name)
		if lp != "" {
			cmd.Path = lp
		}
		if err != nil {
			cmd.Err = err
		}
	}
	return cmd
}

// CommandContext is like Command, but the process is killed when ctx is done before it
// exits on its own.
func CommandContext(ctx context.Context, name string, arg ...string) *Cmd {
	if ctx == nil {
		panic("nil Context")
	}
	cmd := Command(name, arg...)
	cmd.ctx = ctx
	return cmd
}

func (c *Cmd) String() string {
	if c.Err != nil {
		return strings.Join(c.Args, " ")
	}
	b := new(strings.Builder)
	b.WriteString(c.Path)
	for _, a := range c.Args[1:] {
		b.WriteByte(' ')
		b.WriteString(a)
	}
	return b.String()
}

func (c *Cmd) Environ() []string {
	if c.Env != nil {
		return c.Env
	}
	return os.Environ()
}

func (c *Cmd) closeAll(fs []*os.File) {
	for _, f := range fs {
		f.Close()
	}
}

// childFile gives the descriptor the child gets for one of its standard streams.
func (c *Cmd) childFile(i int, r io.Reader, w io.Writer) (*os.File, error) {
	if i == 0 {
		if r == nil {
			f, err := os.Open(os.DevNull)
			if err != nil {
				return nil, err
			}
			c.closeAfterStart = append(c.closeAfterStart, f)
			return f, nil
		}
		if f, ok := r.(*os.File); ok {
			return f, nil
		}
		pr, pw, err := os.Pipe()
		if err != nil {
			return nil, err
		}
		c.closeAfterStart = append(c.closeAfterStart, pr)
		c.copiers = append(c.copiers, func() error {
			_, err := io.Copy(pw, r)
			if skip := errors.Is(err, syscall.EPIPE); skip {
				err = nil
			}
			if err1 := pw.Close(); err == nil {
				err = err1
			}
			return err
		})
		return pr, nil
	}
	if w == nil {
		f, err := os.OpenFile(os.DevNull, os.O_WRONLY, 0)
		if err != nil {
			return nil, err
		}
		c.closeAfterStart = append(c.closeAfterStart, f)
		return f, nil
	}
	if f, ok := w.(*os.File); ok {
		return f, nil
	}
	pr, pw, err := os.Pipe()
	if err != nil {
		return nil, err
	}
	c.closeAfterStart = append(c.closeAfterStart, pw)
	c.closeAfterWait = append(c.closeAfterWait, pr)
	c.copiers = append(c.copiers, func() error {
		_, err := io.Copy(w, pr)
		pr.Close()
		return err
	})
	return pw, nil
}

func (c *Cmd) Start() error {
	if c.Path == "" && c.Err == nil {
		c.Err = errors.New("exec: no command")
	}
	if c.Err != nil {
		c.closeAll(c.closeAfterStart)
		c.closeAll(c.closeAfterWait)
		return c.Err
	}
	if c.Process != nil {
		return errors.New("exec: already started")
	}
	if c.ctx != nil {
		select {
		case <-c.ctx.Done():
			c.closeAll(c.closeAfterStart)
			c.closeAll(c.closeAfterWait)
			return c.ctx.Err()
		default:
		}
	}
	files := make([]*os.File, 0, 3+len(c.ExtraFiles))
	in, err := c.childFile(0, c.Stdin, nil)
	if err == nil {
		files = append(files, in)
		var out *os.File
		out, err = c.childFile(1, nil, c.Stdout)
		if err == nil {
			files = append(files, out)
			if c.Stderr != nil && interfaceEqual(c.Stderr, c.Stdout) {
				files = append(files, out)
			} else {
				var e *os.File
				e, err = c.childFile(2, nil, c.Stderr)
				files = append(files, e)
			}
		}
	}
	if err != nil {
		c.closeAll(c.closeAfterStart)
		c.closeAll(c.closeAfterWait)
		return err
	}
	files = append(files, c.ExtraFiles...)
	c.Process, err = os.StartProcess(c.Path, c.Args, &os.ProcAttr{Dir: c.Dir, Files: files, Env: c.Env, Sys: c.SysProcAttr})
	c.closeAll(c.closeAfterStart)
	if err != nil {
		c.closeAll(c.closeAfterWait)
		return err
	}
	c.done = make(chan error, len(c.copiers))
	c.pending = len(c.copiers)
	for _, fn := range c.copiers {
		go func(fn func() error) { c.done <- fn() }(fn)
	}
	c.copiers = nil
	if c.ctx != nil {
		c.waitDone = make(chan struct{})
		go func(p *os.Process, done <-chan struct{}) {
			select {
			case <-c.ctx.Done():
				p.Kill()
			case <-done:
			}
		}(c.Process, c.waitDone)
	}
	return nil
}

func interfaceEqual(a, b any) (eq bool) {
	defer func() { recover() }()
	return a == b
}

func (c *Cmd) Wait() error {
	if c.Process == nil {
		return errors.New("exec: not started")
	}
	if c.finished {
		return errors.New("exec: Wait was already called")
	}
	c.finished = true
	state, err := c.Process.Wait()
	if c.waitDone != nil {
		close(c.waitDone)
	}
	var copyError error
	for i := 0; i < c.pending; i++ {
		if err := <-c.done; err != nil && copyError == nil {
			copyError = err
		}
	}
	c.closeAll(c.closeAfterWait)
	c.ProcessState = state
	if err != nil {
		return err
	}
	if !state.Success() {
		return &ExitError{ProcessState: state}
	}
	return copyError
}

func (c *Cmd) Run() error {
	if err := c.Start(); err != nil {
		return err
	}
	return c.Wait()
}

func (c *Cmd) Output() ([]byte, error) {
	if c.Stdout != nil {
		return nil, errors.New("exec: Stdout already set")
	}
	var stdout bytes.Buffer
	c.Stdout = &stdout
	var stderr *bytes.Buffer
	if c.Stderr == nil {
		stderr = new(bytes.Buffer)
		c.Stderr = stderr
	}
	err := c.Run()
	if err != nil && stderr != nil {
		if ee, ok := err.(*ExitError); ok {
			ee.Stderr = stderr.Bytes()
		}
	}
	return stdout.Bytes(), err
}

func (c *Cmd) CombinedOutput() ([]byte, error) {
	if c.Stdout != nil {
		return nil, errors.New("exec: Stdout already set")
	}
	if c.Stderr != nil {
		return nil, errors.New("exec: Stderr already set")
	}
	var b bytes.Buffer
	c.Stdout = &b
	c.Stderr = &b
	err := c.Run()
	return b.Bytes(), err
}

func (c *Cmd) StdinPipe() (io.WriteCloser, error) {
	if c.Stdin != nil {
		return nil, errors.New("exec: Stdin already set")
	}
	if c.Process != nil {
		return nil, errors.New("exec: StdinPipe after process started")
	}
	pr, pw, err := os.Pipe()
	if err != nil {
		return nil, err
	}
	c.Stdin = pr
	c.closeAfterStart = append(c.closeAfterStart, pr)
	return pw, nil
}

func (c *Cmd) StdoutPipe() (io.ReadCloser, error) {
	if c.Stdout != nil {
		return nil, errors.New("exec: Stdout already set")
	}
	if c.Process != nil {
		return nil, errors.New("exec: StdoutPipe after process started")
	}
	pr, pw, err := os.Pipe()
	if err != nil {
		return nil, err
	}
	c.Stdout = pw
	c.closeAfterStart = append(c.closeAfterStart, pw)
	c.closeAfterWait = append(c.closeAfterWait, pr)
	return pr, nil
}

func (c *Cmd) StderrPipe() (io.ReadCloser, error) {
	if c.Stderr != nil {
		return nil, errors.New("exec: Stderr already set")
	}
	if c.Process != nil {
		return nil, errors.New("exec: StderrPipe after process started")
	}
	pr, pw, err := os.Pipe()
	if err != nil {
		return nil, err
	}
	c.Stderr = pw
	c.closeAfterStart = append(c.closeAfterStart, pw)
	c.closeAfterWait = append(c.closeAfterWait, pr)
	return pr, nil
}
