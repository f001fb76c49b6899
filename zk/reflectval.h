// Values of any type: the process-wide shared variable store, reading and writing through a
// pointer, type names, the bitwise exclusive-or of two integers of one type, and the removal
// of a range from a list of any values. Type mismatches raise a Go panic in the calling script.
#pragma once

#include <string>
#include <string_view>

#include "interp/host/convert.h"

namespace zerl::zk {

// The store is shared by every interpreter of the process, under one lock; values are kept as
// given (a list stored is the list a later GetVar hands out).
void SetVar(std::string_view name, go::Any value);
go::Any GetVar(std::string_view name);  // nil for a name never set

// *p = v: p must be a non-nil pointer and v assignable to *p's type.
void SetValue(go::Any p, go::Any v);
// *p for a pointer p (nil for a nil pointer), any other value itself.
go::Any GetValue(go::Any v);

// "%T" of the value, "<nil>" for nil; the reflected type's name is the same text.
std::string TypeOfValue(go::Any v);
std::string TypeOfValueReflect(go::Any v);

// a ^ b for a of one of the ten integer types (int, int8 .. uint64, not uintptr) and b of the
// same type; int 0 for any other a. A b of another type raises a Go panic.
go::Any BitXor(go::Any a, go::Any b);

// Removes items start..end (both included) in the list's own storage and returns the shorter
// view; a nil list when start or end lies outside the list or end is before start.
go::Slice<go::Any> RemoveItemsInArray(go::Slice<go::Any> list, go::Int start, go::Int end);

}  // namespace zerl::zk
