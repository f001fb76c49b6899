package time

type Duration int64
type Month int
type Weekday int
type Location struct{ name string }
type Time struct {
	wall uint64
	ext  int64
}
type Timer struct {
	C <-chan Time
	r int
}
type Ticker struct {
	C <-chan Time
	r int
}

const (
	Nanosecond  Duration = 1
	Microsecond          = 1000 * Nanosecond
	Millisecond          = 1000 * Microsecond
	Second               = 1000 * Millisecond
	Minute               = 60 * Second
	Hour                 = 60 * Minute
)

var UTC *Location
var Local *Location

func Now() Time
func Since(t Time) Duration
func Sleep(d Duration)
func After(d Duration) <-chan Time
func Tick(d Duration) <-chan Time
func NewTimer(d Duration) *Timer
func NewTicker(d Duration) *Ticker
func AfterFunc(d Duration, f func()) *Timer
func Unix(sec int64, nsec int64) Time
func Date(year int, month Month, day, hour, min, sec, nsec int, loc *Location) Time
func (t *Timer) Stop() bool
func (t *Timer) Reset(d Duration) bool
func (t *Ticker) Stop()
func (t Time) Sub(u Time) Duration
func (t Time) Add(d Duration) Time
func (t Time) Unix() int64
func (t Time) UnixNano() int64
func (t Time) Before(u Time) bool
func (t Time) After(u Time) bool
func (t Time) Equal(u Time) bool
func (t Time) IsZero() bool
func (t Time) Year() int
func (t Time) Format(layout string) string
func (t Time) String() string
func (d Duration) Seconds() float64
func (d Duration) Milliseconds() int64
func (d Duration) Nanoseconds() int64
func (d Duration) String() string
