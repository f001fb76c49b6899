// The toolkit's JSON helpers over the reflective JSON engine. Two configurations: the unsorted
// engine (map keys in the map's own order, exponents of two digits, two-blank indentation with
// empty maps over three lines) and the sorted engine (Go's own output; its indented form has line
// breaks only).
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "interp/host/convert.h"

namespace zerl::zk {

using MSS = go::Map<std::string, std::string>;

std::tuple<std::string, go::Error> ToJSON(go::Any v);
std::string ToJSONWithDefault(go::Any v, std::string_view def);
std::tuple<std::string, go::Error> ToJSONIndent(go::Any v);
std::string ToJSONIndentWithDefault(go::Any v, std::string_view def);
std::tuple<go::Any, go::Error> FromJSON(std::string_view text);
go::Any FromJSONWithDefault(std::string_view text, go::Any def);
std::tuple<MSS, go::Error> MSSFromJSON(std::string_view text);

go::Error LoadJSONFromFile(std::string_view path, go::Any target);
go::Error SaveJSONToFile(go::Any v, std::string_view path);
go::Error SaveJSONIndentToFile(go::Any v, std::string_view path);
std::tuple<MSS, go::Error> LoadMSSFromJSONFile(std::string_view path);
go::Error SaveMSSToJSONFile(MSS m, std::string_view path);

go::Any GetJSONNode(std::string_view json, go::Variadic<go::Any> path);

std::string ObjectToJSON(go::Any v);        // or "QZERROR:failed: ..."
std::string ObjectToJSONIndent(go::Any v);
go::Map<std::string, go::Slice<double>> JSONToMapStringFloat64Array(std::string_view text);
go::Map<std::string, go::Slice<double>> LoadJSONMapStringFloat64ArrayFromFile(std::string_view path);
MSS JSONToMapStringString(std::string_view text);
go::Any JSONToObject(std::string_view text);
std::tuple<go::Any, go::Error> JSONToObjectE(std::string_view text);
go::Slice<go::String> JSONToStringArray(std::string_view text);
// Decodes into the variable a pointer in `target` points at (Go's Unmarshal); the error or nil.
go::Error UnmarshalTo(std::string_view text, go::Any target);

std::string SafelyGetStringForKeyWithDefault(MSS m, const std::string& key, std::string_view def);
double SafelyGetFloat64ForKeyWithDefault(MSS m, const std::string& key, double def);
go::Int SafelyGetIntForKeyWithDefault(MSS m, const std::string& key, go::Int def);
std::string GetMSIStringWithDefault(go::Map<std::string, go::Any> m, const std::string& key, std::string_view def);

}  // namespace zerl::zk
