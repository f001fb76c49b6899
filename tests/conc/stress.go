// Goroutines in parallel over the engine's shared structures: allocation and collection, each
// goroutine's own map while all read one shared map, interface tables built on first use,
// method values and closures shared between goroutines, channels, select, sync and atomics.
package main

import (
	"fmt"
	"sort"
	"strconv"
	"sync"
	"sync/atomic"
	"time"
)

type shape interface{ area() int }
type sq struct{ s int }
type rect struct{ w, h int }
type named string

func (q sq) area() int      { return q.s * q.s }
func (r *rect) area() int   { return r.w * r.h }
func (n named) area() int   { return len(n) }
func (n named) String() string { return "named:" + string(n) }

type counter struct {
	mu sync.Mutex
	n  int
}

func (c *counter) add(d int) {
	c.mu.Lock()
	c.n += d
	c.mu.Unlock()
}

const workers = 16
const rounds = 40000

func work(id int, shared map[string]int, c *counter, add func(int), hits *atomic.Int64, sm *sync.Map) int {
	own := map[string][]int{}
	total := 0
	for i := 0; i < rounds; i++ {
		k := "k" + strconv.Itoa(i%100)
		own[k] = append(own[k], i) // grows and rehashes this goroutine's map
		total += shared[k]
		var s shape
		switch i % 3 {
		case 0:
			s = sq{i % 7}
		case 1:
			s = &rect{i % 5, 2}
		default:
			s = named(k)
		}
		total += s.area()
		if st, ok := s.(fmt.Stringer); ok { // an itab looked up from many goroutines at once
			total += len(st.String())
		}
		f := c.add // a method value made in parallel
		f(1)
		add(1)
		hits.Add(1)
		if i%500 == 0 {
			sm.Store(id*rounds+i, fmt.Sprintf("%d-%v", id, s))
			_ = make([]byte, 1<<16) // garbage while the others run
		}
	}
	for _, v := range own {
		total += len(v)
	}
	return total
}

func main() {
	shared := map[string]int{}
	for i := 0; i < 100; i++ {
		shared["k"+strconv.Itoa(i)] = i
	}
	var c counter
	var mu sync.Mutex
	closed := 0
	add := func(d int) { mu.Lock(); closed += d; mu.Unlock() } // one closure, all goroutines
	var hits atomic.Int64
	var sm sync.Map
	results := make(chan [2]int)
	for id := 0; id < workers; id++ {
		go func(id int) { results <- [2]int{id, work(id, shared, &c, add, &hits, &sm)} }(id)
	}
	totals := make([]int, workers)
	timeouts := 0
	for got := 0; got < workers; {
		select {
		case r := <-results:
			totals[r[0]] = r[1]
			got++
		case <-time.After(time.Minute):
			timeouts++
			got = workers
		}
	}
	for _, t := range totals[1:] {
		if t != totals[0] {
			fmt.Println("totals differ:", totals)
		}
	}
	n := 0
	var keys []int
	sm.Range(func(k, v any) bool { n++; keys = append(keys, k.(int)); return true })
	sort.Ints(keys)
	fmt.Println("total per goroutine:", totals[0])
	fmt.Println("method value calls:", c.n, "closure calls:", closed, "atomic:", hits.Load())
	fmt.Println("sync.Map entries:", n, keys[0], keys[len(keys)-1], "timeouts:", timeouts)
}
