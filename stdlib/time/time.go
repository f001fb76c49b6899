// Package time: instants, durations, layouts and zones over the host core; sleeping and timers.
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
func sleep(ns int64)

func durSeconds(d int64) float64
func durMinutes(d int64) float64
func durHours(d int64) float64
func durTruncate(d, m int64) int64
func durRound(d, m int64) int64
func durAbs(d int64) int64

func (d Duration) String() string              { return durationString(int64(d)) }
func (d Duration) Nanoseconds() int64          { return int64(d) }
func (d Duration) Microseconds() int64         { return int64(d) / 1e3 }
func (d Duration) Milliseconds() int64         { return int64(d) / 1e6 }
func (d Duration) Seconds() float64            { return durSeconds(int64(d)) }
func (d Duration) Minutes() float64            { return durMinutes(int64(d)) }
func (d Duration) Hours() float64              { return durHours(int64(d)) }
func (d Duration) Truncate(m Duration) Duration { return Duration(durTruncate(int64(d), int64(m))) }
func (d Duration) Round(m Duration) Duration   { return Duration(durRound(int64(d), int64(m))) }
func (d Duration) Abs() Duration               { return Duration(durAbs(int64(d))) }

func parseDuration(s string) (int64, string)

func ParseDuration(s string) (Duration, error) {
	d, msg := parseDuration(s)
	if msg != "" {
		return 0, &errorString{msg}
	}
	return Duration(d), nil
}

type errorString struct{ s string }

func (e *errorString) Error() string { return e.s }

const (
	Layout      = "01/02 03:04:05PM '06 -0700"
	ANSIC       = "Mon Jan _2 15:04:05 2006"
	UnixDate    = "Mon Jan _2 15:04:05 MST 2006"
	RubyDate    = "Mon Jan 02 15:04:05 -0700 2006"
	RFC822      = "02 Jan 06 15:04 MST"
	RFC822Z     = "02 Jan 06 15:04 -0700"
	RFC850      = "Monday, 02-Jan-06 15:04:05 MST"
	RFC1123     = "Mon, 02 Jan 2006 15:04:05 MST"
	RFC1123Z    = "Mon, 02 Jan 2006 15:04:05 -0700"
	RFC3339     = "2006-01-02T15:04:05Z07:00"
	RFC3339Nano = "2006-01-02T15:04:05.999999999Z07:00"
	Kitchen     = "3:04PM"
	Stamp       = "Jan _2 15:04:05"
	StampMilli  = "Jan _2 15:04:05.000"
	StampMicro  = "Jan _2 15:04:05.000000"
	StampNano   = "Jan _2 15:04:05.000000000"
)

type Month int

const (
	January Month = 1 + iota
	February
	March
	April
	May
	June
	July
	August
	September
	October
	November
	December
)

func monthString(m int64) string

func (m Month) String() string { return monthString(int64(m)) }

type Weekday int

const (
	Sunday Weekday = iota
	Monday
	Tuesday
	Wednesday
	Thursday
	Friday
	Saturday
)

func weekdayString(d int64) string

func (d Weekday) String() string { return weekdayString(int64(d)) }

// A Location is the host's zone; scripts only hold pointers to it.
type Location struct {
	name string
}

func utcLoc() *Location
func localLoc() *Location
func loadLocation(name string) (*Location, string)
func fixedZone(name string, offset int) *Location
func locString(l *Location) string

var UTC *Location = utcLoc()
var Local *Location = localLoc()

func (l *Location) String() string { return locString(l) }

func LoadLocation(name string) (*Location, error) {
	l, msg := loadLocation(name)
	if msg != "" {
		return nil, &errorString{msg}
	}
	return l, nil
}

func FixedZone(name string, offset int) *Location { return fixedZone(name, offset) }

func loadLocationFromTZData(name, data string) (*Location, string)

// LoadLocationFromTZData returns the zone described by the IANA zone file data.
func LoadLocationFromTZData(name string, data []byte) (*Location, error) {
	l, msg := loadLocationFromTZData(name, string(data))
	if msg != "" {
		return nil, &errorString{msg}
	}
	return l, nil
}

