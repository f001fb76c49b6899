package errors

func New(text string) error
func Is(err, target error) bool
func As(err error, target interface{}) bool
func Unwrap(err error) error
