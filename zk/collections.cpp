/*
 * Keeps sets of texts as map keys with the value 1 and offers list and map helpers for script
 * values. The list methods of the set start from members(), which copies the keys out, so sorting
 * leaves the map alone. The flag functions share the set behind GlobalEnvSetG and reach it through
 * global_set(), which makes it when it is absent. The delete helpers work in the caller's own
 * backing array.
 */
#include "zk/collections.h"

#include <algorithm>
#include <cstring>

namespace zerl::zk {

QZCollection* GlobalEnvSetG = nullptr;

go::Slice<go::String> ToSlice(const std::vector<std::string>& v) {
  if (v.empty()) return EmptySlice<go::String>();
  auto s = go::Slice<go::String>::make(int64_t(v.size()));
  for (size_t i = 0; i < v.size(); i++) s.data()[i] = go::String::make(v[i]);
  return s;
}

namespace {

using SetMap = go::Map<std::string, go::Int>;

SetMap make_set(go::Int hint) {
  (void)hint;  // a size hint only
  return SetMap::make();
}

std::vector<std::string> members(const QZCollection& c) {
  std::vector<std::string> out;
  c.Content.each([&](std::string k, go::Int) { out.push_back(std::move(k)); });
  return out;
}

QZCollection* global_set() {
  // Tested on each call, not just once, because scripts may replace the pointer.
  if (!GlobalEnvSetG) GlobalEnvSetG = CreateQZCollection(100);
  return GlobalEnvSetG;
}

// The first n items moved into place: copies elements after `from` down to `to`.
template <class T>
go::Slice<T> close_gap(go::Slice<T> a, int64_t to, int64_t from) {
  // Deleting index 1 of [p, q, r, s] comes here with to 1 and from 2: r and s move down, the
  // length becomes 3, the capacity stays, and the caller's older slice of 4 now reads [p, r, s,
  // s].
  T* d = a.data();
  // The two ranges can overlap, which memmove allows and memcpy does not.
  std::memmove(static_cast<void*>(d + to), d + from, size_t(a.size() - from) * sizeof(T));
  return go::Slice<T>(rt::GoSlice{d, a.size() - (from - to), a.cap()});
}

template <class T>
go::Slice<T> delete_at(go::Slice<T> a, int64_t i) {
  // Also covers an empty list, where no index is below the size. For the last index close_gap
  // moves 0 bytes and only shortens the slice.
  if (i < 0 || i >= a.size()) return {};
  return close_gap(a, i, i + 1);
}

}  // namespace

void QZCollection::InitX(go::Int hint) { Content = make_set(hint); }

go::Int QZCollection::Length() const { return Content.is_nil() ? 0 : Content.size(); }

void QZCollection::AddOrSet(std::string_view s) {
  if (Content.is_nil()) Content = make_set(0);
  Content.set(std::string(s), 1);
}

void QZCollection::AddOrSetExcludeEmpty(std::string_view s) {
  if (!s.empty()) AddOrSet(s);
}

bool QZCollection::Contains(std::string_view s) const {
  // Membership is the key being there, so a key whose value a script has set to 0 still counts.
  return !Content.is_nil() && Content.get(std::string(s)).has_value();
}

bool QZCollection::Remove(std::string_view s) {
  if (!Contains(s)) return false;
  Content.erase(std::string(s));
  return true;
}

go::Slice<go::String> QZCollection::GetList() const { return ToSlice(members(*this)); }

go::Slice<go::String> QZCollection::GetSortedList(bool asc) const {
  auto m = members(*this);
  // Compares bytes, so "B" comes before "a" and "10" before "9".
  std::sort(m.begin(), m.end());
  if (!asc) std::reverse(m.begin(), m.end());
  return ToSlice(m);
}

std::string QZCollection::GetListString(bool asc, std::string_view sep) const {
  auto m = members(*this);
  std::sort(m.begin(), m.end());
  if (!asc) std::reverse(m.begin(), m.end());
  std::string out;
  for (size_t i = 0; i < m.size(); i++) {
    if (i) out += sep;
    out += m[i];
  }
  return out;
}

QZCollection* CreateQZCollection(go::Int hint) {
  auto* c = static_cast<QZCollection*>(rt::gc_alloc(sizeof(QZCollection), true));
  c->Content = make_set(hint);
  return c;
}

void SetGlobalEnv(std::string_view flag) { global_set()->AddOrSetExcludeEmpty(flag); }
void RemoveGlobalEnv(std::string_view flag) { global_set()->Remove(flag); }
// Even a lookup makes the set when there is none.
bool HasGlobalEnv(std::string_view flag) { return global_set()->Contains(flag); }
go::Slice<go::String> GetGlobalEnvList() { return global_set()->GetList(); }
std::string GetGlobalEnvString() { return global_set()->GetListString(true, ","); }

go::Slice<go::String> DeleteItemInStringArray(go::Slice<go::String> a, go::Int index) { return delete_at(a, index); }
go::Slice<go::Int> DeleteItemInIntArray(go::Slice<go::Int> a, go::Int index) { return delete_at(a, index); }
go::Slice<long> DeleteItemInInt64Array(go::Slice<long> a, long index) { return delete_at(a, index); }

bool ContainsIn(std::string_view s, go::Variadic<std::string_view> parts) {
  // An empty part is found in any text and gives true; a call with no parts gives false.
  for (std::string_view p : parts)
    if (s.find(p) != std::string_view::npos) return true;
  return false;
}

bool ContainsInStringList(std::string_view s, go::Slice<go::String> list) { return IndexInStringList(s, list) >= 0; }

go::Int IndexInStringList(std::string_view s, go::Slice<go::String> list) {
  for (int64_t i = 0; i < list.size(); i++)
    if (list.data()[i].view() == s) return i;
  return -1;
}

go::Int IndexInStringListFromEnd(std::string_view s, go::Slice<go::String> list) {
  // For "x" in [x, y, x] this gives 2, where IndexInStringList gives 0.
  for (int64_t i = list.size() - 1; i >= 0; i--)
    if (list.data()[i].view() == s) return i;
  return -1;
}

go::Slice<go::String> GetStringSliceFilled(go::String s, go::Int count) {
  if (count <= 0) return EmptySlice<go::String>();
  auto out = go::Slice<go::String>::make(count);
  for (int64_t i = 0; i < count; i++) out.data()[i] = s;
  return out;
}

long Len64(go::Slice<go::String> list) { return list.size(); }

go::Slice<double> Int64ArrayToFloat64Array(go::Slice<long> a) {
  // Nil stays nil and empty stays empty, as a script can tell them apart.
  if (a.is_nil()) return {};
  if (a.size() == 0) return EmptySlice<double>();
  auto out = go::Slice<double>::make(a.size());
  // Exact up to 2^53 in size; beyond that the value may be rounded, so 9007199254740993 becomes
  // 9007199254740992.
  for (int64_t i = 0; i < a.size(); i++) out.data()[i] = double(a.data()[i]);
  return out;
}

std::string ByteSliceToStringDec(go::Slice<uint8_t> b, std::string_view sep) {
  std::string out;
  for (int64_t i = 0; i < b.size(); i++) {
    if (i) out += sep;
    out += std::to_string(unsigned(b.data()[i]));
  }
  return out;
}

std::string GetValueOfMSS(go::Map<std::string, std::string> m, const std::string& key, std::string_view def) {
  if (m.is_nil()) return std::string(def);
  auto v = m.get(key);
  // A key present with an empty value gives that empty value, not def.
  return v ? *v : std::string(def);
}

}  // namespace zerl::zk
