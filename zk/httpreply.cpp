/*
 * Builds the JSON or JSONP text that answers an HTTP request and reads such a reply back on the
 * client side. The request's form steers the output: "valueonly" and "objectonly" return bare text
 * early, and otherwise a map of strings is filled and passed to finish, which adds "ReturnValue"
 * and the callback wrapping. Since the map is sorted, the member order does not depend on the
 * order of insertion. GetSuccessValue goes the other way and yields either the value or an error
 * text.
 */
#include "zk/httpreply.h"

#include <map>

#include "stdlib/encoding/json/json.h"
#include "stdlib/encoding/json/path.h"
#include "zk/errtext.h"

namespace zerl::zk {

namespace {

// A field counts as present even with no values, so a bare flag is enough. A null form has no
// fields.
bool present(const Form* form, const char* name) { return form && form->count(name); }

// The first value of a field, or nothing when absent or without values.
const std::string* first(const Form* form, std::string_view name) {
  if (!form) return nullptr;
  auto it = form->find(std::string(name));
  if (it == form->end() || it->second.empty()) return nullptr;
  // The pointer refers into the form and is valid only while that field's values stay unchanged.
  return &it->second.front();
}

// The reply map written compact with sorted keys and <, >, & escaped, then "returnvalue" and
// "callback" applied. A callback name that is not a plain identifier path is not used: the
// caller's text would otherwise run in the page that loads the reply.
std::string finish(std::map<std::string, std::string> m, const Form* form) {
  // This runs after the extras are stored, so the form's value replaces a "ReturnValue" passed as
  // an extra.
  if (present(form, "returnvalue")) {
    const std::string* rv = first(form, "returnvalue");
    m["ReturnValue"] = rv ? *rv : "";
  }
  std::string out = "{";
  for (auto& [k, v] : m) {
    // A length of 1 means only the opening brace has been written, so the first member gets no
    // comma.
    if (out.size() > 1) out += ',';
    gostd::json::AppendString(out, k, true);
    out += ':';
    gostd::json::AppendString(out, v, true);
  }
  out += '}';
  if (present(form, "callback")) {
    const std::string* cb = first(form, "callback");
    std::string name = cb ? *cb : "";
    // A refused name does not fail the request: the reply falls through to plain JSON without the
    // wrapping.
    if (SafeCallbackName(name)) return name + "(" + out + ");";
  }
  return out;
}

}  // namespace

// The ranges are spelled out in ASCII, so the result does not depend on the locale. "jQuery_1.$x9"
// passes, while "1cb" fails on its first character and "alert(1)" on the parenthesis.
bool SafeCallbackName(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$'; };
  if (!alpha(name[0])) return false;
  for (char c : name.substr(1))
    if (!alpha(c) && !(c >= '0' && c <= '9') && c != '.') return false;
  return true;
}

// The default stands in for an absent field or one without values; a field whose first value is
// empty text returns that empty text.
std::string GetFormValueWithDefaultValue(const Form* form, std::string_view name, std::string_view def) {
  const std::string* v = first(form, name);
  return v ? *v : std::string(def);
}

std::string GenerateJSONPResponse(std::string_view status, std::string_view value, const Form* form,
                                  const std::vector<std::string>& extras) {
  // This answer bypasses finish, so extras, "returnvalue" and "callback" have no effect on it.
  // With "witherror" as well, any status other than "success" turns the value into an error text.
  if (present(form, "valueonly")) {
    if (present(form, "witherror") && status != "success") return GenerateErrorString(value);
    return std::string(value);
  }
  std::map<std::string, std::string> m{{"Status", std::string(status)}, {"Value", std::string(value)}};
  // With {"a", "1", "b"}, i = 0 stores a = 1 and i = 2 stops because 3 < 3 is false. Writing i + 1
  // < size also avoids the unsigned wrap that size - 1 would give on an empty list. An extra named
  // "Status" or "Value" replaces the entry set above.
  for (size_t i = 0; i + 1 < extras.size(); i += 2) m[extras[i]] = extras[i + 1];
  return finish(std::move(m), form);
}

std::string GenerateJSONPResponseWithObjects(std::string_view status, std::string_view value,
                                             const std::vector<std::string>& objects, const Form* form) {
  // "objectonly" is tested first and so wins over "valueonly". The status plays no part in either
  // bare answer, and "witherror" is not consulted.
  if (present(form, "objectonly")) return objects.empty() ? std::string() : objects[0];
  if (present(form, "valueonly")) return std::string(value);
  std::map<std::string, std::string> m{{"Status", std::string(status)}, {"Value", std::string(value)}};
  static const char* const keys[] = {"Object", "Object2", "Object3"};
  // Objects are stored as strings, so JSON passed here appears quoted and escaped inside the
  // reply. Texts after the third are ignored.
  for (size_t i = 0; i < objects.size() && i < 3; i++) m[keys[i]] = objects[i];
  return finish(std::move(m), form);
}

std::string GetSuccessValue(std::string_view json) {
  const std::string invalid = GenerateErrorString("invalid json data");
  // The whole text is checked before any lookup, so anything but blanks after the closing brace
  // makes the reply invalid.
  if (!gostd::json::Valid(json)) return invalid;
  gostd::json::Node root = gostd::json::lookup(json, {});
  if (root.kind() != gostd::json::NodeKind::Object) return invalid;
  // As a map[string]string: every member a string, a later duplicate winning.
  std::map<std::string, std::string> m;
  for (const std::string& k : root.keys()) {
    gostd::json::PathItem item;
    item.kind = gostd::json::PathItem::Key;
    item.key = k;
    gostd::json::Node n = root.get({item});
    if (n.kind() == gostd::json::NodeKind::Null) {
      m[k];  // null leaves the element's zero value
      continue;
    }
    // One member that is not a string rejects the whole reply, even if it is neither Status nor
    // Value.
    if (n.kind() != gostd::json::NodeKind::String) return invalid;
    m[k] = n.to_string();
  }
  auto st = m.find("Status");
  if (st == m.end()) return invalid;
  // The status is judged before Value is looked for, so a failed reply without a Value reports the
  // status.
  if (st->second != "success") return GenerateErrorString("status not success");
  auto v = m.find("Value");
  return v == m.end() ? invalid : v->second;
}

}  // namespace zerl::zk
