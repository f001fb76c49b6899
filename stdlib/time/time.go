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

// A Timer sends the time on C once its duration has passed, unless stopped.
type Timer struct {
	C       <-chan Time
	c       chan Time
	stopped bool
	fired   bool
	f       func()
}

func NewTimer(d Duration) *Timer {
	c := make(chan Time, 1)
	t := &Timer{C: c, c: c}
	go t.run(d)
	return t
}

func AfterFunc(d Duration, f func()) *Timer {
	t := &Timer{f: f}
	go t.run(d)
	return t
}

func (t *Timer) run(d Duration) {
	Sleep(d)
	if t.stopped {
		return
	}
	t.fired = true
	if t.f != nil {
		t.f()
		return
	}
	t.c <- Now()
}

func (t *Timer) Stop() bool {
	was := !t.stopped && !t.fired
	t.stopped = true
	return was
}

func After(d Duration) <-chan Time { return NewTimer(d).C }

// A Ticker sends the time on C every period.
type Ticker struct {
	C       <-chan Time
	c       chan Time
	stopped bool
}

func NewTicker(d Duration) *Ticker {
	if d <= 0 {
		panic("non-positive interval for NewTicker")
	}
	c := make(chan Time, 1)
	t := &Ticker{C: c, c: c}
	go func() {
		for !t.stopped {
			Sleep(d)
			select {
			case t.c <- Now():
			default:
			}
		}
	}()
	return t
}

func (t *Ticker) Stop() { t.stopped = true }

func Tick(d Duration) <-chan Time {
	if d <= 0 {
		return nil
	}
	return NewTicker(d).C
}
