package exec

import "io"

type Cmd struct {
	Path   string
	Args   []string
	Env    []string
	Dir    string
	Stdin  io.Reader
	Stdout io.Writer
	Stderr io.Writer
}

func Command(name string, arg ...string) *Cmd
func LookPath(file string) (string, error)
func (c *Cmd) Run() error
func (c *Cmd) Start() error
func (c *Cmd) Wait() error
func (c *Cmd) Output() ([]byte, error)
func (c *Cmd) CombinedOutput() ([]byte, error)

func CommandContext(ctx interface{ Done() <-chan struct{} }, name string, arg ...string) *Cmd
