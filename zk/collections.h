// Collections and list helpers over script values: QZCollection (a set of texts), the process-wide
// flag set GlobalEnvSetG, the QZResult reply record, and list and map helpers that work on the
// script's own slices (the in-place deletes change the caller's backing array, as Go's do).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interp/host/convert.h"

namespace zerl::zk {

// A non-nil slice of length 0 (Go's make([]T, 0)).
template <class T>
go::Slice<T> EmptySlice() {
  static uint8_t zerobase;
  return go::Slice<T>(rt::GoSlice{&zerobase, 0, 0});
}
go::Slice<go::String> ToSlice(const std::vector<std::string>& v);  // non-nil even when empty

struct QZCollection {
  go::Map<std::string, go::Int> Content;  // member -> 1; nil reads as empty

  void InitX(go::Int hint);
  go::Int Length() const;
  go::Int Size() const { return Length(); }
  void AddOrSet(std::string_view s);  // on a nil map, makes one first
  void AddOrSetExcludeEmpty(std::string_view s);
  bool Contains(std::string_view s) const;
  bool Remove(std::string_view s);
  go::Slice<go::String> GetList() const;                 // map order; never nil
  go::Slice<go::String> GetSortedList(bool asc) const;  // byte order
  std::string GetListString(bool asc, std::string_view sep) const;
};
static_assert(sizeof(QZCollection) == 8);

QZCollection* CreateQZCollection(go::Int hint);

// Absent until one of the five functions below makes it (hint 100); scripts may replace it.
extern QZCollection* GlobalEnvSetG;
void SetGlobalEnv(std::string_view flag);
void RemoveGlobalEnv(std::string_view flag);
bool HasGlobalEnv(std::string_view flag);
go::Slice<go::String> GetGlobalEnvList();
std::string GetGlobalEnvString();

struct QZResult {
  go::String Status;
  go::String Value;
};
static_assert(sizeof(QZResult) == 32);

struct QZStringSlice {
  go::Slice<go::String> list;
};

// In place: the items after index move one down; nil for an index out of range.
go::Slice<go::String> DeleteItemInStringArray(go::Slice<go::String> a, go::Int index);
go::Slice<go::Int> DeleteItemInIntArray(go::Slice<go::Int> a, go::Int index);
go::Slice<long> DeleteItemInInt64Array(go::Slice<long> a, long index);

bool ContainsIn(std::string_view s, go::Variadic<std::string_view> parts);
bool ContainsInStringList(std::string_view s, go::Slice<go::String> list);
go::Int IndexInStringList(std::string_view s, go::Slice<go::String> list);
go::Int IndexInStringListFromEnd(std::string_view s, go::Slice<go::String> list);
go::Slice<go::String> GetStringSliceFilled(go::String s, go::Int count);
long Len64(go::Slice<go::String> list);
go::Slice<double> Int64ArrayToFloat64Array(go::Slice<long> a);
std::string ByteSliceToStringDec(go::Slice<uint8_t> b, std::string_view sep);
std::string GetValueOfMSS(go::Map<std::string, std::string> m, const std::string& key, std::string_view def);

}  // namespace zerl::zk
