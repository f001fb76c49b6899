package p

func f(ch chan int, x interface{}) (n int, err error) {
	select {
	case v := <-ch:
		n = v
	case ch <- 1:
	default:
	}
	switch y := x.(type) {
	case int, string:
		_ = y
	}
L:
	for i := 0; i < 10; i++ {
		if i%2 == 0 {
			continue L
		} else if i > 5 {
			break L
		}
	}
	defer func() { recover() }()
	go f(ch, nil)
	return
}
