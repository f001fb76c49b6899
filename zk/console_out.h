// Console output of values of any type, through Go's fmt engine: formatted lines, Go-syntax
// dumps, "Error: " lines and the Check functions that end the process on an error. Each call
// formats its whole text first and writes it to standard output in one write, unbuffered.
#pragma once

#include <string>
#include <string_view>

#include "interp/host/convert.h"

namespace zerl::zk {

using Values = go::Variadic<go::Any>;
using Callbacks = go::Variadic<go::Func<void()>>;

// Sprintf over the values; a verb without a value prints fmt's missing-argument mark.
std::string Sprintf(std::string_view format, const Values& values);

// The format with "\n" added, filled with the values.
void Pl(std::string_view format, Values values);
inline void Printfln(std::string_view format, Values values) { Pl(format, values); }
// "%#v\n" over the values: the first in Go syntax, the rest as left-over arguments.
void Plv(Values values);
// One "%#v" per value joined by sep, then "\n".
void Plvs(std::string_view sep, Values values);
inline void Plvsr(Values values) { Plvs("\n", values); }
// "Error: " and the error's message; nothing for no error.
void PlErr(go::Error err);
// "Error: " and the message of an error text ("QZERROR:..."); nothing for other texts.
void PlErrString(std::string_view text);

// On an error (an error value, an error text): the "Error: " line, the callbacks in order (nil
// ones skipped), then the end of the process with status 1. Otherwise nothing.
void CheckError(go::Error err, Callbacks callbacks);
void CheckErrorString(std::string_view text, Callbacks callbacks);

}  // namespace zerl::zk
