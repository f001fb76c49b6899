// The built-ins print and println (to standard error, in the runtime's own formats).
#pragma once

#include <string>
#include <string_view>

#include "interp/runtime/rtype.h"
#include "interp/runtime/value.h"

namespace zerl::rt {

// Appends one operand as print formats it: bools, integers, floats as "+1.500000e+000", complex as
// "(+1.000000e+000+2.000000e+000i)", strings as is, pointers/maps/chans/funcs/unsafe.Pointer as
// 0x..., slices as "[len/cap]0x...", interfaces as "(0xtype,0xdata)".
void print_operand(std::string& out, const RType* t, const void* value);
void print_float(std::string& out, double v);
void print_complex(std::string& out, double re, double im);
void print_pointer(std::string& out, const void* p);

// print(args...) / println(args...): formats the operands (types[i], values[i]) and writes the line
// to standard error in one write. println separates operands by spaces and ends with a newline.
std::string format_print(const RType* const* types, const void* const* values, size_t n, bool ln);
void write_stderr(std::string_view s);

}  // namespace zerl::rt
