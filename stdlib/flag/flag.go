// Package flag: a first cut of command-line flag parsing (-name=value, -name value, -bool).
package flag

import (
	"errors"
	"fmt"
	"os"
	"strconv"
)

var ErrHelp = errors.New("flag: help requested")

type kind int

const (
	kBool kind = iota
	kInt
	kString
	kFloat
)

type Flag struct {
	Name     string
	Usage    string
	DefValue string
	kind     kind
	b        *bool
	i        *int
	s        *string
	f        *float64
}

var formal = map[string]*Flag{}
var args []string
var parsed bool

func Bool(name string, value bool, usage string) *bool {
	p := new(bool)
	BoolVar(p, name, value, usage)
	return p
}
func BoolVar(p *bool, name string, value bool, usage string) {
	*p = value
	formal[name] = &Flag{Name: name, Usage: usage, DefValue: strconv.FormatBool(value), kind: kBool, b: p}
}
func Int(name string, value int, usage string) *int {
	p := new(int)
	IntVar(p, name, value, usage)
	return p
}
func IntVar(p *int, name string, value int, usage string) {
	*p = value
	formal[name] = &Flag{Name: name, Usage: usage, DefValue: strconv.Itoa(value), kind: kInt, i: p}
}
func String(name string, value string, usage string) *string {
	p := new(string)
	StringVar(p, name, value, usage)
	return p
}
func StringVar(p *string, name string, value string, usage string) {
	*p = value
	formal[name] = &Flag{Name: name, Usage: usage, DefValue: value, kind: kString, s: p}
}
func Float64(name string, value float64, usage string) *float64 {
	p := new(float64)
	*p = value
	formal[name] = &Flag{Name: name, Usage: usage, kind: kFloat, f: p}
	return p
}

func set(f *Flag, v string) error {
	switch f.kind {
	case kBool:
		b, err := strconv.ParseBool(v)
		if err != nil {
			return err
		}
		*f.b = b
	case kInt:
		n, err := strconv.Atoi(v)
		if err != nil {
			return err
		}
		*f.i = n
	case kString:
		*f.s = v
	case kFloat:
		x, err := strconv.ParseFloat(v, 64)
		if err != nil {
			return err
		}
		*f.f = x
	}
	return nil
}

func Parse() {
	parsed = true
	a := os.Args[1:]
	for len(a) > 0 {
		s := a[0]
		if len(s) < 2 || s[0] != '-' {
			break
		}
		a = a[1:]
		if s == "--" {
			break
		}
		name := s[1:]
		if name[0] == '-' {
			name = name[1:]
		}
		value, has := "", false
		for i := 0; i < len(name); i++ {
			if name[i] == '=' {
				value, has = name[i+1:], true
				name = name[:i]
				break
			}
		}
		f, ok := formal[name]
		if !ok {
			fmt.Fprintf(os.Stderr, "flag provided but not defined: -%s\n", name)
			os.Exit(2)
		}
		if !has {
			if f.kind == kBool {
				value = "true"
			} else if len(a) > 0 {
				value, a = a[0], a[1:]
			} else {
				fmt.Fprintf(os.Stderr, "flag needs an argument: -%s\n", name)
				os.Exit(2)
			}
		}
		if err := set(f, value); err != nil {
			fmt.Fprintf(os.Stderr, "invalid value %q for flag -%s: %v\n", value, name, err)
			os.Exit(2)
		}
	}
	args = a
}

func Parsed() bool   { return parsed }
func Args() []string { return args }
func NArg() int      { return len(args) }
func Arg(i int) string {
	if i < 0 || i >= len(args) {
		return ""
	}
	return args[i]
}
