package main

import (
	"fmt"
	"runtime"
	"strings"
	"sync"
	"time"
)

func receiver(c chan int) { <-c }

func sender(c chan int) { c <- 1 }

func locked(mu *sync.Mutex) {
	mu.Lock()
	defer mu.Unlock()
}

func main() {
	a, b := make(chan int), make(chan int)
	var mu sync.Mutex
	mu.Lock()
	go receiver(a)
	go sender(b)
	go locked(&mu)
	time.Sleep(100 * time.Millisecond)
	buf := make([]byte, 1<<16)
	n := runtime.Stack(buf, true)
	var out []string
	for _, g := range strings.Split(strings.TrimSpace(string(buf[:n])), "\n\n") {
		head := g[:strings.Index(g, "\n")]
		state := head[strings.Index(head, "[")+1 : strings.Index(head, "]")]
		where := "?"
		for _, f := range []string{"main.main()", "main.receiver(", "main.sender(", "main.locked("} {
			if strings.Contains(g, f) {
				where = f
			}
		}
		out = append(out, state+" "+where+" "+fmt.Sprint(strings.Contains(g, "created by main.main")))
	}
	fmt.Println(strings.Join(out, "\n"))
	n = runtime.Stack(buf, false)
	fmt.Println(strings.Count(string(buf[:n]), "goroutine "))
	a <- 1
	<-b
	mu.Unlock()
}
