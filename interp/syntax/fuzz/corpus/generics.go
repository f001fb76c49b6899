package p

type List[T any] struct {
	next *List[T]
	val  T
}

func Map[S ~[]E, E any, R any](s S, f func(E) R) []R {
	r := make([]R, 0, len(s))
	for _, v := range s {
		r = append(r, f(v))
	}
	return r
}

type Num interface{ ~int | ~float64 }
