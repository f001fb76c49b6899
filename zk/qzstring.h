// QZString: the toolkit's result object (a value text, an error message without the "QZERROR:"
// prefix, an attached value). Constructors return new objects in the collected heap; the editing
// methods change the object and return it, for chaining.
#pragma once

#include <string>
#include <string_view>

#include "interp/host/convert.h"
#include "zk/fill.h"

namespace zerl::zk {

struct QZString {
  go::String value;  // unexported: String and Set read and write it
  go::String Err;
  go::Any Obj;

  std::string String() const { return value.str(); }
  go::Int Length() const { return value.size(); }
  std::string Error() const { return Err.str(); }
  std::string ErrorString() const { return Err.str(); }
  std::string ErrorStringF(std::string_view format, const Fill& one_arg) const;
  bool IsError() const { return !Err.empty(); }
  std::string StringEmptyIfError() const { return IsError() ? std::string() : value.str(); }
  bool EQ(std::string_view s) const { return value.view() == s; }
  bool Equals(std::string_view s) const { return EQ(s); }
  bool EqualsIgnoreCase(std::string_view s) const;
  bool StartsWith(std::string_view s) const;
  bool EndsWith(std::string_view s) const;
  bool Contains(std::string_view s) const;
  bool IsEmpty() const { return value.empty(); }
  bool IsEmptyTrim() const;
  bool ContainsInHtmlAttributeString(std::string_view word);

  QZString* InitWithString(std::string_view s);
  QZString* Set(std::string_view s) { return InitWithString(s); }
  QZString* Trim();
  QZString* Replace(std::string_view old, std::string_view with);
  QZString* RegReplace(std::string_view pattern, std::string_view tmpl);
  std::string CutToLen(go::Int n);  // a negative n counts as 0

  go::Slice<go::String> SplitLines() const;
  go::Slice<go::String> ToStringListRemoveEmpty() const;
  go::Slice<go::String> RegFindAll(std::string_view pattern, go::Int group) const;
  std::string RegFindFirst(std::string_view pattern, go::Int group) const;

  void Print() const;
  void PrintWithPrefixTime(std::string_view prefix) const;
  void PrintWithPrefixTimeLast(std::string_view prefix) const;
  void PrintWithTimeLast() const;
  void PrintResultWithTimeLast() const;
  QZString* PlErr(std::string_view prefix);
  QZString* PlSuccessOrErr(std::string_view prefix);
  QZString* Save(std::string_view path);
};
static_assert(sizeof(QZString) == 48);

QZString* NewQZString(std::string_view value, std::string_view err, go::Any obj = {});

QZString* CreateString(std::string_view value, std::string_view err);
QZString* CreateStringSimple(std::string_view value);
QZString* CreateStringWithObject(std::string_view value, go::Any obj);
QZString* CreateStringEmpty();
QZString* CreateStringSuccess();
QZString* CreateStringError(std::string_view msg);
QZString* CreateStringErrorFromQZError(std::string_view text);
QZString* LoadStringQZ(std::string_view path);
QZString* RegFindFirstQZ(std::string_view text, std::string_view pattern, go::Int group);

// One line to standard output (Go's unbuffered os.Stdout).
void WriteStdout(std::string_view s);

}  // namespace zerl::zk
