package main

import (
	"bufio"
	"fmt"
	"io"
	"os"
	"sort"
	"strings"
)

type Edge struct {
	From, To string
	W        int
}

func dijkstra(adj map[string][]Edge, src string) (map[string]int, map[string]string) {
	dist := map[string]int{src: 0}
	prev := map[string]string{}
	visited := map[string]bool{}
	for {
		best, bd := "", -1
		for n, d := range dist {
			if !visited[n] && (bd < 0 || d < bd || (d == bd && n < best)) {
				best, bd = n, d
			}
		}
		if bd < 0 {
			break
		}
		visited[best] = true
		for _, e := range adj[best] {
			nd := bd + e.W
			if old, ok := dist[e.To]; !ok || nd < old {
				dist[e.To] = nd
				prev[e.To] = best
			}
		}
	}
	return dist, prev
}

func topo(adj map[string][]Edge, nodes []string) ([]string, error) {
	indeg := map[string]int{}
	for _, n := range nodes {
		for _, e := range adj[n] {
			indeg[e.To]++
		}
	}
	var q, out []string
	for _, n := range nodes {
		if indeg[n] == 0 {
			q = append(q, n)
		}
	}
	for len(q) > 0 {
		sort.Strings(q)
		n := q[0]
		q = q[1:]
		out = append(out, n)
		for _, e := range adj[n] {
			indeg[e.To]--
			if indeg[e.To] == 0 {
				q = append(q, e.To)
			}
		}
	}
	if len(out) != len(nodes) {
		return out, fmt.Errorf("cycle detected: %d of %d nodes ordered", len(out), len(nodes))
	}
	return out, nil
}

func main() {
	in := bufio.NewReader(os.Stdin)
	var n int
	if _, err := fmt.Fscan(in, &n); err != nil {
		fmt.Println("bad header:", err)
		return
	}
	adj := map[string][]Edge{}
	seen := map[string]bool{}
	var nodes []string
	for i := 0; i < n; i++ {
		var e Edge
		if _, err := fmt.Fscan(in, &e.From, &e.To, &e.W); err != nil {
			fmt.Println("bad edge", i, err)
			return
		}
		adj[e.From] = append(adj[e.From], e)
		for _, x := range []string{e.From, e.To} {
			if !seen[x] {
				seen[x] = true
				nodes = append(nodes, x)
			}
		}
	}
	sort.Strings(nodes)
	dist, prev := dijkstra(adj, "a")
	for _, nd := range nodes {
		d, ok := dist[nd]
		if !ok {
			fmt.Printf("%s: unreachable\n", nd)
			continue
		}
		path := []string{nd}
		for cur := nd; prev[cur] != ""; cur = prev[cur] {
			path = append([]string{prev[cur]}, path...)
		}
		fmt.Printf("%s: %d via %s\n", nd, d, strings.Join(path, "->"))
	}
	order, err := topo(adj, nodes)
	fmt.Println(order, err)
	rest, _ := io.ReadAll(in)
	lines := strings.Split(strings.TrimSpace(string(rest)), "\n")
	fmt.Printf("%d trailing lines: %q\n", len(lines), lines)
	var a, b int
	var s string
	k, err := fmt.Sscanln("5 7 x\n", &a, &b, &s)
	fmt.Println(k, err, a, b, s)
	k, err = fmt.Sscanln("5\n7", &a, &b)
	fmt.Println(k, err)
	k, err = fmt.Sscan("5\n7", &a, &b)
	fmt.Println(k, err, a, b)
	var f float64
	var word string
	k, err = fmt.Sscanf("3.5|abc", "%f|%s", &f, &word)
	fmt.Println(k, err, f, word)
	var r rune
	var by byte
	k, err = fmt.Sscanf("é 200", "%c %d", &r, &by)
	fmt.Println(k, err, string(r), by)
	k, err = fmt.Sscanf("300", "%d", &by)
	fmt.Println(k, err)
	var bo bool
	var q string
	k, err = fmt.Sscanf(`true "quoted str"`, "%t %q", &bo, &q)
	fmt.Println(k, err, bo, q)
}
