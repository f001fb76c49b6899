#include "zk/qzstring.h"

#include <unistd.h>

#include <cerrno>

#include "interp/runtime/gc.h"
#include "stdlib/fmt/format.h"
#include "zk/errtext.h"
#include "zk/files.h"
#include "zk/gocore.h"
#include "zk/regex.h"
#include "zk/strings.h"
#include "zk/timeutil.h"
#include "zk/collections.h"

namespace zerl::zk {

void WriteStdout(std::string_view s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t w = ::write(1, s.data() + done, s.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    done += size_t(w);
  }
}

namespace {
void set_value(QZString* q, std::string_view s) { q->value = go::String::make(s); }

// The pieces joined and a line end added.
std::string line(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (auto p : parts) out.append(p);
  out += '\n';
  return out;
}
}  // namespace

QZString* NewQZString(std::string_view value, std::string_view err, go::Any obj) {
  auto* q = static_cast<QZString*>(rt::gc_alloc(sizeof(QZString), true));
  q->value = go::String::make(value);
  q->Err = go::String::make(err);
  q->Obj = obj;
  return q;
}

std::string QZString::ErrorStringF(std::string_view format, const Fill& one_arg) const {
  return Filled(format, one_arg);
}

bool QZString::EqualsIgnoreCase(std::string_view s) const { return gocore::ToLower(value.view()) == gocore::ToLower(s); }
bool QZString::StartsWith(std::string_view s) const { return value.view().substr(0, s.size()) == s; }
bool QZString::EndsWith(std::string_view s) const {
  auto v = value.view();
  return v.size() >= s.size() && v.substr(v.size() - s.size()) == s;
}
bool QZString::Contains(std::string_view s) const { return value.view().find(s) != std::string_view::npos; }
bool QZString::IsEmptyTrim() const { return gocore::TrimSpace(value.view()).empty(); }

bool QZString::ContainsInHtmlAttributeString(std::string_view word) {
  Trim();
  std::string_view v = value.view();
  if (v.empty()) return false;
  if (v == word) return true;
  std::string head(word), tail(" ");
  head += ' ';
  tail += word;
  if (v.substr(0, head.size()) == head) return true;
  return v.size() >= tail.size() && v.substr(v.size() - tail.size()) == tail;
}

QZString* QZString::InitWithString(std::string_view s) {
  set_value(this, s);
  Err = go::String();
  return this;
}

QZString* QZString::Trim() {
  value = go::String::make(gocore::TrimSpace(value.view()));
  return this;
}

QZString* QZString::Replace(std::string_view old, std::string_view with) {
  set_value(this, zk::Replace(value.view(), old, with));
  return this;
}

QZString* QZString::RegReplace(std::string_view pattern, std::string_view tmpl) {
  set_value(this, zk::RegReplace(value.view(), pattern, tmpl));
  return this;
}

std::string QZString::CutToLen(go::Int n) {
  if (n < 0) n = 0;
  if (n < value.size()) value = go::String(rt::GoString{value.raw().ptr, n});
  return value.str();
}

go::Slice<go::String> QZString::SplitLines() const { return ToSlice(zk::SplitLines(value.view())); }
go::Slice<go::String> QZString::ToStringListRemoveEmpty() const { return ToSlice(zk::SplitLinesRemoveEmpty(value.view())); }

go::Slice<go::String> QZString::RegFindAll(std::string_view pattern, go::Int group) const {
  auto r = zk::RegFindAll(value.view(), pattern, group);
  return r ? ToSlice(*r) : go::Slice<go::String>();
}

std::string QZString::RegFindFirst(std::string_view pattern, go::Int group) const {
  return zk::RegFindFirst(value.view(), pattern, group);
}

void QZString::Print() const { WriteStdout(line({"string: ", value.view(), ", error: ", Err.view()})); }

void QZString::PrintWithPrefixTime(std::string_view prefix) const {
  WriteStdout(line({"[", GetNowTimeStringFormal(), "] ", prefix, "string: ", value.view(), ", error: ", Err.view()}));
}

void QZString::PrintWithPrefixTimeLast(std::string_view prefix) const {
  WriteStdout(line({prefix, "string: ", value.view(), ", error: ", Err.view(), ", [", GetNowTimeStringFormal(), "]"}));
}

void QZString::PrintWithTimeLast() const {
  WriteStdout(line({"string: ", value.view(), ", error: ", Err.view(), ", [", GetNowTimeStringFormal(), "]"}));
}

void QZString::PrintResultWithTimeLast() const {
  if (IsError())
    WriteStdout(line({"Error: ", Err.view(), " [", GetNowTimeStringFormal(), "]"}));
  else
    WriteStdout(line({"Success: ", value.view(), " [", GetNowTimeStringFormal(), "]"}));
}

namespace {
// The text handed to the formatter as its format, with no arguments ("%%" prints "%").
void print_as_format(const std::string& text) { WriteStdout(fmt::Sprintf(rt::make_string(text), rt::GoSlice{nullptr, 0, 0})); }
}  // namespace

QZString* QZString::PlErr(std::string_view prefix) {
  if (IsError()) print_as_format(line({prefix, Err.view()}));
  return this;
}

QZString* QZString::PlSuccessOrErr(std::string_view prefix) {
  if (IsError())
    print_as_format(line({prefix, " failed: ", Err.view()}));
  else
    print_as_format(line({prefix, " successfully"}));
  return this;
}

QZString* QZString::Save(std::string_view path) {
  if (!IsError()) Err = go::String::make(SaveStringToFile(value.view(), path));
  return this;
}

QZString* CreateString(std::string_view value, std::string_view err) { return NewQZString(value, err); }
QZString* CreateStringSimple(std::string_view value) { return NewQZString(value, ""); }
QZString* CreateStringWithObject(std::string_view value, go::Any obj) { return NewQZString(value, "", obj); }
QZString* CreateStringEmpty() { return NewQZString("", ""); }
QZString* CreateStringSuccess() { return NewQZString("", ""); }
QZString* CreateStringError(std::string_view msg) { return NewQZString("", msg); }

QZString* CreateStringErrorFromQZError(std::string_view text) {
  if (IsErrorString(text)) return NewQZString("", GetErrorString(text));
  return NewQZString(text, "");
}

QZString* LoadStringQZ(std::string_view path) {
  auto [s, err] = LoadStringFromFileE(path);
  if (err) return NewQZString("", err.text);
  return NewQZString(s, "");
}

QZString* RegFindFirstQZ(std::string_view text, std::string_view pattern, go::Int group) {
  RegFail f;
  std::string s = RegFindFirstGroup(text, pattern, group, &f);
  return f == RegFail::None ? NewQZString(s, "") : NewQZString("", RegFailText(f));
}

}  // namespace zerl::zk
