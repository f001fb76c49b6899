package main

import (
	"bufio"
	"fmt"
	"io"
	"os"
)

func main() {
	fmt.Println(os.Stdin.Close())
	r := bufio.NewReader(os.Stdin)
	line, err := r.ReadString('\n')
	fmt.Printf("%q %v\n", line, err)
	b, err := io.ReadAll(os.Stdin)
	fmt.Println(len(b), err)
	var x int
	n, err := fmt.Scan(&x)
	fmt.Println(n, err)
	s := bufio.NewScanner(os.Stdin)
	fmt.Println(s.Scan(), s.Err())
	buf := make([]byte, 4)
	n, err = os.Stdin.Read(buf)
	fmt.Println(n, err)
	fmt.Println(os.Stdin.Close())
}