// A Time is an instant with nanosecond precision: the host's layout (wall with a monotonic
// flag, seconds and nanoseconds; ext; the zone).
type Time struct {
	wall uint64
	ext  int64
	loc  *Location
}

func nowTime() Time
func unixTime(sec, nsec int64) Time
func dateTime(year, month, day, hour, min, sec, nsec int64, loc *Location) Time
func tYear(t Time) int
func tMonth(t Time) int
func tDay(t Time) int
func tWeekday(t Time) int
func tYearDay(t Time) int
func tHour(t Time) int
func tMinute(t Time) int
func tSecond(t Time) int
func tNanosecond(t Time) int
func tISOWeek(t Time) (int, int)
func tUnix(t Time) int64
func tUnixMilli(t Time) int64
func tUnixMicro(t Time) int64
func tUnixNano(t Time) int64
func tIsZero(t Time) bool
func tEqual(t, u Time) bool
func tBefore(t, u Time) bool
func tAfter(t, u Time) bool
func tSub(t, u Time) int64
func tAdd(t Time, d int64) Time
func tTruncate(t Time, d int64) Time
func tRound(t Time, d int64) Time
func tAddDate(t Time, y, m, d int64) Time
func tIn(t Time, l *Location) Time
func tUTC(t Time) Time
func tLocal(t Time) Time
func tLocation(t Time) *Location
func tZone(t Time) (string, int)
func tString(t Time) string
func tGoString(t Time) string
func tFormat(t Time, layout string) string
func tMarshalJSON(t Time) (string, string)
func tMarshalText(t Time) (string, string)
func parse(layout, value string, loc *Location, in bool) (Time, string, string, string, string, string, bool)
func parseErrorText(layout, value, layoutElem, valueElem, message string) string

func Now() Time                       { return nowTime() }
func Unix(sec int64, nsec int64) Time { return unixTime(sec, nsec) }
func UnixMilli(msec int64) Time       { return unixTime(msec/1e3, (msec%1e3)*1e6) }
func UnixMicro(usec int64) Time       { return unixTime(usec/1e6, (usec%1e6)*1e3) }
func Since(t Time) Duration           { return Now().Sub(t) }
func Until(t Time) Duration           { return t.Sub(Now()) }

func Date(year int, month Month, day, hour, min, sec, nsec int, loc *Location) Time {
	if loc == nil {
		panic("time: missing Location in call to Date")
	}
	return dateTime(int64(year), int64(month), int64(day), int64(hour), int64(min), int64(sec), int64(nsec), loc)
}

func (t Time) Year() int                    { return tYear(t) }
func (t Time) Month() Month                 { return Month(tMonth(t)) }
func (t Time) Day() int                     { return tDay(t) }
func (t Time) Weekday() Weekday             { return Weekday(tWeekday(t)) }
func (t Time) YearDay() int                 { return tYearDay(t) }
func (t Time) Hour() int                    { return tHour(t) }
func (t Time) Minute() int                  { return tMinute(t) }
func (t Time) Second() int                  { return tSecond(t) }
func (t Time) Nanosecond() int              { return tNanosecond(t) }
func (t Time) ISOWeek() (year, week int)    { return tISOWeek(t) }
func (t Time) Date() (year int, month Month, day int) {
	return tYear(t), Month(tMonth(t)), tDay(t)
}
func (t Time) Clock() (hour, min, sec int) { return tHour(t), tMinute(t), tSecond(t) }
func (t Time) Unix() int64                 { return tUnix(t) }
func (t Time) UnixMilli() int64            { return tUnixMilli(t) }
func (t Time) UnixMicro() int64            { return tUnixMicro(t) }
func (t Time) UnixNano() int64             { return tUnixNano(t) }
func (t Time) IsZero() bool                { return tIsZero(t) }
func (t Time) Equal(u Time) bool           { return tEqual(t, u) }
func (t Time) Before(u Time) bool          { return tBefore(t, u) }
func (t Time) After(u Time) bool           { return tAfter(t, u) }
func (t Time) Sub(u Time) Duration         { return Duration(tSub(t, u)) }
func (t Time) Add(d Duration) Time         { return tAdd(t, int64(d)) }
func (t Time) Truncate(d Duration) Time    { return tTruncate(t, int64(d)) }
func (t Time) Round(d Duration) Time       { return tRound(t, int64(d)) }
func (t Time) AddDate(years int, months int, days int) Time {
	return tAddDate(t, int64(years), int64(months), int64(days))
}
func (t Time) UTC() Time   { return tUTC(t) }
func (t Time) Local() Time { return tLocal(t) }
func (t Time) In(loc *Location) Time {
	if loc == nil {
		panic("time: missing Location in call to Time.In")
	}
	return tIn(t, loc)
}
func (t Time) Location() *Location             { return tLocation(t) }
func (t Time) Zone() (name string, offset int) { return tZone(t) }
func (t Time) String() string                  { return tString(t) }
func (t Time) GoString() string                { return tGoString(t) }
func (t Time) Format(layout string) string     { return tFormat(t, layout) }
func (t Time) AppendFormat(b []byte, layout string) []byte {
	return append(b, tFormat(t, layout)...)
}

