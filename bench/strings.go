package main

import (
	"fmt"
	"os"
	"strconv"
	"strings"
)

func main() {
	n := 300000
	if v, err := strconv.Atoi(os.Args[len(os.Args)-1]); err == nil {
		n = v // the last argument, when numeric, sets the size
	}
	var sb strings.Builder
	for i := 0; i < n; i++ {
		sb.WriteString(strconv.Itoa(i))
		sb.WriteByte(' ')
	}
	s := sb.String()
	fields := strings.Fields(s)
	total := 0
	for _, f := range fields {
		v, _ := strconv.Atoi(f)
		total += v
	}
	runes := 0
	for range s {
		runes++
	}
	t := ""
	for i := 0; i < 2000; i++ {
		t += "ab"
	}
	fmt.Println(len(fields), total, runes, len(t), strings.Count(s, "9"))
}
