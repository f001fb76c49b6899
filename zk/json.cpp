/*
 * Converts between script values and JSON text, in memory and through files. Writing goes through
 * encode with one of two option sets, and typed reading goes through decode, which fills a runtime
 * slot that is then wrapped in its go type. Errors of the JSON engine and of the file helpers
 * become go::Error through to_error. Around this core, some functions return the error, some swap
 * it for a default or an empty value, and ObjectToJSON and its indented form put it into the
 * returned text.
 */
#include "zk/json.h"

#include "stdlib/encoding/json/json.h"
#include "stdlib/encoding/json/path.h"
#include "stdlib/strconv/strconv.h"
#include "zk/errtext.h"
#include "zk/files.h"

namespace zerl::zk {

namespace js = zerl::gostd::json;

namespace {

// The layout settings are touched only for indented output, so the compact form keeps the engine's
// defaults for them.
js::EncodeOptions unsorted(bool indented) {
  js::EncodeOptions o;
  o.sort_map_keys = false;
  o.exponent_two_digits = true;
  if (indented) {
    o.indented = true;
    o.indent = "  ";
    o.empty_map_open = true;
  }
  return o;
}

// No indent text is set here, which is why the indented form gets line breaks but no leading
// blanks.
js::EncodeOptions sorted(bool indented) {
  js::EncodeOptions o;
  o.indented = indented;
  return o;
}

// Only the message text crosses over; an error that tests false becomes a nil go::Error.
go::Error to_error(const js::Error& e) { return e ? go::Error::make(e.text) : go::Error(); }
go::Error to_error(const Error& e) { return e ? go::Error::make(e.text) : go::Error(); }

template <class T>
const rt::RType* rtype_of() {
  return go::detail::required_rtype(go::Conv<T>::gotype(), "JSON value");
}

// Decodes into a fresh variable of type T; ok is false on any failure.
template <class T>
js::Error decode(std::string_view text, typename go::Conv<T>::Slot* out) {
  *out = {};
  // The slot is passed on without its C++ type, so the runtime type must describe the same T.
  // Taking both from go::Conv<T> keeps them in step.
  return js::UnmarshalInto(text, rtype_of<T>(), out);
}

std::tuple<std::string, go::Error> encode(go::Any v, const js::EncodeOptions& o) {
  std::string out;
  js::Error e = js::Marshal(out, v.raw(), o);
  // Text written before the failure is dropped, so a caller never receives half a document.
  if (e) return {std::string(), to_error(e)};
  return {std::move(out), go::Error()};
}

}  // namespace

std::tuple<std::string, go::Error> ToJSON(go::Any v) { return encode(v, unsorted(false)); }
std::tuple<std::string, go::Error> ToJSONIndent(go::Any v) { return encode(v, unsorted(true)); }

// The default replaces the result on any encoding error, and the reason is lost; ToJSON keeps it.
std::string ToJSONWithDefault(go::Any v, std::string_view def) {
  auto [s, err] = ToJSON(v);
  return err ? std::string(def) : s;
}

std::string ToJSONIndentWithDefault(go::Any v, std::string_view def) {
  auto [s, err] = ToJSONIndent(v);
  return err ? std::string(def) : s;
}

std::tuple<go::Any, go::Error> FromJSON(std::string_view text) {
  rt::GoEface v{};
  js::Error e = decode<go::Any>(text, &v);
  // On failure the slot is not used and an empty value goes back beside the error.
  if (e) return {go::Any(), to_error(e)};
  return {go::Any(v), go::Error()};
}

go::Any FromJSONWithDefault(std::string_view text, go::Any def) {
  auto [v, err] = FromJSON(text);
  return err ? def : v;
}

std::tuple<MSS, go::Error> MSSFromJSON(std::string_view text) {
  rt::GoMap* m = nullptr;
  js::Error e = decode<MSS>(text, &m);
  if (e) return {MSS(), to_error(e)};
  return {MSS(m), go::Error()};
}

// The caller's own variable is the destination, so the error is all there is to return.
go::Error UnmarshalTo(std::string_view text, go::Any target) { return to_error(js::Unmarshal(text, target.raw())); }

go::Error LoadJSONFromFile(std::string_view path, go::Any target) {
  auto [bytes, err] = LoadBytesFromFileE(path, -1);
  if (err) return to_error(err);
  // The view points into bytes without copying, so bytes has to stay alive until UnmarshalTo
  // returns. It may be dereferenced because the error was checked first.
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return UnmarshalTo(text, target);
}

namespace {
go::Error save(go::Any v, std::string_view path, bool indented) {
  // Encoding is finished before the file is touched, so a value that cannot be encoded leaves an
  // existing file as it was.
  auto [s, err] = encode(v, unsorted(indented));
  if (err) return err;
  return to_error(SaveStringToFileE(s, path));
}
}  // namespace

go::Error SaveJSONToFile(go::Any v, std::string_view path) { return save(v, path, false); }
go::Error SaveJSONIndentToFile(go::Any v, std::string_view path) { return save(v, path, true); }

std::tuple<MSS, go::Error> LoadMSSFromJSONFile(std::string_view path) {
  auto [text, err] = LoadStringFromFileE(path);
  if (err) return {MSS(), to_error(err)};
  return MSSFromJSON(text);
}

go::Error SaveMSSToJSONFile(MSS m, std::string_view path) {
  // The box is made from the address of the map pointer, not from the map itself, so the pointer
  // needs a named variable. The file is written in the indented, unsorted form.
  rt::GoMap* raw = m.raw();
  return save(go::Any(rt::box(rtype_of<MSS>(), &raw)), path, true);
}

// Each argument becomes one step of the path. A path that leads nowhere and a node that cannot be
// turned into a value both give an empty result, with no error to tell them apart.
go::Any GetJSONNode(std::string_view json, go::Variadic<go::Any> path) {
  std::vector<js::PathItem> items;
  for (go::Any a : path) items.push_back(js::path_item(a.raw()));
  js::Node n = js::lookup(json, items);
  if (n.kind() == js::NodeKind::Invalid) return {};
  rt::GoEface v{};
  if (n.value(&v)) return {};
  return go::Any(v);
}

// Failure travels in the returned string, so callers have to look for the error prefix.
std::string ObjectToJSON(go::Any v) {
  auto [s, err] = encode(v, sorted(false));
  return err ? GenerateErrorString("failed: " + err.text()) : s;
}

std::string ObjectToJSONIndent(go::Any v) {
  auto [s, err] = encode(v, sorted(true));
  return err ? GenerateErrorString("failed: " + err.text()) : s;
}

go::Map<std::string, go::Slice<double>> JSONToMapStringFloat64Array(std::string_view text) {
  rt::GoMap* m = nullptr;
  // An error tests true, so a failed decode returns an empty map object and the reason is lost.
  // The file variant below gives the same result for an unreadable file.
  if (decode<go::Map<std::string, go::Slice<double>>>(text, &m)) return {};
  return go::Map<std::string, go::Slice<double>>(m);
}

go::Map<std::string, go::Slice<double>> LoadJSONMapStringFloat64ArrayFromFile(std::string_view path) {
  auto [text, err] = LoadStringFromFileE(path);
  if (err) return {};
  return JSONToMapStringFloat64Array(text);
}

MSS JSONToMapStringString(std::string_view text) {
  rt::GoMap* m = nullptr;
  if (decode<MSS>(text, &m)) return {};
  return MSS(m);
}

// Drops the error of FromJSON, leaving an empty value on failure; JSONToObjectE is the form that
// keeps it.
go::Any JSONToObject(std::string_view text) { return std::get<0>(FromJSON(text)); }
std::tuple<go::Any, go::Error> JSONToObjectE(std::string_view text) { return FromJSON(text); }

go::Slice<go::String> JSONToStringArray(std::string_view text) {
  rt::GoSlice s{nullptr, 0, 0};
  if (decode<go::Slice<go::String>>(text, &s)) return {};
  return go::Slice<go::String>(s);
}

std::string SafelyGetStringForKeyWithDefault(MSS m, const std::string& key, std::string_view def) {
  // The nil test comes before get, so a nil map acts like a missing key. A key that holds empty
  // text returns that text, not the default.
  auto v = m.is_nil() ? std::nullopt : m.get(key);
  return v ? *v : std::string(def);
}

double SafelyGetFloat64ForKeyWithDefault(MSS m, const std::string& key, double def) {
  auto v = m.is_nil() ? std::nullopt : m.get(key);
  if (!v) return def;
  auto r = gostd::strconv::ParseFloat(*v, 64);
  // The default also covers a value that is present but is not a number, such as "abc".
  return r.ok() ? r.value : def;
}

go::Int SafelyGetIntForKeyWithDefault(MSS m, const std::string& key, go::Int def) {
  auto v = m.is_nil() ? std::nullopt : m.get(key);
  if (!v) return def;
  // The text must be a whole decimal number: "42" gives 42, while "3.5" and "0x10" give the
  // default.
  auto r = gostd::strconv::ParseInt(*v, 10, 64);
  return r.ok() ? go::Int(r.value) : def;
}

std::string GetMSIStringWithDefault(go::Map<std::string, go::Any> m, const std::string& key, std::string_view def) {
  auto v = m.is_nil() ? std::nullopt : m.get(key);
  if (!v) return std::string(def);
  // Nothing is converted here: a key holding the number 5 gives the default, not "5".
  auto s = v->get<std::string>();
  return s ? *s : std::string(def);
}

}  // namespace zerl::zk