func (t Time) MarshalJSON() ([]byte, error) {
	s, msg := tMarshalJSON(t)
	if msg != "" {
		return nil, &errorString{msg}
	}
	return []byte(s), nil
}

func (t Time) MarshalText() ([]byte, error) {
	s, msg := tMarshalText(t)
	if msg != "" {
		return nil, &errorString{msg}
	}
	return []byte(s), nil
}

func (t *Time) UnmarshalJSON(data []byte) error {
	if string(data) == "null" {
		return nil
	}
	var err error
	*t, err = Parse(`"`+RFC3339+`"`, string(data))
	return err
}

func tIsDST(t Time) bool
func tZoneBounds(t Time) (Time, Time)
func tMarshalBinary(t Time) (string, string)
func unmarshalBinary(data string) (Time, string)

// IsDST reports whether t's zone is in daylight saving time at t.
func (t Time) IsDST() bool { return tIsDST(t) }

// ZoneBounds returns the span of t's zone around t; a zero Time for an unbounded end.
func (t Time) ZoneBounds() (start, end Time) { return tZoneBounds(t) }

func (t Time) MarshalBinary() ([]byte, error) {
	s, msg := tMarshalBinary(t)
	if msg != "" {
		return nil, &errorString{msg}
	}
	return []byte(s), nil
}

func (t *Time) UnmarshalBinary(data []byte) error {
	v, msg := unmarshalBinary(string(data))
	if msg != "" {
		return &errorString{msg}
	}
	*t = v
	return nil
}

func (t Time) GobEncode() ([]byte, error)   { return t.MarshalBinary() }
func (t *Time) GobDecode(data []byte) error { return t.UnmarshalBinary(data) }

func (t *Time) UnmarshalText(data []byte) error {
	var err error
	*t, err = Parse(RFC3339, string(data))
	return err
}

// A ParseError describes a value that does not match its layout.
type ParseError struct {
	Layout     string
	Value      string
	LayoutElem string
	ValueElem  string
	Message    string
}

func (e *ParseError) Error() string {
	return parseErrorText(e.Layout, e.Value, e.LayoutElem, e.ValueElem, e.Message)
}

func doParse(layout, value string, loc *Location, in bool) (Time, error) {
	t, l, v, le, ve, msg, ok := parse(layout, value, loc, in)
	if !ok {
		return Time{}, &ParseError{l, v, le, ve, msg}
	}
	return t, nil
}

func Parse(layout, value string) (Time, error) { return doParse(layout, value, nil, false) }

func ParseInLocation(layout, value string, loc *Location) (Time, error) {
	if loc == nil {
		panic("time: missing Location in call to ParseInLocation")
	}
	return doParse(layout, value, loc, true)
}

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
