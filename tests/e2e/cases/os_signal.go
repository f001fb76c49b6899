package main

import (
	"context"
	"fmt"
	"os"
	"os/signal"
	"syscall"
	"time"
)

func raise(s syscall.Signal) { syscall.Kill(os.Getpid(), s) }

func wait(c chan os.Signal) string {
	select {
	case s := <-c:
		return s.String()
	case <-time.After(2 * time.Second):
		return "timeout"
	}
}

func quiet(c chan os.Signal) bool {
	select {
	case s := <-c:
		fmt.Println("unexpected", s)
		return false
	case <-time.After(100 * time.Millisecond):
		return true
	}
}

func main() {
	a := make(chan os.Signal, 1)
	b := make(chan os.Signal, 4)
	signal.Notify(a, syscall.SIGUSR1, syscall.SIGHUP)
	signal.Notify(b, syscall.SIGUSR1, syscall.SIGUSR2, os.Interrupt, syscall.SIGTERM)
	for _, s := range []syscall.Signal{syscall.SIGUSR1, syscall.SIGHUP, syscall.SIGUSR2, syscall.SIGINT, syscall.SIGTERM} {
		raise(s)
		time.Sleep(50 * time.Millisecond)
	}
	fmt.Println(wait(a))
	fmt.Println(wait(b), wait(b), wait(b), wait(b))
	fmt.Println(quiet(a), quiet(b))

	// a full channel drops the signal instead of blocking
	raise(syscall.SIGUSR1)
	time.Sleep(50 * time.Millisecond)
	raise(syscall.SIGUSR1)
	time.Sleep(100 * time.Millisecond)
	fmt.Println(len(a), len(b))
	<-a
	for len(b) > 0 {
		<-b
	}

	signal.Stop(a)
	raise(syscall.SIGUSR1)
	fmt.Println(wait(b), quiet(a))
	signal.Ignore(syscall.SIGUSR2)
	fmt.Println(signal.Ignored(syscall.SIGUSR2), signal.Ignored(syscall.SIGUSR1))
	raise(syscall.SIGUSR2)
	fmt.Println(quiet(b))
	signal.Reset(syscall.SIGUSR2)
	fmt.Println(signal.Ignored(syscall.SIGUSR2))
	signal.Stop(b)

	ctx, stop := signal.NotifyContext(context.Background(), syscall.SIGTERM, syscall.SIGUSR1)
	fmt.Println(ctx)
	fmt.Println(ctx.Err())
	raise(syscall.SIGTERM)
	select {
	case <-ctx.Done():
		fmt.Println("done", ctx.Err())
	case <-time.After(2 * time.Second):
		fmt.Println("timeout")
	}
	stop()
	signal.Ignore(syscall.SIGHUP)
	raise(syscall.SIGHUP)
	time.Sleep(50 * time.Millisecond)
	fmt.Println("end")
}
