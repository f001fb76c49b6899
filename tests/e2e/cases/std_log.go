package main

import (
	"bytes"
	"fmt"
	"log"
	"os"
)

func main() {
	var buf bytes.Buffer
	l := log.New(&buf, "app: ", log.Lshortfile)
	l.Println("hello", 42)
	l.Printf("x=%d", 7)
	l.SetFlags(log.Lmsgprefix | log.Lshortfile)
	l.Print("msg prefix")
	l.SetPrefix("[p] ")
	l.SetFlags(0)
	l.Output(1, "direct")
	fmt.Print(buf.String())
	fmt.Println(l.Prefix(), l.Flags(), l.Writer() == &buf, log.Flags() == log.LstdFlags)
	log.SetOutput(os.Stdout)
	log.SetFlags(log.Lshortfile)
	log.SetPrefix("std ")
	log.Print("from std")
	log.Output(1, "std output")
	func() {
		defer func() { fmt.Printf("recovered %q\n", recover()) }()
		log.Panicln("boom", 1)
	}()
	func() {
		defer func() { fmt.Printf("recovered %q\n", recover()) }()
		l.Panicf("bad %s", "thing")
	}()
	fmt.Print(buf.String()[buf.Len()-10:])
	log.Fatalf("fatal %d", 3)
}
