// Calling Go code from C++ (fmt calling String/Error, sort calling Less), through hooks the VM
// installs at start-up.
#pragma once

#include "interp/runtime/rtype.h"

namespace zerl::rt {

// fn: a func value (a closure: its first word is the VM's function descriptor; recv is ignored)
// or a method entry returned by the MethodHook (recv is the receiver's interface data word,
// possibly null for a nil pointer). args/results: the callee's parameters/results laid out as a
// struct in Go layout (null when there are none). The VM tells the two kinds of fn apart by
// their descriptors. If the Go code panics and does not recover, the hook throws rt::GoPanic.
using CallHook = void (*)(void* fn, void* recv, const void* args, void* results);
void set_call_hook(CallHook hook);
CallHook call_hook();

// Returns the VM's entry for method m of type t as an Itab holds it: calling it with the
// interface data word as receiver runs the method (through wrappers for value receivers, promoted
// methods and natives, m.native). May return an entry whose code is completed later.
using MethodHook = void* (*)(const RType* t, const RMethod* m);
void set_method_hook(MethodHook hook);

// m.entry, asked of the method hook on first use (null when no hook is installed).
void* method_entry(const RType* t, const RMethod* m);

// The func value of the method expression t.m (the receiver is its first parameter), built by
// the compiler through this hook; null when no hook is installed or m has no declaration.
using MethodExprHook = void* (*)(const RType* t, const RMethod* m);
void set_method_expr_hook(MethodExprHook hook);
void* method_expr(const RType* t, const RMethod* m);

// Calls a func value.
void call_func(void* closure, const void* args, void* results);
// Calls method m of dynamic type t on the interface data word `recv`. Natives run directly.
void call_method(const RType* t, const RMethod* m, void* recv, const void* args, void* results);

}  // namespace zerl::rt
