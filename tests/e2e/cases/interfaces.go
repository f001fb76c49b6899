package main

import (
	"errors"
	"fmt"
)

type Shape interface {
	Area() float64
	Name() string
}

type Rect struct{ W, H float64 }
type Circle struct{ R float64 }

func (r Rect) Area() float64    { return r.W * r.H }
func (r Rect) Name() string     { return "rect" }
func (c *Circle) Area() float64 { return 3 * c.R * c.R }
func (c *Circle) Name() string  { return "circle" }

type MyErr struct{ code int }

func (e *MyErr) Error() string { return fmt.Sprint("code ", e.code) }

func find(i int) error {
	if i > 0 {
		return &MyErr{i}
	}
	return nil
}

func describe(x interface{}) string {
	switch v := x.(type) {
	case nil:
		return "nil"
	case int, int64:
		return fmt.Sprintf("integer %v", v)
	case string:
		return "string " + v
	case Shape:
		return "shape " + v.Name()
	case error:
		return "error " + v.Error()
	default:
		return fmt.Sprintf("other %T", v)
	}
}

func main() {
	shapes := []Shape{Rect{2, 3}, &Circle{1}}
	total := 0.0
	for _, s := range shapes {
		total += s.Area()
	}
	fmt.Println(total, shapes[0].Name(), shapes[1].Name())
	var e interface{} = Rect{1, 1}
	r, ok := e.(Rect)
	_, ok2 := e.(*Circle)
	sh, ok3 := e.(Shape)
	fmt.Println(r, ok, ok2, sh.Area(), ok3)
	fmt.Println(describe(nil), describe(3), describe(int64(4)), describe("s"), describe(&Circle{2}),
		describe(find(7)), describe(2.5))
	var a, b interface{} = 1, 1
	var c interface{} = int64(1)
	fmt.Println(a == b, a == c, a != nil, e == Rect{1, 1})
	err := find(0)
	fmt.Println(err == nil, find(2))
	var me *MyErr
	wrapped := fmt.Errorf("wrap: %w", find(3))
	fmt.Println(wrapped, errors.As(wrapped, &me), me.code, errors.Unwrap(wrapped) != nil)
	sentinel := errors.New("sentinel")
	fmt.Println(errors.Is(fmt.Errorf("ctx: %w", sentinel), sentinel))
	defer func() { fmt.Println("recovered:", recover()) }()
	_ = e.(*Circle)
}
