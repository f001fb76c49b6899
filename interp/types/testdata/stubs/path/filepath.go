package filepath

import "os"

const Separator = '/'

func Join(elem ...string) string
func Base(path string) string
func Dir(path string) string
func Ext(path string) string
func Clean(path string) string
func Abs(path string) (string, error)
func Split(path string) (dir, file string)
func Glob(pattern string) (matches []string, err error)


var SkipDir error

type WalkFunc func(path string, info os.FileInfo, err error) error

func WalkDir(root string, fn func(path string, d os.DirEntry, err error) error) error
func Walk(root string, fn WalkFunc) error
func Rel(basepath, targpath string) (string, error)
