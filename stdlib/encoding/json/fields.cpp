// Per-type information: JSON fields of structs (tags, embedding and Go's dominance rules), the
// marshaling methods in method sets, and calls of those methods through the runtime's hook.
#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "interp/runtime/call.h"
#include "interp/runtime/gc.h"
#include "interp/runtime/iface.h"
#include "interp/types/checker.h"
#include "interp/types/context.h"
#include "stdlib/encoding/json/internal.h"
#include "stdlib/strconv/strconv.h"
#include "stdlib/unicode/unicode.h"
#include "stdlib/unicode/utf8/utf8.h"

namespace zerl::gostd::json {

using namespace zerl::rt;
using namespace detail;

namespace {

struct Signatures {
  types::Context ctx;
  const RType* marshal;    // func() ([]byte, error)
  const RType* unmarshal;  // func([]byte) error
  PlainTypes plain;
  Signatures() {
    auto var = [&](types::Type* t) {
      auto* v = ctx.make_obj<types::Var>("");
      v->type = t;
      return v;
    };
    types::Type* bytes = ctx.make_type<types::Slice>(types::basic(types::BasicKind::Uint8));
    types::Type* err = types::universe_error();
    auto* m = ctx.make_type<types::Signature>();
    m->params = ctx.tuple({});
    m->results = ctx.tuple({var(bytes), var(err)});
    marshal = type_of(m);
    auto* u = ctx.make_type<types::Signature>();
    u->params = ctx.tuple({var(bytes)});
    u->results = ctx.tuple({var(err)});
    unmarshal = type_of(u);
    types::Type* any = types::universe_any();
    plain.float64 = type_of(types::basic(types::BasicKind::Float64));
    plain.string = type_of(types::basic(types::BasicKind::String));
    plain.boolean = type_of(types::basic(types::BasicKind::Bool));
    plain.map = type_of(ctx.make_type<types::Map>(types::basic(types::BasicKind::String), any));
    plain.slice = type_of(ctx.make_type<types::Slice>(any));
  }
};

Signatures& sigs() {
  static Signatures* s = new Signatures();
  return *s;
}

std::atomic<const RType*> g_number{nullptr};

bool is_json_named(const RType* t, const char* name) {
  return t->named && t->name == name && t->pkg_path == "encoding/json";
}

const RMethod* method_of(const RType* t, const char* name, const RType* sig) {
  if (t->methods.empty()) return nullptr;
  const RMethod* m = find_method(t, name);
  return m && m->type == sig ? m : nullptr;
}

bool is_valid_tag(std::string_view s) {
  if (s.empty()) return false;
  static constexpr std::string_view punct = "!#$%&()*+-./:;<=>?@[]^_{|}~ ";
  for (size_t i = 0; i < s.size();) {
    auto d = utf8::DecodeRune(s.substr(i));
    i += size_t(d.size);
    if (d.r < 0x80 && punct.find(char(d.r)) != std::string_view::npos) continue;
    if (!unicode::IsLetter(d.r) && !unicode::IsDigit(d.r)) return false;
  }
  return true;
}

bool tag_has_option(std::string_view opts, std::string_view name) {
  while (!opts.empty()) {
    size_t c = opts.find(',');
    std::string_view o = opts.substr(0, c);
    if (o == name) return true;
    if (c == std::string_view::npos) break;
    opts.remove_prefix(c + 1);
  }
  return false;
}

bool less_index(const std::vector<int>& a, const std::vector<int>& b) {
  for (size_t k = 0; k < a.size(); k++) {
    if (k >= b.size()) return false;
    if (a[k] != b[k]) return a[k] < b[k];
  }
  return a.size() < b.size();
}

StructInfo* build_struct_info(const RType* t) {
  struct Pending {
    std::vector<int> index;
    std::vector<FieldStep> path;
    const RType* typ;
  };
  std::vector<Pending> current, next{{{}, {}, t}};
  std::unordered_map<const RType*, int> count, next_count;
  std::unordered_map<const RType*, bool> visited;
  std::vector<Field> fields;
  while (!next.empty()) {
    current.swap(next);
    next.clear();
    count.swap(next_count);
    next_count.clear();
    for (const Pending& f : current) {
      if (visited[f.typ]) continue;
      visited[f.typ] = true;
      for (size_t i = 0; i < f.typ->fields.size(); i++) {
        const RField& sf = f.typ->fields[i];
        if (sf.embedded) {
          const RType* et = sf.type->kind == Kind::Pointer ? sf.type->elem : sf.type;
          if (!sf.exported && et->kind != Kind::Struct) continue;
        } else if (!sf.exported) {
          continue;
        }
        std::string tag = detail::tag_get(sf.tag, "json");
        if (tag == "-") continue;
        std::string_view tv = tag;
        size_t comma = tv.find(',');
        std::string name(tv.substr(0, comma));
        std::string_view opts = comma == std::string_view::npos ? std::string_view() : tv.substr(comma + 1);
        if (!is_valid_tag(name)) name.clear();
        std::vector<int> index = f.index;
        index.push_back(int(i));
        std::vector<FieldStep> path = f.path;
        path.push_back(FieldStep{sf.offset, sf.type, sf.exported});
        const RType* ft = sf.type;
        if (!ft->named && ft->kind == Kind::Pointer) ft = ft->elem;
        bool quoted = false;
        if (tag_has_option(opts, "string")) {
          Kind k = ft->kind;
          quoted = k == Kind::Bool || (k >= Kind::Int && k <= Kind::Float64) || k == Kind::String;
        }
        if (!name.empty() || !sf.embedded || ft->kind != Kind::Struct) {
          Field fl;
          fl.tagged = !name.empty();
          fl.name = name.empty() ? sf.name : name;
          fl.index = std::move(index);
          fl.path = std::move(path);
          fl.type = sf.type;
          fl.omit_empty = tag_has_option(opts, "omitempty");
          fl.quoted = quoted;
          fl.key_html.assign(1, '"');
          HTMLEscape(fl.key_html, fl.name);
          fl.key_html += "\":";
          fl.key_plain.reserve(fl.name.size() + 3);
          fl.key_plain += '"';
          fl.key_plain += fl.name;
          fl.key_plain += "\":";
          fields.push_back(fl);
          // A second copy makes the name ambiguous at this depth for the dominance check.
          if (count[f.typ] > 1) fields.push_back(fields.back());
          continue;
        }
        if (++next_count[ft] == 1) next.push_back(Pending{std::move(index), std::move(path), ft});
      }
    }
  }
  std::sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) {
    if (a.name != b.name) return a.name < b.name;
    if (a.index.size() != b.index.size()) return a.index.size() < b.index.size();
    if (a.tagged != b.tagged) return a.tagged;
    return less_index(a.index, b.index);
  });
  auto* info = new StructInfo();
  for (size_t i = 0, adv; i < fields.size(); i += adv) {
    for (adv = 1; i + adv < fields.size() && fields[i + adv].name == fields[i].name; adv++) {
    }
    if (adv > 1 && fields[i].index.size() == fields[i + 1].index.size() &&
        fields[i].tagged == fields[i + 1].tagged)
      continue;  // no dominant field: the name is dropped
    info->list.push_back(std::move(fields[i]));
  }
  std::sort(info->list.begin(), info->list.end(),
            [](const Field& a, const Field& b) { return less_index(a.index, b.index); });
  for (size_t i = 0; i < info->list.size(); i++) info->by_name.emplace_back(info->list[i].name, int(i));
  std::stable_sort(info->by_name.begin(), info->by_name.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return info;
}

TypeInfo* build_type_info(const RType* t) {
  auto* ti = new TypeInfo();
  ti->type = t;
  ti->ptr = pointer_to(t);
  const Signatures& s = sigs();
  ti->is_number = t == g_number.load() || (t->kind == Kind::String && is_json_named(t, "Number"));
  ti->is_raw = t->kind == Kind::Slice && t->elem->kind == Kind::Uint8 && is_json_named(t, "RawMessage");
  // *RawMessage's methods are handled natively, as RawMessage's.
  if (t->kind == Kind::Pointer && t->elem->kind == Kind::Slice && is_json_named(t->elem, "RawMessage")) return ti;
  ti->marshal_json = method_of(t, "MarshalJSON", s.marshal);
  ti->marshal_text = method_of(t, "MarshalText", s.marshal);
  ti->unmarshal_json = method_of(t, "UnmarshalJSON", s.unmarshal);
  ti->unmarshal_text = method_of(t, "UnmarshalText", s.unmarshal);
  if (t->kind != Kind::Pointer) {
    ti->ptr_marshal_json = method_of(ti->ptr, "MarshalJSON", s.marshal);
    ti->ptr_marshal_text = method_of(ti->ptr, "MarshalText", s.marshal);
    ti->ptr_unmarshal_json = method_of(ti->ptr, "UnmarshalJSON", s.unmarshal);
    ti->ptr_unmarshal_text = method_of(ti->ptr, "UnmarshalText", s.unmarshal);
  }
  ti->has_methods = ti->marshal_json || ti->marshal_text || ti->unmarshal_json || ti->unmarshal_text ||
                    ti->ptr_marshal_json || ti->ptr_marshal_text || ti->ptr_unmarshal_json ||
                    ti->ptr_unmarshal_text;
  if (t->kind == Kind::Struct) ti->fields = &detail::struct_info(t);
  return ti;
}

std::shared_mutex g_mu;
std::unordered_map<const RType*, const TypeInfo*>& infos() {
  static auto* m = new std::unordered_map<const RType*, const TypeInfo*>();
  return *m;
}
std::unordered_map<const RType*, const StructInfo*>& structs() {
  static auto* m = new std::unordered_map<const RType*, const StructInfo*>();
  return *m;
}

}  // namespace

