// Deep copies of script values by their run-time type descriptors: arrays, maps, pointers,
// slices and struct fields (unexported ones too) are copied; channels come back new and empty;
// interface contents, functions and host records behind pointers are shared. A value reachable
// twice is copied twice; a cycle (a pointer, map or slice that leads back to one being copied)
// is tied to the copy in progress instead of being followed for ever.
#pragma once

#include "interp/host/convert.h"

namespace zerl::zk {

go::Any DeepClone(go::Any v);
// Stores a deep copy of src (of what it points at, when it is a pointer) into *dst. A nil dst or
// one that is not a pointer gives an error; a nil pointer dst or a *T that cannot take the copy
// raises a run-time panic.
go::Error DeepCopyFromTo(go::Any src, go::Any dst);

}  // namespace zerl::zk
