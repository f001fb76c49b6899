package main

import (
	"encoding/json"
	"fmt"
	"strings"
	"time"
)

type event struct {
	Name string
	At   time.Time
}

func main() {
	berlin, err := time.LoadLocation("Europe/Berlin")
	if err != nil {
		panic(err)
	}
	est := time.FixedZone("EST", -5*3600)
	t := time.Date(2009, time.November, 10, 23, 4, 5, 123456789, time.UTC)

	// the instant in several zones, through String, %v and GoString
	for _, loc := range []*time.Location{time.UTC, berlin, est} {
		u := t.In(loc)
		name, off := u.Zone()
		fmt.Println(u, "|", u.Location(), name, off)
	}
	fmt.Printf("%v|%s|%#v\n", t, t, t.In(est))
	fmt.Println(time.Time{}, time.Time{}.IsZero(), t.IsZero())

	// layouts
	for _, l := range []string{time.Layout, time.ANSIC, time.UnixDate, time.RubyDate, time.RFC822,
		time.RFC822Z, time.RFC850, time.RFC1123, time.RFC1123Z, time.RFC3339, time.RFC3339Nano,
		time.Kitchen, time.Stamp, time.StampMilli, time.StampMicro, time.StampNano,
		"Monday 2 Jan 06 3:4:5 pm .000 ,999 Z0700 -07 002"} {
		fmt.Println(t.In(berlin).Format(l))
	}
	fmt.Println(string(t.AppendFormat([]byte("at "), time.Kitchen)))

	// fields and calendar arithmetic
	y, m, d := t.Date()
	h, mi, s := t.Clock()
	iy, iw := t.ISOWeek()
	fmt.Println(y, m, d, h, mi, s, t.Nanosecond(), t.Weekday(), t.YearDay(), iy, iw)
	fmt.Println(t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(), t.Second(), int(t.Month()))
	fmt.Println(t.AddDate(0, 3, 21), t.AddDate(-1, 0, 0).Weekday())
	jan31 := time.Date(2021, 1, 31, 12, 0, 0, 0, berlin)
	fmt.Println(jan31.AddDate(0, 1, 0), time.Date(2021, 14, 35, 25, 61, 0, 0, time.UTC))
	fmt.Println(time.Date(2021, 3, 28, 2, 30, 0, 0, berlin)) // in the DST gap
	fmt.Println(t.Truncate(time.Hour), t.Round(time.Second), t.Round(0) == t)
	fmt.Println(time.Month(13), time.Weekday(7), time.December, time.Saturday)

	// instants
	u := t.Add(90 * time.Minute)
	fmt.Println(u.Sub(t), t.Sub(u), u.After(t), u.Before(t), t.Equal(t.In(berlin)), t == t.In(berlin))
	fmt.Println(t.Unix(), t.UnixMilli(), t.UnixMicro(), t.UnixNano())
	fmt.Println(time.Unix(1234567890, 5).UTC(), time.UnixMilli(-1).UTC(), time.UnixMicro(1).UTC().Nanosecond())
	fmt.Println(time.Unix(0, 0).In(berlin).Local().UTC().Location())

	// marshaling
	b, err := json.Marshal(event{"launch", t.In(est)})
	fmt.Println(string(b), err)
	var e event
	fmt.Println(json.Unmarshal(b, &e), e.At, e.At.Equal(t))
	txt, _ := t.MarshalText()
	fmt.Println(string(txt))
	_, err = time.Date(10000, 1, 1, 0, 0, 0, 0, time.UTC).MarshalJSON()
	fmt.Println(err)

	// durations
	for _, d := range []time.Duration{0, 1, 1500 * time.Nanosecond, 2*time.Hour + 3*time.Millisecond, -90 * time.Second, 1<<63 - 1} {
		fmt.Println(d, d.Hours(), d.Minutes(), d.Seconds(), d.Milliseconds(), d.Microseconds(), d.Nanoseconds(),
			d.Truncate(time.Second), d.Round(time.Minute), d.Abs())
	}
	fmt.Println(time.Duration(-1 << 63).Abs())

	// the clock: only properties that do not vary
	now := time.Now()
	fmt.Println(now.After(t), time.Since(now) >= 0, time.Until(now) <= 0, now.Round(0) == now, now.Location())
	fmt.Println(strings.Contains(now.String(), " m=+"), strings.Contains(now.Round(0).String(), "m="))
	_, err = time.LoadLocation("Nowhere/City")
	fmt.Println(err)
}
