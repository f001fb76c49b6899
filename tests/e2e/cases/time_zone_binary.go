package main

import (
	"fmt"
	"os"
	"time"
)

func main() {
	ny, err := time.LoadLocation("America/New_York")
	if err != nil {
		panic(err)
	}
	for _, t := range []time.Time{time.Date(2022, 7, 1, 12, 0, 0, 0, ny), time.Date(2022, 1, 1, 12, 0, 0, 0, ny), time.Date(2022, 1, 1, 0, 0, 0, 0, time.UTC)} {
		s, e := t.ZoneBounds()
		fmt.Println(t.IsDST(), s, e, s.IsZero())
	}
	t := time.Date(2021, 3, 4, 5, 6, 7, 890, time.FixedZone("X", 3600))
	b, err := t.MarshalBinary()
	fmt.Println(b, err)
	var u time.Time
	fmt.Println(u.UnmarshalBinary(b), u, u.Equal(t))
	fmt.Println(u.UnmarshalBinary([]byte{1, 2}), u.UnmarshalBinary(nil), u.UnmarshalBinary([]byte{9}))
	g, _ := time.Date(2000, 1, 1, 0, 0, 0, 0, time.UTC).GobEncode()
	var v time.Time
	fmt.Println(v.GobDecode(g), v)
	data, err := os.ReadFile("/usr/share/zoneinfo/Europe/Berlin")
	if err != nil {
		panic(err)
	}
	loc, err := time.LoadLocationFromTZData("Berlin", data)
	fmt.Println(loc, err, time.Date(2022, 7, 1, 0, 0, 0, 0, loc).Format(time.RFC3339+" MST"))
	_, err = time.LoadLocationFromTZData("bad", []byte("nope"))
	fmt.Println(err)
}
