package main

import (
	"fmt"
	"sync"
	"sync/atomic"
	"time"
)

func try(name string, f func()) {
	defer func() { fmt.Println(name+":", recover()) }()
	f()
}

func main() {
	var wg sync.WaitGroup
	var neg sync.WaitGroup
	try("negative WaitGroup", func() { neg.Add(-1) })
	var v atomic.Value
	try("nil store", func() { v.Store(nil) })
	v.Store("s")
	try("other type", func() { v.Store(1) })
	fmt.Println(v.CompareAndSwap("s", "t"), v.CompareAndSwap("s", "u"), v.Swap("w"), v.Load())

	var rw sync.RWMutex
	rw.RLock()
	fmt.Println("TryLock with a reader:", rw.TryLock(), "TryRLock:", rw.TryRLock())
	rw.RUnlock()
	rw.RUnlock()
	fmt.Println("TryLock:", rw.TryLock(), "TryRLock while locked:", rw.TryRLock())
	rw.Unlock()

	// A waiting writer keeps new readers out until it has had the lock.
	rw.RLock()
	order := make(chan string, 3)
	go func() { rw.Lock(); order <- "writer"; rw.Unlock() }()
	time.Sleep(100 * time.Millisecond)
	go func() { rw.RLock(); order <- "late reader"; rw.RUnlock() }()
	time.Sleep(100 * time.Millisecond)
	order <- "first reader done"
	rw.RUnlock()
	fmt.Println(<-order, "/", <-order, "/", <-order)

	// Broadcast wakes every waiter.
	var mu sync.Mutex
	c := sync.NewCond(&mu)
	gen, woke := 0, 0
	for i := 0; i < 10; i++ {
		wg.Add(1)
		g := gen
		go func() {
			defer wg.Done()
			mu.Lock()
			for gen == g {
				c.Wait()
			}
			woke++
			mu.Unlock()
		}()
	}
	time.Sleep(20 * time.Millisecond)
	mu.Lock()
	gen++
	c.Broadcast()
	mu.Unlock()
	wg.Wait()
	fmt.Println("woke:", woke)

	var p sync.Pool
	p.New = func() any { return "new" }
	fmt.Println(p.Get())
	var n atomic.Int32
	var once sync.Once
	for i := 0; i < 3; i++ {
		func() {
			defer func() { recover() }()
			once.Do(func() { n.Add(1); panic("in Do") })
		}()
	}
	fmt.Println("once ran:", n.Load())
	var m sync.Map
	m.Store(1, "a")
	val, loaded := m.LoadAndDelete(1)
	_, still := m.Load(1)
	fmt.Println(val, loaded, still)
}
