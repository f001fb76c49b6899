package main

import (
	"errors"
	"flag"
	"fmt"
	"os"
	"sort"
	"strings"
	"time"
)

type list []string

func (l *list) String() string     { return strings.Join(*l, ",") }
func (l *list) Set(s string) error { *l = append(*l, s); return nil }

func newSet() (*flag.FlagSet, *int, *string, *bool, *time.Duration, *list) {
	fs := flag.NewFlagSet("tool", flag.ContinueOnError)
	fs.SetOutput(os.Stdout)
	n := fs.Int("n", 3, "number of `items`")
	name := fs.String("name", "x y", "a name\nover two lines")
	v := fs.Bool("v", false, "verbose")
	d := fs.Duration("wait", 1500*time.Millisecond, "how long")
	var l list
	fs.Var(&l, "tag", "tags (repeatable)")
	fs.Float64("ratio", 0, "a ratio")
	fs.Uint64("big", 7, "big")
	fs.Func("fn", "called", func(s string) error {
		if s == "bad" {
			return errors.New("no good")
		}
		return nil
	})
	return fs, n, name, v, d, &l
}

func main() {
	cases := [][]string{
		{"-n", "5", "-name=bob", "-v", "-wait", "2m3s", "-tag", "a", "--tag=b", "rest", "-n", "9"},
		{"-n=abc"},
		{"-n", "99999999999999999999"},
		{"-v=maybe"},
		{"-zzz"},
		{"-name"},
		{"---x"},
		{"-wait", "10parsecs"},
		{"-fn", "bad"},
		{"-h"},
		{"--", "-n", "1"},
		{"-big", "0x10", "-ratio", "1e-3"},
	}
	for _, c := range cases {
		fs, n, name, v, d, l := newSet()
		err := fs.Parse(c)
		fmt.Printf("%q -> err=%v n=%d name=%q v=%v d=%v tags=%v args=%q nflag=%d\n", c, err, *n, *name, *v, *d, *l, fs.Args(), fs.NFlag())
		if err == flag.ErrHelp {
			fmt.Println("help!")
		}
	}
	fs, _, _, _, _, _ := newSet()
	fs.Parse([]string{"-v", "-n", "2"})
	var names []string
	fs.Visit(func(f *flag.Flag) { names = append(names, f.Name+"="+f.Value.String()) })
	fs.VisitAll(func(f *flag.Flag) { names = append(names, f.Name) })
	fmt.Println(names, sort.StringsAreSorted(names[2:]), fs.Lookup("n").DefValue, fs.Lookup("nope") == nil, fs.Set("n", "8"), fs.Set("q", "1"), fs.Lookup("n").Value)
	g := fs.Lookup("v").Value.(flag.Getter).Get()
	fmt.Println(g, fs.Name(), fs.Parsed(), fs.Arg(0), fs.NArg())
	nm, u := flag.UnquoteUsage(fs.Lookup("n"))
	fmt.Printf("%q %q\n", nm, u)
	defer func() { fmt.Println("panic:", recover()) }()
	fs.Int("n", 1, "again")
}
