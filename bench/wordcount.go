package main

import (
	"fmt"
	"os"
	"sort"
	"strconv"
	"strings"
)

// map[string]int counting of the words of a generated text.
func main() {
	n := 200000
	if len(os.Args) > 1 {
		if v, err := strconv.Atoi(os.Args[len(os.Args)-1]); err == nil {
			n = v
		}
	}
	vocab := strings.Fields("the quick brown fox jumps over the lazy dog while seven wizards quietly box jovial nymphs near a frozen lake")
	var b strings.Builder
	for i := 0; i < n; i++ {
		b.WriteString(vocab[(i*7+i/3)%len(vocab)])
		if i%11 == 0 {
			b.WriteString(strconv.Itoa(i % 97))
		}
		b.WriteByte(' ')
	}
	counts := map[string]int{}
	for r := 0; r < 5; r++ {
		for _, w := range strings.Fields(b.String()) {
			counts[strings.ToLower(w)]++
		}
	}
	keys := make([]string, 0, len(counts))
	for k := range counts {
		keys = append(keys, k)
	}
	sort.Slice(keys, func(i, j int) bool { return counts[keys[i]] > counts[keys[j]] || counts[keys[i]] == counts[keys[j]] && keys[i] < keys[j] })
	fmt.Println(len(counts), keys[0], counts[keys[0]], keys[len(keys)-1])
}
