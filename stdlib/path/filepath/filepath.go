// Package filepath: file paths of the operating system (natives over the C++ core); Walk and
// WalkDir over os.
package filepath

import (
	"errors"
	"io/fs"
	"os"
	"path"
	"sort"
	"syscall"
)

const (
	Separator     = '/'
	ListSeparator = ':'
)

var ErrBadPattern = path.ErrBadPattern

var SkipDir error = fs.SkipDir

func Clean(path string) string                  { return cleanPath(path) }
func Join(elem ...string) string                { return path.Join(elem...) }
func Split(p string) (dir, file string)         { return path.Split(p) }
func Base(p string) string                      { return path.Base(p) }
func Dir(p string) string                       { return path.Dir(p) }
func Ext(p string) string                       { return path.Ext(p) }
func IsAbs(p string) bool                       { return path.IsAbs(p) }
func Match(pattern, name string) (bool, error)  { return path.Match(pattern, name) }
func VolumeName(path string) string             { return "" }
func FromSlash(path string) string              { return path }
func ToSlash(path string) string                { return path }
func HasPrefix(p, prefix string) bool           { return len(p) >= len(prefix) && p[:len(prefix)] == prefix }
func cleanPath(p string) string                 { return path.Clean(p) }

func SplitList(path string) []string
func rel(basepath, targpath string) (string, int, string, string, int, string)
func abs(path string) (string, int, string, string, int, string)
func evalSymlinks(path string) (string, int, string, string, int, string)
func glob(pattern string) ([]string, bool)

// The error a native described: none, *fs.PathError, syscall.Errno, ErrBadPattern or a text.
func mkErr(kind int, op, path string, errno int, text string) error {
	switch kind {
	case 0:
		return nil
	case 1:
		return &fs.PathError{Op: op, Path: path, Err: syscall.Errno(errno)}
	case 2:
		return syscall.Errno(errno)
	case 3:
		return ErrBadPattern
	}
	return errors.New(text)
}

func Rel(basepath, targpath string) (string, error) {
	s, k, op, p, e, t := rel(basepath, targpath)
	return s, mkErr(k, op, p, e, t)
}

func Abs(path string) (string, error) {
	s, k, op, p, e, t := abs(path)
	return s, mkErr(k, op, p, e, t)
}

func EvalSymlinks(path string) (string, error) {
	s, k, op, p, e, t := evalSymlinks(path)
	return s, mkErr(k, op, p, e, t)
}

func Glob(pattern string) (matches []string, err error) {
	m, bad := glob(pattern)
	if bad {
		return nil, ErrBadPattern
	}
	return m, nil
}

type WalkFunc func(path string, info fs.FileInfo, err error) error

func Walk(root string, fn WalkFunc) error {
	info, err := os.Lstat(root)
	if err != nil {
		err = fn(root, nil, err)
	} else {
		err = walk(root, info, fn)
	}
	if err == SkipDir {
		return nil
	}
	return err
}

func readDirNames(dirname string) ([]string, error) {
	f, err := os.Open(dirname)
	if err != nil {
		return nil, err
	}
	names, err := f.Readdirnames(-1)
	f.Close()
	if err != nil {
		return nil, err
	}
	sort.Strings(names)
	return names, nil
}

func walk(p string, info fs.FileInfo, walkFn WalkFunc) error {
	if !info.IsDir() {
		return walkFn(p, info, nil)
	}
	names, err := readDirNames(p)
	err1 := walkFn(p, info, err)
	if err != nil || err1 != nil {
		return err1
	}
	for _, name := range names {
		filename := Join(p, name)
		fileInfo, err := os.Lstat(filename)
		if err != nil {
			if err := walkFn(filename, fileInfo, err); err != nil && err != SkipDir {
				return err
			}
		} else {
			err = walk(filename, fileInfo, walkFn)
			if err != nil {
				if !fileInfo.IsDir() || err != SkipDir {
					return err
				}
			}
		}
	}
	return nil
}

// statDirEntry is the root's DirEntry for WalkDir.
type statDirEntry struct {
	info fs.FileInfo
}

func (d *statDirEntry) Name() string               { return d.info.Name() }
func (d *statDirEntry) IsDir() bool                { return d.info.IsDir() }
func (d *statDirEntry) Type() fs.FileMode          { return d.info.Mode().Type() }
func (d *statDirEntry) Info() (fs.FileInfo, error) { return d.info, nil }

func WalkDir(root string, fn fs.WalkDirFunc) error {
	info, err := os.Lstat(root)
	if err != nil {
		err = fn(root, nil, err)
	} else {
		err = walkDir(root, &statDirEntry{info}, fn)
	}
	if err == SkipDir {
		return nil
	}
	return err
}

func walkDir(p string, d fs.DirEntry, walkDirFn fs.WalkDirFunc) error {
	if err := walkDirFn(p, d, nil); err != nil || !d.IsDir() {
		if err == SkipDir && d.IsDir() {
			err = nil
		}
		return err
	}
	dirs, err := os.ReadDir(p)
	if err != nil {
		err = walkDirFn(p, d, err)
		if err != nil {
			if err == SkipDir && d.IsDir() {
				err = nil
			}
			return err
		}
	}
	for _, d1 := range dirs {
		if err := walkDir(Join(p, d1.Name()), d1, walkDirFn); err != nil {
			if err == SkipDir {
				break
			}
			return err
		}
	}
	return nil
}
