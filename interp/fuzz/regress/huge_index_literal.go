// ok
package p

var _ = []int{1 << 31: 1}
