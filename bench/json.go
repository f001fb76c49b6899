package main

import (
	"encoding/json"
	"fmt"
	"os"
	"strconv"
)

type Item struct {
	ID    int      `json:"id"`
	Name  string   `json:"name"`
	Price float64  `json:"price"`
	Tags  []string `json:"tags"`
	OK    bool     `json:"ok"`
}

// json.Marshal and json.Unmarshal of a slice of structs.
func main() {
	n := 20000
	if len(os.Args) > 1 {
		if v, err := strconv.Atoi(os.Args[len(os.Args)-1]); err == nil {
			n = v
		}
	}
	items := make([]Item, n)
	for i := range items {
		items[i] = Item{i, "item" + strconv.Itoa(i), float64(i) * 1.25, []string{"a", "b"}, i%3 == 0}
	}
	total := 0
	for r := 0; r < 10; r++ {
		b, err := json.Marshal(items)
		if err != nil {
			panic(err)
		}
		var back []Item
		if err := json.Unmarshal(b, &back); err != nil {
			panic(err)
		}
		total += len(b) + len(back)
	}
	fmt.Println(total)
}
