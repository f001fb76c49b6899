#include "zerl/zk_http_exports.h"

#include "stdlib/net/http/http_table.h"
#include "zk/httpclient.h"
#include "zk/httpreply.h"

namespace zerl {

namespace {

using gostd::http::GoJar;
using gostd::http::GoRequest;

// The request's parsed Form; absent (every field absent) until the handler parsed it.
std::optional<zk::Form> form_of(const GoRequest* r) {
  if (!r || !r->Form.m) return std::nullopt;
  return gostd::url::FromGo(r->Form);
}

const zk::Form* ptr(const std::optional<zk::Form>& f) { return f ? &*f : nullptr; }

std::string GetFormValueWithDefaultValue(const GoRequest* r, std::string_view name, std::string_view def) {
  auto f = form_of(r);
  return zk::GetFormValueWithDefaultValue(ptr(f), name, def);
}

std::string GenerateJSONPResponse(std::string_view status, std::string_view value, const GoRequest* r,
                                  go::Variadic<std::string> extras) {
  std::vector<std::string> ex;
  for (int64_t i = 0; i < extras.size(); i++) ex.push_back(extras[i]);
  auto f = form_of(r);
  return zk::GenerateJSONPResponse(status, value, ptr(f), ex);
}

std::string WithObject(std::string status, std::string value, std::string o1, const GoRequest* r) {
  auto f = form_of(r);
  return zk::GenerateJSONPResponseWithObjects(status, value, {o1}, ptr(f));
}
std::string With2Object(std::string status, std::string value, std::string o1, std::string o2, const GoRequest* r) {
  auto f = form_of(r);
  return zk::GenerateJSONPResponseWithObjects(status, value, {o1, o2}, ptr(f));
}
std::string With3Object(std::string status, std::string value, std::string o1, std::string o2, std::string o3,
                        const GoRequest* r) {
  auto f = form_of(r);
  return zk::GenerateJSONPResponseWithObjects(status, value, {o1, o2, o3}, ptr(f));
}

go::Error error_of(const zk::Error& e) { return e ? go::Error::make(e.text) : go::Error(); }

// With an error value the bytes are absent (nil) and so is the store.
std::tuple<go::Slice<uint8_t>, GoJar*, go::Error> PostRequestBytesWithCookieX(std::string_view url,
                                                                              go::Slice<uint8_t> body,
                                                                              std::string_view header_lines, GoJar* jar,
                                                                              go::Int timeout_secs) {
  zk::Bytes b(body.begin(), body.end());
  zk::CookieStore store = jar ? gostd::http::JarOf(jar->h) : nullptr;
  auto [out, used, err] = zk::PostRequestBytesWithCookieX(url, b, header_lines, store, timeout_secs);
  if (err || !out) return {go::Slice<uint8_t>(), nullptr, error_of(err)};
  auto s = go::Slice<uint8_t>::make(int64_t(out->size()));
  if (!out->empty()) std::memcpy(s.data(), out->data(), out->size());
  if (!jar || !store) jar = gostd::http::NewGoJar(used);
  return {s, jar, go::Error()};
}

}  // namespace

void register_zk_http_parts(host::Table& t) {
  t.extern_type<GoRequest>("http.Request", "net/http").extern_type<GoJar>("cookiejar.Jar", "net/http/cookiejar");
  t.func<&GetFormValueWithDefaultValue>("GetFormValueWithDefaultValue")
      .func<&GenerateJSONPResponse>("GenerateJSONPResponse")
      .func<&WithObject>("GenerateJSONPResponseWithObject")
      .func<&With2Object>("GenerateJSONPResponseWith2Object")
      .func<&With3Object>("GenerateJSONPResponseWith3Object")
      .func<&PostRequestBytesWithCookieX>("PostRequestBytesWithCookieX");
}

}  // namespace zerl
