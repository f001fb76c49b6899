package path

func Join(elem ...string) string
func Base(path string) string
func Dir(path string) string
func Ext(path string) string
func Clean(path string) string
