package main

import (
	"context"
	"errors"
	"fmt"
	"time"
)

type key string

func main() {
	ctx, cancel := context.WithCancel(context.Background())
	child, cc := context.WithCancel(ctx)
	defer cc()
	vctx := context.WithValue(child, key("k"), "v")
	fmt.Println(vctx.Value(key("k")), vctx.Value(key("x")), ctx.Err())
	go func() { time.Sleep(10 * time.Millisecond); cancel() }()
	<-vctx.Done()
	fmt.Println(child.Err(), errors.Is(child.Err(), context.Canceled))

	tctx, tc := context.WithTimeout(context.Background(), 300*time.Millisecond)
	defer tc()
	d, ok := tctx.Deadline()
	fmt.Println(ok, time.Until(d) > 0)
	select {
	case <-tctx.Done():
		fmt.Println(tctx.Err())
	case <-time.After(20 * time.Second):
		fmt.Println("late")
	}
	past, pc := context.WithDeadline(context.Background(), time.Now().Add(-time.Second))
	pc()
	fmt.Println(past.Err(), context.DeadlineExceeded.Error())
	fmt.Println(context.Background(), context.TODO(), ctx)
	inner, ic := context.WithTimeout(tctx, time.Hour)
	ic()
	fmt.Println(inner.Err())
	defer func() { fmt.Println(recover()) }()
	context.WithValue(context.Background(), nil, 1)
}
