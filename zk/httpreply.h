// The toolkit's reply helpers for scripts that serve HTTP: form values with a default, the
// JSON / JSONP reply of a status and a value, and the client-side reading of such a reply.
// The form is the request's parsed Form (absent until the handler parsed it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stdlib/net/url/url.h"

namespace zerl::zk {

using Form = gostd::url::Values;

std::string GetFormValueWithDefaultValue(const Form* form, std::string_view name, std::string_view def);
// extras: key, value, key, value ...; an odd last text is ignored.
std::string GenerateJSONPResponse(std::string_view status, std::string_view value, const Form* form,
                                  const std::vector<std::string>& extras);
// objects: one, two or three object texts ("Object", "Object2", "Object3").
std::string GenerateJSONPResponseWithObjects(std::string_view status, std::string_view value,
                                             const std::vector<std::string>& objects, const Form* form);
std::string GetSuccessValue(std::string_view json);

// Whether a callback name may wrap a reply: a plain identifier path, at most 128 characters.
bool SafeCallbackName(std::string_view name);

}  // namespace zerl::zk
