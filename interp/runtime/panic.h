// Go panics raised by runtime code, the runtime's error values with Go's texts, and the report
// of an unrecovered panic.
#pragma once

#include <string>
#include <string_view>

#include "interp/runtime/value.h"

namespace zerl::types {
class Package;
}

namespace zerl::rt {

// Thrown by runtime code to raise a Go panic; the VM catches it and unwinds Go frames.
struct GoPanic {
  GoEface value;
};

[[noreturn]] void panic_value(GoEface v);

// runtime.boundsError codes: which check of s[x], s[x:y], s[x:y:z], (*[x]T)(s) failed.
enum class BoundsCode : uint8_t {
  Index,       // s[x]: 0 <= x < len(s)
  SliceAlen,   // s[?:x]: 0 <= x <= len(s)
  SliceAcap,   // s[?:x]: 0 <= x <= cap(s)
  SliceB,      // s[x:y]: 0 <= x <= y
  Slice3Alen,  // s[?:?:x]: 0 <= x <= len(s)
  Slice3Acap,  // s[?:?:x]: 0 <= x <= cap(s)
  Slice3B,     // s[?:x:y]: 0 <= x <= y
  Slice3C,     // s[x:y:?]: 0 <= x <= y
  Convert,     // (*[x]T)(s): 0 <= x <= len(s)
};

// Error values (interface{} holding a runtime error type that implements runtime.Error).
// x_signed: x is a signed integer (a negative x prints without the length part).
GoEface bounds_error(BoundsCode code, int64_t x, int64_t y, bool x_signed = true);
GoEface error_string(std::string_view msg);  // runtime.errorString: "runtime error: " + msg
GoEface plain_error(std::string_view msg);   // runtime.plainError: msg as is
// *runtime.TypeAssertionError; iface may be null (prints "interface"), concrete null for nil.
GoEface type_assertion_error(const RType* iface, const RType* concrete, const RType* asserted,
                             std::string_view missing_method = "");

[[noreturn]] void panic_bounds(BoundsCode code, int64_t x, int64_t y, bool x_signed = true);
[[noreturn]] void panic_index(int64_t x, int64_t len);  // "index out of range [x] with length len"
[[noreturn]] void panic_divide();          // integer divide by zero
[[noreturn]] void panic_nil_deref();       // invalid memory address or nil pointer dereference
[[noreturn]] void panic_nil_map();         // assignment to entry in nil map
[[noreturn]] void panic_negative_shift();  // negative shift amount
[[noreturn]] void panic_error_string(std::string_view msg);
[[noreturn]] void panic_plain(std::string_view msg);
[[noreturn]] void panic_type_assertion(const RType* iface, const RType* concrete,
                                       const RType* asserted, std::string_view missing_method = "");
// "value method main.T.M called using nil *T pointer"
[[noreturn]] void panic_nil_value_method(std::string_view pkg, std::string_view type,
                                         std::string_view method);

// The error text of a runtime error value (as its Error method returns it); "" for other values.
std::string runtime_error_text(GoEface v);

// The text Go prints for an unrecovered panic value after "panic: ": an error's Error(), a
// Stringer's String(), basic values as print prints them, named basic types as main.S("x") or
// main.N(5), other values as "(main.T) 0xc000012345". A panic inside Error/String is reported as
// "panic while printing panic value: ...".
std::string panic_value_text(GoEface v);

// One panic of a goroutine's chain, oldest first.
struct PanicRecord {
  GoEface value;
  bool recovered = false;
  bool goexit = false;
};
// "panic: v1 [recovered]\n\tpanic: v2\n" for the chain; the VM appends "\ngoroutine 1 [running]:\n"
// and its stack text.
std::string panic_report(const PanicRecord* chain, size_t n);

// The `runtime` package's types as the checker sees them: Error (interface), TypeAssertionError,
// and the unexported error types; for the importer of "runtime".
types::Package* runtime_package();
// Descriptors of the universe's `error` and of runtime.Error.
const RType* error_type();
const RType* runtime_error_type();

}  // namespace zerl::rt
