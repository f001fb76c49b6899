package main

import (
	"fmt"
	"os"
	"regexp"
	"strconv"
)

// regexp matching and submatch extraction over generated lines.
func main() {
	n := 100000
	if len(os.Args) > 1 {
		if v, err := strconv.Atoi(os.Args[len(os.Args)-1]); err == nil {
			n = v
		}
	}
	re := regexp.MustCompile(`^(\w+)@([a-z]+)\.(com|org)$`)
	lines := make([]string, 64)
	for i := range lines {
		if i%3 == 0 {
			lines[i] = "user" + strconv.Itoa(i) + "@example.org"
		} else {
			lines[i] = "not an address " + strconv.Itoa(i)
		}
	}
	matches, subs := 0, 0
	for i := 0; i < n; i++ {
		l := lines[i%len(lines)]
		if re.MatchString(l) {
			matches++
			subs += len(re.FindStringSubmatch(l)[2])
		}
	}
	fmt.Println(matches, subs)
}
