package main

import (
	"fmt"
	"sync"
	"sync/atomic"
	"time"
)

func main() {
	var mu sync.Mutex
	var wg sync.WaitGroup
	n := 0
	for i := 0; i < 50; i++ {
		wg.Add(1)
		go func() {
			defer wg.Done()
			for j := 0; j < 1000; j++ {
				mu.Lock()
				n++
				mu.Unlock()
			}
		}()
	}
	wg.Wait()
	fmt.Println("mutex", n)

	var rw sync.RWMutex
	var cnt atomic.Int64
	m := map[int]int{}
	for i := 0; i < 8; i++ {
		wg.Add(2)
		go func(i int) {
			defer wg.Done()
			for j := 0; j < 200; j++ {
				rw.Lock()
				m[j%10] += 1
				rw.Unlock()
			}
		}(i)
		go func() {
			defer wg.Done()
			for j := 0; j < 200; j++ {
				rw.RLock()
				_ = m[j%10]
				cnt.Add(1)
				rw.RUnlock()
			}
		}()
	}
	wg.Wait()
	s := 0
	for _, v := range m {
		s += v
	}
	fmt.Println("rw", s, cnt.Load())

	var once sync.Once
	for i := 0; i < 3; i++ {
		once.Do(func() { fmt.Println("once") })
	}

	c := sync.NewCond(&mu)
	ready := 0
	for i := 0; i < 5; i++ {
		go func() {
			mu.Lock()
			ready++
			c.Signal()
			mu.Unlock()
		}()
	}
	mu.Lock()
	for ready < 5 {
		c.Wait()
	}
	mu.Unlock()
	fmt.Println("cond", ready)

	var sm sync.Map
	sm.Store("a", 1)
	v, ok := sm.LoadOrStore("a", 2)
	fmt.Println("map", v, ok)
	var av atomic.Value
	av.Store(3)
	fmt.Println("value", av.Load())

	start := time.Now()
	t := time.NewTimer(20 * time.Millisecond)
	<-t.C
	fmt.Println("timer", time.Since(start) >= 20*time.Millisecond, t.Stop())
	tk := time.NewTicker(5 * time.Millisecond)
	for i := 0; i < 3; i++ {
		<-tk.C
	}
	tk.Stop()
	done := make(chan bool)
	time.AfterFunc(10*time.Millisecond, func() { done <- true })
	fmt.Println("afterfunc", <-done)
	select {
	case <-time.After(10 * time.Millisecond):
		fmt.Println("after")
	case <-make(chan int):
	}
	t2 := time.NewTimer(time.Hour)
	fmt.Println("stop", t2.Stop(), t2.Stop(), t2.Reset(time.Millisecond))
	<-t2.C
	fmt.Println("reset fired")
	defer func() { fmt.Println("recovered:", recover()) }()
	var z time.Timer
	z.Stop()
}
