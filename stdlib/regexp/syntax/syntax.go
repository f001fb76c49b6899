// Package syntax: the parse errors of regular expressions.
package syntax

type ErrorCode string

func (e ErrorCode) String() string { return string(e) }

type Error struct {
	Code ErrorCode
	Expr string
}

func (e *Error) Error() string { return "error parsing regexp: " + e.Code.String() + ": `" + e.Expr + "`" }
