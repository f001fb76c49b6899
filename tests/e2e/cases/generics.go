package main

import (
	"fmt"
	"sort"
	"strings"
	"sync/atomic"
)

type Ordered interface {
	~int | ~int8 | ~int16 | ~int32 | ~int64 | ~uint | ~uint8 | ~uint16 | ~uint32 | ~uint64 | ~uintptr |
		~float32 | ~float64 | ~string
}

func Max[T Ordered](a, b T) T {
	if a > b {
		return a
	}
	return b
}

func SortSlice[S ~[]E, E Ordered](s S) S {
	sort.Slice(s, func(i, j int) bool { return s[i] < s[j] })
	return s
}

// A generic type with methods, a recursive field and a method value.
type Tree[K Ordered, V any] struct {
	root *node[K, V]
	n    int
}

type node[K Ordered, V any] struct {
	k           K
	v           V
	left, right *node[K, V]
}

func (t *Tree[K, V]) Put(k K, v V) {
	p := &t.root
	for *p != nil {
		switch {
		case k < (*p).k:
			p = &(*p).left
		case k > (*p).k:
			p = &(*p).right
		default:
			(*p).v = v
			return
		}
	}
	*p = &node[K, V]{k: k, v: v}
	t.n++
}

func (t *Tree[K, V]) Walk(f func(K, V)) { walk(t.root, f) }

func walk[K Ordered, V any](n *node[K, V], f func(K, V)) {
	if n == nil {
		return
	}
	walk(n.left, f)
	f(n.k, n.v)
	walk(n.right, f)
}

// Embedding an instance, and a constraint with a method.
type Named[T any] struct{ Name T }

func (n Named[T]) Label() string { return fmt.Sprint("<", n.Name, ">") }

type Item struct {
	Named[string]
	Qty int
}

type Labeler interface{ Label() string }

func Labels[T Labeler](xs []T) string {
	var b strings.Builder
	for _, x := range xs {
		b.WriteString(x.Label())
	}
	return b.String()
}

// Closures capturing type-parameter values; conversion between type parameters.
func Counter[T ~int | ~float64](step T) func() T {
	var n T
	return func() T { n += step; return n }
}

func Convert[From, To ~int | ~float64](xs []From) []To {
	out := make([]To, len(xs))
	for i, x := range xs {
		out[i] = To(x)
	}
	return out
}

// Type switches and assertions on type-parameter values.
func Kind[T any](x T) string {
	switch v := any(x).(type) {
	case int:
		return fmt.Sprint("int ", v)
	case string:
		return "string " + v
	case fmt.Stringer:
		return "Stringer " + v.String()
	}
	return fmt.Sprintf("other %T", x)
}

type Celsius float64

func (c Celsius) String() string { return fmt.Sprintf("%.1f°C", float64(c)) }

func Zero[T any]() (z T) { return }

type Stack[T any] []T

func (s *Stack[T]) Push(v T) { *s = append(*s, v) }
func (s *Stack[T]) Pop() (T, bool) {
	if len(*s) == 0 {
		return Zero[T](), false
	}
	v := (*s)[len(*s)-1]
	*s = (*s)[:len(*s)-1]
	return v, true
}

func main() {
	fmt.Println(Max(3, 7), Max("a", "b"), Max[float64](2, 1.5), Max(Celsius(1), 2))
	fmt.Println(SortSlice([]string{"c", "a", "b"}), SortSlice(sort.IntSlice{3, 1, 2}))

	var t Tree[string, int]
	for i, w := range strings.Fields("b a c a") {
		t.Put(w, i)
	}
	t.Walk(func(k string, v int) { fmt.Print(k, "=", v, " ") })
	fmt.Println(t.n)
	put := t.Put
	put("z", 9)
	(*Tree[string, int]).Put(&t, "y", 8)
	fmt.Println(t.n)

	items := []Item{{Named[string]{"x"}, 1}, {Named[string]{"y"}, 2}}
	fmt.Println(Labels(items), Labels([]Named[int]{{1}, {2}}))

	c := Counter(2.5)
	c()
	fmt.Println(c(), Convert[int, float64]([]int{1, 2}), Convert[float64, int]([]float64{1.7, -2.2}))
	fmt.Println(Kind(1), Kind("s"), Kind(Celsius(3)), Kind([]int{}))

	var s Stack[rune]
	s.Push('a')
	s.Push('b')
	v, ok := s.Pop()
	fmt.Println(string(v), ok, len(s))
	_, _ = s.Pop()
	v, ok = s.Pop()
	fmt.Println(v, ok)

	var p atomic.Pointer[Item]
	p.Store(&items[1])
	fmt.Println(p.Load().Qty, p.CompareAndSwap(&items[0], nil), p.Load() == &items[1])
	fmt.Printf("%T %T %T %v\n", t, s, p.Load, Named[Celsius]{4})
}
