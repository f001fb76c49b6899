// Package time: a first cut of durations, wall and monotonic time, sleeping and timers.
package time

type Duration int64

const (
	Nanosecond  Duration = 1
	Microsecond          = 1000 * Nanosecond
	Millisecond          = 1000 * Microsecond
	Second               = 1000 * Millisecond
	Minute               = 60 * Second
	Hour                 = 60 * Minute
)

func durationString(d int64) string
func nowWall() int64
func nowMono() int64
func sleep(ns int64)

func (d Duration) String() string        { return durationString(int64(d)) }
func (d Duration) Nanoseconds() int64    { return int64(d) }
func (d Duration) Microseconds() int64   { return int64(d) / 1e3 }
func (d Duration) Milliseconds() int64   { return int64(d) / 1e6 }
func (d Duration) Seconds() float64      { return float64(d) / 1e9 }
func (d Duration) Minutes() float64      { return float64(d) / 6e10 }
func (d Duration) Hours() float64        { return float64(d) / 3.6e12 }

// A Time is an instant: wall-clock nanoseconds since 1970 and a monotonic reading.
type Time struct {
	wall int64
	mono int64
}

func Now() Time                       { return Time{nowWall(), nowMono()} }
func Unix(sec int64, nsec int64) Time { return Time{sec*1e9 + nsec, 0} }
func UnixMilli(msec int64) Time       { return Time{msec * 1e6, 0} }
func Since(t Time) Duration           { return Now().Sub(t) }
func Until(t Time) Duration           { return t.Sub(Now()) }

func (t Time) Sub(u Time) Duration {
	if t.mono != 0 && u.mono != 0 {
		return Duration(t.mono - u.mono)
	}
	return Duration(t.wall - u.wall)
}

func (t Time) Add(d Duration) Time {
	m := t.mono
	if m != 0 {
		m += int64(d)
	}
	return Time{t.wall + int64(d), m}
}

func (t Time) Unix() int64          { return t.wall / 1e9 }
func (t Time) UnixNano() int64      { return t.wall }
func (t Time) UnixMilli() int64     { return t.wall / 1e6 }
func (t Time) UnixMicro() int64     { return t.wall / 1e3 }
func (t Time) Nanosecond() int      { return int(t.wall % 1e9) }
func (t Time) IsZero() bool         { return t.wall == 0 && t.mono == 0 }
func (t Time) Before(u Time) bool   { return t.Sub(u) < 0 }
func (t Time) After(u Time) bool    { return t.Sub(u) > 0 }
func (t Time) Equal(u Time) bool    { return t.Sub(u) == 0 }

func Sleep(d Duration) {
	if d > 0 {
		sleep(int64(d))
	}
}

// The runtime's part of a timer (the natives in sync_natives.cpp mirror this layout).
type runtimeTimer struct {
	when   int64
	period int64
	fire   uintptr
	c      chan Time // where a sending timer sends
	index  int64
	seq    uint64
	f      func() // what an AfterFunc timer runs
}

func runtimeNano() int64
func startTimer(r *runtimeTimer, kind int)
func stopTimer(r *runtimeTimer) bool
func resetTimer(r *runtimeTimer, when, period int64) bool

// when is the runtime clock's reading d from now (saturating).
func when(d Duration) int64 {
	if d <= 0 {
		return runtimeNano()
	}
	t := runtimeNano() + int64(d)
	if t < 0 {
		t = 1<<63 - 1
	}
	return t
}

// A Timer sends the time on C once its duration has passed, unless stopped.
type Timer struct {
	C <-chan Time
	r runtimeTimer
}

func NewTimer(d Duration) *Timer {
	c := make(chan Time, 1)
	t := &Timer{C: c}
	t.r.when = when(d)
	t.r.c = c
	startTimer(&t.r, 0)
	return t
}

// AfterFunc runs f on its own goroutine once d has passed.
func AfterFunc(d Duration, f func()) *Timer {
	t := &Timer{}
	t.r.when = when(d)
	t.r.f = f
	startTimer(&t.r, 1)
	return t
}

func (t *Timer) Stop() bool {
	if t.r.fire == 0 {
		panic("time: Stop called on uninitialized Timer")
	}
	return stopTimer(&t.r)
}

func (t *Timer) Reset(d Duration) bool {
	if t.r.fire == 0 {
		panic("time: Reset called on uninitialized Timer")
	}
	return resetTimer(&t.r, when(d), 0)
}

func After(d Duration) <-chan Time { return NewTimer(d).C }

// A Ticker sends the time on C every period; ticks nobody takes are dropped.
type Ticker struct {
	C <-chan Time
	r runtimeTimer
}

func NewTicker(d Duration) *Ticker {
	if d <= 0 {
		panic(tickerError("non-positive interval for NewTicker"))
	}
	c := make(chan Time, 1)
	t := &Ticker{C: c}
	t.r.when = when(d)
	t.r.period = int64(d)
	t.r.c = c
	startTimer(&t.r, 0)
	return t
}

func (t *Ticker) Stop() {
	if t.r.fire != 0 {
		stopTimer(&t.r)
	}
}

func (t *Ticker) Reset(d Duration) {
	if d <= 0 {
		panic(tickerError("non-positive interval for Ticker.Reset"))
	}
	if t.r.fire == 0 {
		panic("time: Reset called on uninitialized Ticker")
	}
	resetTimer(&t.r, when(d), int64(d))
}

type tickerError string

func (e tickerError) Error() string { return string(e) }

func Tick(d Duration) <-chan Time {
	if d <= 0 {
		return nil
	}
	return NewTicker(d).C
}
