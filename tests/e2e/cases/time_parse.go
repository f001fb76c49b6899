package main

import (
	"errors"
	"fmt"
	"time"
)

func main() {
	berlin, _ := time.LoadLocation("Europe/Berlin")
	cases := []struct{ layout, value string }{
		{time.RFC3339, "2006-01-02T15:04:05Z"},
		{time.RFC3339, "2006-01-02T15:04:05+07:00"},
		{time.RFC3339Nano, "2006-01-02T15:04:05.999999999-08:00"},
		{time.RFC1123, "Mon, 02 Jan 2006 15:04:05 PST"},
		{time.RFC1123Z, "Mon, 02 Jan 2006 15:04:05 -0700"},
		{time.ANSIC, "Thu Feb  4 21:00:57 2010"},
		{time.Kitchen, "3:04PM"},
		{"2006-01-02 15:04:05.000", "2021-06-30 12:34:56.789"},
		{"2006-01-02 15:04:05", "2021-06-30 12:34:56.7891"},
		{"Jan _2 2006 MST", "Feb  3 2013 CET"},
		{"2006-002", "2020-060"},
		{time.RFC3339, "2006-01-02T15:04:05"},
		{time.RFC3339, "2006-13-02T15:04:05Z"},
		{time.RFC3339, "2006-02-30T15:04:05Z"},
		{"2006-01-02", "2006-01-02 extra"},
		{"15:04", "25:00"},
		{"Jan 2", "Foo 2"},
		{time.RFC3339, "\"2006\x01"},
		{"2006-002", "2021-366"},
	}
	for _, c := range cases {
		t, err := time.Parse(c.layout, c.value)
		if err != nil {
			var pe *time.ParseError
			fmt.Println("error:", err, errors.As(err, &pe), t.IsZero())
			if pe != nil {
				fmt.Printf("  %q %q %q\n", pe.LayoutElem, pe.ValueElem, pe.Message)
			}
			continue
		}
		fmt.Println(t, "|", t.UTC())
	}

	// in a location: the zone's offset applies, a known abbreviation is recognised
	for _, v := range []string{"2021-07-01 10:00", "2021-01-01 10:00"} {
		t, err := time.ParseInLocation("2006-01-02 15:04", v, berlin)
		fmt.Println(t, err, t.Location())
	}
	t, _ := time.ParseInLocation("2006-01-02 15:04 MST", "2021-07-01 10:00 CEST", berlin)
	fmt.Println(t, t.UTC())

	// JSON and text forms
	var u time.Time
	fmt.Println(u.UnmarshalJSON([]byte(`"2020-02-29T23:59:59.5+05:30"`)), u)
	fmt.Println(u.UnmarshalJSON([]byte(`null`)), u)
	fmt.Println(u.UnmarshalJSON([]byte(`2020`)))
	fmt.Println(u.UnmarshalText([]byte("2020-01-01T00:00:00Z")), u)
	fmt.Println(u.UnmarshalText([]byte("yesterday")))

	// durations
	for _, s := range []string{"1h2m3s", "-1.5h", "300ms", "1us", "1µs", "2h45m0.5s", ".5s", "0", "",
		"1", "1d", "3.", "9223372036854775807ns", "9223372036854775808ns", "+-3s"} {
		d, err := time.ParseDuration(s)
		fmt.Println(d, err)
	}
}
