// Package path: slash-separated paths (natives over the C++ core).
package path

import "errors"

var ErrBadPattern = errors.New("syntax error in pattern")

func Clean(path string) string
func join(elem []string) string
func Split(path string) (dir, file string)
func Base(path string) string
func Dir(path string) string
func Ext(path string) string
func IsAbs(path string) bool
func match(pattern, name string) (matched, bad bool)

func Join(elem ...string) string { return join(elem) }

func Match(pattern, name string) (matched bool, err error) {
	m, bad := match(pattern, name)
	if bad {
		return false, ErrBadPattern
	}
	return m, nil
}
