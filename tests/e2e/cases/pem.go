package main

import (
	"bytes"
	"encoding/pem"
	"fmt"
	"os"
)

func show(label string, data string) {
	b, rest := pem.Decode([]byte(data))
	if b == nil {
		fmt.Printf("%s: nil rest=%q\n", label, rest)
		return
	}
	fmt.Printf("%s: %q %v %q rest=%q\n", label, b.Type, b.Headers, b.Bytes, rest)
}

func main() {
	long := bytes.Repeat([]byte("0123456789"), 10)
	blocks := []*pem.Block{
		{Type: "MESSAGE", Bytes: []byte("hello")},
		{Type: "EMPTY"},
		{Type: "LONG DATA", Bytes: long[:48]},
		{Type: "LONG DATA", Bytes: long},
		{Type: "WITH HEADERS", Headers: map[string]string{"Zeta": "last", "Proc-Type": "4,ENCRYPTED", "Alpha": "a b"}, Bytes: []byte{0, 1, 2, 255}},
	}
	for _, b := range blocks {
		out := pem.EncodeToMemory(b)
		fmt.Print(string(out))
		show("round", string(out)+"trailing")
	}
	fmt.Println(pem.EncodeToMemory(&pem.Block{Type: "X", Headers: map[string]string{"a:b": "c"}}) == nil)
	fmt.Println(pem.Encode(os.Stdout, &pem.Block{Type: "X", Headers: map[string]string{"a:b": "c"}}))
	cases := []string{
		"",
		"no block here",
		"junk\n-----BEGIN A-----\naGk=\n-----END A-----\nnext",
		"-----BEGIN A-----\r\naGk=\r\n-----END A-----  \r\nrest",
		"-----BEGIN A-----\n  a G k =\t\n-----END A-----",
		"-----BEGIN A-----\naGk=\n-----END B-----\n",
		"-----BEGIN A-----\naGk=\n-----END A----- x\n",
		"-----BEGIN A-----\n!!!!\n-----END A-----\n-----BEGIN B-----\naGk=\n-----END B-----\n",
		"-----BEGIN A----\naGk=\n-----END A----\n",
		"-----BEGIN A-----\nK1: v1\n K2 :  v2 \n\naGk=\n-----END A-----\n",
		"-----BEGIN A-----\nK1: v1\n-----END A-----\n",
		"-----BEGIN A-----\n-----END A-----\n",
		"-----BEGIN A-----\naGk=\n",
		"-----BEGIN A-----",
		"x-----BEGIN A-----\naGk=\n-----END A-----\n",
	}
	for i, c := range cases {
		show(fmt.Sprint(i), c)
	}
}
