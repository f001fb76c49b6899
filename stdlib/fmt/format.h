// Go's fmt formatting engine over interface{} operands: the Printf verbs and flags, Print's and
// Println's operand rules, and the methods (Formatter, GoStringer, error, Stringer) called through
// the runtime's call hook. A Formatter gets a State implemented here, shared by every interpreter.
#pragma once

#include <string>

#include "interp/runtime/value.h"

namespace zerl::fmt {

// Appends Sprintf(format, args...) to out; args is a []interface{} (elements are rt::GoEface).
void sprintf(std::string& out, rt::GoString format, rt::GoSlice args);
// Sprint: spaces between operands when neither side is a string.
void sprint(std::string& out, rt::GoSlice args);
// Sprintln: spaces between all operands, newline at the end.
void sprintln(std::string& out, rt::GoSlice args);

// Errorf's formatting: like sprintf but %w accepts an error operand (formatted as %v); *wrapped
// receives the index of the first %w operand or -1.
void errorf(std::string& out, rt::GoString format, rt::GoSlice args, int64_t* wrapped);

std::string Sprintf(rt::GoString format, rt::GoSlice args);
std::string Sprint(rt::GoSlice args);
std::string Sprintln(rt::GoSlice args);

// One operand formatted with a verb ("%v" of x), for callers that hold a single value.
std::string format_value(const rt::GoEface& x, char verb = 'v');

}  // namespace zerl::fmt