const PlainTypes& plain_types() { return sigs().plain; }

void set_number_type(const RType* t) { g_number.store(t); }
const RType* number_type() { return g_number.load(); }

namespace detail {

const TypeInfo* type_info(const RType* t) {
  // Unnamed types other than structs and pointers have no methods, and neither do their pointers.
  // Predeclared types have none either.
  if (!t->named ? t->kind != Kind::Struct && t->kind != Kind::Pointer : t->pkg_path.empty()) return nullptr;
  // A per-thread copy of the shared table spares the lock on the hot path.
  thread_local std::unordered_map<const RType*, const TypeInfo*> local;
  auto lit = local.find(t);
  if (lit != local.end()) return lit->second;
  const TypeInfo* ti = nullptr;
  {
    std::shared_lock lk(g_mu);
    auto it = infos().find(t);
    if (it != infos().end()) ti = it->second;
  }
  if (!ti) {
    const TypeInfo* fresh_ti = build_type_info(t);
    std::unique_lock lk(g_mu);
    auto [it, fresh] = infos().emplace(t, fresh_ti);
    if (!fresh) delete fresh_ti;
    ti = it->second;
  }
  local.emplace(t, ti);
  return ti;
}

const StructInfo& struct_info(const RType* t) {
  {
    std::shared_lock lk(g_mu);
    auto it = structs().find(t);
    if (it != structs().end()) return *it->second;
  }
  StructInfo* si = build_struct_info(t);
  std::unique_lock lk(g_mu);
  auto [it, fresh] = structs().emplace(t, si);
  if (!fresh) delete si;
  return *it->second;
}

const Field* StructInfo::find(std::string_view key) const {
  auto it = std::lower_bound(by_name.begin(), by_name.end(), key,
                             [](const auto& e, std::string_view k) { return std::string_view(e.first) < k; });
  if (it != by_name.end() && it->first == key) {
    // Go's name index keeps the last field of a name; names are unique after dominance.
    return &list[size_t(it->second)];
  }
  for (const Field& f : list)
    if (equal_fold(f.name, key)) return &f;
  return nullptr;
}

std::string tag_get(std::string_view tag, std::string_view key) {
  while (!tag.empty()) {
    size_t i = 0;
    while (i < tag.size() && tag[i] == ' ') i++;
    tag.remove_prefix(i);
    if (tag.empty()) break;
    i = 0;
    while (i < tag.size() && uint8_t(tag[i]) > ' ' && tag[i] != ':' && tag[i] != '"' && tag[i] != 0x7f) i++;
    if (i == 0 || i + 1 >= tag.size() || tag[i] != ':' || tag[i + 1] != '"') break;
    std::string_view name = tag.substr(0, i);
    tag.remove_prefix(i + 1);
    i = 1;
    while (i < tag.size() && tag[i] != '"') {
      if (tag[i] == '\\') i++;
      i++;
    }
    if (i >= tag.size()) break;
    std::string_view qvalue = tag.substr(0, i + 1);
    tag.remove_prefix(i + 1);
    if (key == name) {
      auto v = strconv::Unquote(qvalue);
      return v ? *v : std::string();
    }
  }
  return {};
}

// bytes.EqualFold: equal under Unicode simple case folding.
bool equal_fold(std::string_view s, std::string_view t) {
  while (!s.empty() && !t.empty()) {
    int32_t sr, tr;
    if (uint8_t(s[0]) < 0x80) {
      sr = uint8_t(s[0]);
      s.remove_prefix(1);
    } else {
      auto d = utf8::DecodeRune(s);
      sr = d.r;
      s.remove_prefix(size_t(d.size));
    }
    if (uint8_t(t[0]) < 0x80) {
      tr = uint8_t(t[0]);
      t.remove_prefix(1);
    } else {
      auto d = utf8::DecodeRune(t);
      tr = d.r;
      t.remove_prefix(size_t(d.size));
    }
    if (tr == sr) continue;
    if (tr < sr) std::swap(tr, sr);
    if (tr < 0x80) {
      if ('A' <= sr && sr <= 'Z' && tr == sr + 'a' - 'A') continue;
      return false;
    }
    int32_t r = unicode::SimpleFold(sr);
    while (r != sr && r < tr) r = unicode::SimpleFold(r);
    if (r == tr) continue;
    return false;
  }
  return s.size() == t.size();
}

BytesResult call_marshal(const RType* t, const RMethod* m, void* recv) {
  BytesResult r{{nullptr, 0, 0}, {nullptr, nullptr}};
  call_method(t, m, recv, nullptr, &r);
  return r;
}

GoIface call_unmarshal(const RType* t, const RMethod* m, void* recv, std::string_view data) {
  // The method may keep the slice: give it collected memory.
  GoSlice arg{nullptr, int64_t(data.size()), int64_t(data.size())};
  if (!data.empty()) {
    arg.ptr = gc_alloc_atomic(data.size());
    std::memcpy(arg.ptr, data.data(), data.size());
  }
  GoIface err{nullptr, nullptr};
  call_method(t, m, recv, &arg, &err);
  return err;
}

std::string error_text(GoIface err) {
  if (!err.itab) return "<nil>";
  GoString s{nullptr, 0};
  call_method(err.itab->type, err.itab->methods[0], err.data, nullptr, &s);
  return std::string(view(s));
}

bool stack_ok() {
  thread_local const char* low = [] {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return static_cast<const char*>(nullptr);
    void* addr = nullptr;
    size_t size = 0;
    int rc = pthread_attr_getstack(&attr, &addr, &size);
    pthread_attr_destroy(&attr);
    return rc == 0 ? static_cast<const char*>(addr) + (256 << 10) : nullptr;
  }();
  char probe;
  return !low || &probe > low;
}

}  // namespace detail
}  // namespace zerl::gostd::json
