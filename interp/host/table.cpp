// Host tables: registration, their Go declarations, binding to a checked package, the registry's
// package provider.
#include "interp/host/table.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "interp/types/type.h"

namespace zerl::host {

namespace T = zerl::types;

namespace {

// The result is copied into the string before the C buffer is freed. If demangling fails, the raw
// type name is used, and freeing a null pointer does nothing.
std::string demangle(const std::type_info& t) {
  int status = 0;
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string s = status == 0 && d ? d : t.name();
  std::free(d);
  return s;
}

// Only ASCII capitals count: "Get" is exported, while "seal", "_Writer" and an empty name are not.
bool exported(std::string_view name) { return !name.empty() && name[0] >= 'A' && name[0] <= 'Z'; }

// A literal's text of the given kind, as far as a single token can be told without scanning Go.
bool plausible_literal(std::string_view s, Literal k) {
  // The empty text must be ruled out first, since the code below reads the first and last
  // characters.
  if (s.empty()) return false;
  // Letters and digits pass for any kind, which lets in prefixes and exponents such as 0x10 or
  // 1e9. Everything else must be listed in chars, so "1; func f()" fails at the semicolon.
  auto all = [&](std::string_view chars, size_t from) {
    for (size_t i = from; i < s.size(); i++)
      if (!std::isalnum(static_cast<unsigned char>(s[i])) && chars.find(s[i]) == std::string_view::npos) return false;
    return true;
  };
  // A leading minus is stepped over; a lone "-" then fails the tests that from is less than the
  // size.
  size_t from = s[0] == '-' ? 1 : 0;
  switch (k) {
    case Literal::Int: return from < s.size() && std::isdigit(static_cast<unsigned char>(s[from])) && all("_", from);
    // Requiring a digit keeps out words made of letters alone, such as Inf.
    case Literal::Float: return from < s.size() && all("_.+-", from) && s.find_first_of("0123456789") != std::string_view::npos;
    case Literal::Imaginary: return s.back() == 'i' && all("_.+-", from);
    case Literal::Rune: return s.size() >= 3 && s.front() == '\'' && s.back() == '\'' && s.find('\n') == std::string_view::npos;
    case Literal::String:
      // A quoted string may not contain a line break. A raw string may, but no backquote between
      // its own two.
      return s.size() >= 2 && ((s.front() == '"' && s.back() == '"' && s.find('\n') == std::string_view::npos) ||
                               (s.front() == '`' && s.back() == '`' && s.substr(1, s.size() - 2).find('`') == std::string_view::npos));
    case Literal::Bool: return s == "true" || s == "false";
  }
  return false;
}

// Go's offsets of a tuple's values laid out as a struct, and the struct's size.
std::vector<size_t> go_offsets(T::Tuple* t, size_t* size) {
  std::vector<size_t> offs;
  // The largest alignment starts at 1, so an empty tuple gets size 0 and the division below never
  // divides by zero.
  int64_t off = 0, maxa = 1;
  for (auto* v : t->vars) {
    int64_t a = v->type->align();
    // This rounds the offset up to a multiple of the alignment. A 1-byte value followed by an
    // 8-byte one gives (1 + 7) / 8 * 8 = 8. In the opposite order the offsets are 0 and 8, and the
    // end at 9 is rounded up to a size of 16.
    off = (off + a - 1) / a * a;
    offs.push_back(size_t(off));
    off += v->type->size();
    maxa = std::max(maxa, a);
  }
  *size = size_t((off + maxa - 1) / maxa * maxa);
  return offs;
}

}  // namespace

Table::Table(std::string package_name) : package_(std::move(package_name)) {}

Table::~Table() {
  // The table owns its trampolines, so a function pointer from this list that bind() put into a
  // package is dead once the table is gone.
  for (NativeFn fn : trampolines_) detail::release_trampoline(fn);
}

// SetValue of Result becomes zerlhost_Result_SetValue. go_source() declares the function under
// this name and bind() looks it up again, while names() and kind_of() filter on the prefix, so the
// spelling must stay the same in all of them.
std::string Table::hidden_name(const std::string& type, const std::string& method) {
  return "zerlhost_" + type + "_" + method;
}

// An interface takes two names, its own and the one with an underscore for its adapter record, and
// both must be free. The index returned is valid even for a refused entry, because it is still
// stored.
size_t Table::add_index(Entry e) {
  if (e.name.empty() || by_name_.count(e.name) || (e.kind == Kind::Interface && by_name_.count("_" + e.name))) {
    error("name \"" + e.name + "\" registered twice or empty");
    e.dead = true;  // builders may still fill it; it is never declared
    entries_.push_back(std::move(e));
    return entries_.size() - 1;
  }
  // Refused entries never get here, so named() does not write the name of a type that was left
  // undeclared. If two entries carry the same C++ type, the later name wins.
  if (e.id) type_names_[std::type_index(*e.id)] = e.name;
  size_t i = entries_.size();
  // An index stays valid as entries_ grows, where a pointer into the vector would not.
  by_name_[e.name] = i;
  if (e.kind == Kind::Interface) by_name_["_" + e.name] = i;
  entries_.push_back(std::move(e));
  return i;
}

Table& Table::add_func(std::string name, NativeFn fn, const SigInfo* sig) {
  Entry e{Kind::Func, std::move(name)};
  e.native = fn;
  e.sig = sig;
  return add(std::move(e));
}

Table& Table::add_native(std::string name, NativeFn fn, const SigInfo* sig) {
  // A second native of the same name is refused and the first one stays.
  for (auto& n : natives_)
    if (n.name == name) return error("native \"" + name + "\" registered twice");
  natives_.push_back({std::move(name), fn, sig});
  return *this;
}

Table& Table::file(std::string go_text) {
  if (has_file_) return error("Go file given twice");
  file_ = std::move(go_text);
  has_file_ = true;
  return *this;
}

Table& Table::untyped(std::string name, std::string literal, Literal kind) {
  // The check matters because go_source() copies the literal into the declarations as it stands,
  // where extra text would be read as Go code.
  if (!plausible_literal(literal, kind)) return error(name + ": not a literal of its kind: " + literal);
  Entry e{Kind::Untyped, std::move(name)};
  e.literal = std::move(literal);
  return add(std::move(e));
}

Table& Table::import(std::string path) {
  // A repeated path is dropped silently, since Go rejects the same import twice in one file.
  for (auto& p : imports_)
    if (p == path) return *this;
  imports_.push_back(std::move(path));
  return *this;
}

Table& Table::declared(std::string name, Kind as) {
  // The entry writes no declaration; the text has to come through source(), and bind() checks that
  // the name is there. The kind given here is what kind_of() reports.
  Entry e{Kind::Source, std::move(name)};
  e.declared_as = as;
  return add(std::move(e));
}

bool Table::kind_of(std::string_view name, Kind* kind) const {
  // An adapter name such as _Writer leads to its interface's entry, so it is reported as
  // Kind::Interface.
  auto it = by_name_.find(std::string(name));
  if (it == by_name_.end() || std::string_view(name).rfind("zerlhost_", 0) == 0) return false;
  const Entry& e = entries_[it->second];
  *kind = e.kind == Kind::Source ? e.declared_as : e.kind;
  return true;
}

Table& Table::source(std::string go_decls) {
  extra_ += go_decls;
  // The newline keeps two pieces of source from running together on one line.
  extra_ += "\n";
  return *this;
}

std::vector<std::string> Table::names() const {
  std::vector<std::string> out;
  for (auto& [n, i] : by_name_)
    if (n.rfind("zerlhost_", 0) != 0) out.push_back(n);
  // Sorting makes the result independent of the map's order. Adapter names are included.
  std::sort(out.begin(), out.end());
  return out;
}

bool Table::has(std::string_view name) const { return by_name_.count(std::string(name)) > 0; }

void Table::named(std::string& out, const std::type_info& t) const {
  // The table's own types are tried before the external ones, whose text already names the other
  // package's type.
  std::type_index k(t);
  if (auto it = type_names_.find(k); it != type_names_.end()) {
    out += it->second;
  } else if (auto ex = externs_.find(k); ex != externs_.end()) {
    out += ex->second;
  } else {
    out += "struct{}";  // keeps the declarations valid; bind() reports the mistake
    std::string msg = package_ + ": C++ type " + demangle(t) + " is not registered with the table";
    // go_source() is const but may add an error here, so the list has its own lock, which bind()
    // takes as well. The search keeps a type used in several signatures, or a repeated
    // go_source(), from adding the same message again.
    std::lock_guard lk(errors_mu_);
    if (std::find(errors_.begin(), errors_.end(), msg) == errors_.end()) errors_.push_back(std::move(msg));
  }
}

std::string Table::quote(std::string_view s) {
  static const char hex[] = "0123456789abcdef";
  std::string q = "\"";
  // The bytes must be unsigned: a negative char would index the hex table out of range.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      q += '\\';
      q += char(c);
    } else if (c < 0x20 || c >= 0x7f) {
      // Escapes are written byte by byte, so a newline becomes \x0a and a multi-byte UTF-8
      // character becomes several escapes that yield the same bytes in Go.
      q += "\\x";
      q += hex[c >> 4];
      q += hex[c & 15];
    } else {
      q += char(c);
    }
  }
  return q + "\"";
}

bool Table::float_literal(double v, std::string* out) {
  // Go has no literal for infinity or NaN, so these return false and leave out untouched.
  if (!std::isfinite(v)) return false;
  char buf[64];
  // Without a format, to_chars writes the shortest text that reads back as the same double,
  // whatever the locale: 6.0 becomes "6". Such text fits easily in 64 bytes.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  *out = std::string(buf, r.ptr);
  return true;
}

// ---- Go declarations ----

namespace {

struct Writer {
  const go::TypeNames& names;
  std::string out;

  // "a0 T0, a1 ...T1" and the call's "a0, a1..." for a method's parameters from `from` on.
  void params(const SigInfo* sig, size_t from, std::string* decl, std::string* call) {
    // Types come from the signature and names are counted from the first parameter kept. With from
    // = 1 the receiver is skipped, so SetValue gets "a0 string" in its declaration and "a0" in its
    // call.
    std::vector<std::string> ps;
    sig->params(ps, names);
    for (size_t i = from; i < ps.size(); i++) {
      std::string a = "a";
      a += std::to_string(i - from);
      if (i > from) *decl += ", ", *call += ", ";
      *decl += a + " " + ps[i];
      *call += a;
      // The last variadic parameter is already a slice inside the wrapper, so it needs the dots to
      // be passed on as it is.
      if (sig->variadic && i + 1 == ps.size()) *call += "...";
    }
  }
  std::string results(const SigInfo* sig) {
    std::string r;
    sig->results(r, names);
    return r;
  }
  std::string type_list(const SigInfo* sig, size_t from) {
    std::vector<std::string> ps;
    sig->params(ps, names);
    std::string s = "(";
    for (size_t i = from; i < ps.size(); i++) s += (i > from ? ", " : "") + ps[i];
    return s + ")";
  }
};

}  // namespace

std::string Table::go_source() const {
  // A Go file is returned unchanged. Entries, imports or extra source beside it would be lost
  // here, and bind() reports that combination.
  if (has_file_) return file_;
  Writer w{*this, {}};
  std::string& o = w.out;
  o += "package " + package_ + "\n\n";
  for (auto& p : imports_) o += "import " + quote(p) + "\n";
  // Entries are written in registration order, which is enough because Go allows package-level
  // declarations to refer to later ones.
  for (auto& e : entries_) {
    if (e.dead) continue;
    switch (e.kind) {
      case Kind::Source:
        break;
      case Kind::Func:
        o += "func " + e.name + w.type_list(e.sig, 0) + w.results(e.sig) + "\n";
        break;
      case Kind::Var:
        // The variable is declared without a value; bind() points it at the C++ storage.
        o += "var " + e.name + " ";
        e.type(o, *this);
        o += "\n";
        break;
      case Kind::Const:
        o += "const " + e.name + " ";
        e.type(o, *this);
        o += " = " + e.literal + "\n";
        break;
      case Kind::Untyped:
        o += "const " + e.name + " = " + e.literal + "\n";
        break;
      case Kind::Type: {
        o += "type " + e.name + " ";
        if (e.record) {
          o += "struct {\n";
          for (auto& f : e.fields) {
            o += "\t";
            // An embedded field is written as its type alone, and Go derives the field's name from
            // that.
            if (!f.embedded) o += f.name + " ";
            f.type(o, *this);
            o += "\n";
          }
          o += "}\n";
        } else {
          e.type(o, *this);
          o += "\n";
        }
        // A method becomes two functions: a wrapper with a body and a hidden native without one.
        // SetValue gives "func (r *Result) SetValue(a0 string) { zerlhost_Result_SetValue(r, a0)
        // }" and the declaration "func zerlhost_Result_SetValue(*Result, string)", whose first
        // parameter is the receiver.
        for (auto& m : e.methods) {
          std::string decl, call, hidden = hidden_name(e.name, m.name);
          w.params(m.sig, 1, &decl, &call);
          std::string res = w.results(m.sig);
          o += "func (r " + std::string(m.ptr_recv ? "*" : "") + e.name + ") " + m.name + "(" + decl + ")" + res +
               " { " + (m.sig->nresults ? "return " : "") + hidden + "(r" + (call.empty() ? "" : ", ") + call + ") }\n";
          o += "func " + hidden + w.type_list(m.sig, 0) + res + "\n";
        }
        break;
      }
      case Kind::Interface: {
        o += "type " + e.name + " interface {\n";
        // Interface signatures hold no receiver, so their parameters are taken from 0 and not from
        // 1.
        for (auto& m : e.methods) o += "\t" + m.name + w.type_list(m.sig, 0) + w.results(m.sig) + "\n";
        o += "}\n";
        // The adapter record: a func field per exported method, and methods that call them.
        o += "type _" + e.name + " struct {\n";
        for (auto& m : e.methods)
          if (exported(m.name)) o += "\tW" + m.name + " func" + w.type_list(m.sig, 0) + w.results(m.sig) + "\n";
        o += "}\n";
        for (auto& m : e.methods) {
          if (!exported(m.name)) continue;
          std::string decl, call;
          w.params(m.sig, 0, &decl, &call);
          // Write of Writer becomes "func (r _Writer) Write(a0 []uint8) (int, error) { return
          // r.WWrite(a0) }". The field needs the W because a Go struct cannot have a field and a
          // method of the same name. Calling a field left nil panics as a nil dereference.
          o += "func (r _" + e.name + ") " + m.name + "(" + decl + ")" + w.results(m.sig) + " { " +
               (m.sig->nresults ? "return " : "") + "r.W" + m.name + "(" + call + ") }\n";
        }
        break;
      }
    }
  }
  // The extra source comes last, after other declarations, where Go no longer accepts imports;
  // paths it needs must go through import().
  o += extra_;
  return o;
}

// ---- binding ----

namespace {

bool bind_func(T::Package* pkg, const std::string& name, NativeFn fn, const SigInfo* sig, std::string* err) {
  // The name must be declared in the package as a function and have no body, because the native
  // takes the body's place.
  T::Object* o = pkg->scope->lookup_local(name);
  auto* f = o ? o->as<T::Func>() : nullptr;
  if (!f) {
    *err = pkg->path + "." + name + ": host function missing from its declarations";
    return false;
  }
  if (f->decl && f->decl->body) {
    *err = pkg->path + "." + name + ": a native for a function that has a body";
    return false;
  }
  T::Signature* s = f->sig();
  size_t psize = 0, rsize = 0;
  auto poffs = go_offsets(s->params, &psize);
  auto roffs = go_offsets(s->results, &rsize);
  // Layouts are compared, not type names. Offsets alone would not do: a single parameter sits at 0
  // whatever its type, so a string of 16 bytes and an int of 8 differ by total size only. Without
  // a SigInfo the check is skipped.
  if (sig && (poffs != sig->param_offsets || roffs != sig->result_offsets || psize != sig->params_size ||
      rsize != sig->results_size)) {
    *err = pkg->path + "." + name + ": the C++ signature's layout differs from " + s->str();
    return false;
  }
  // The function pointer is stored after the checks have passed, so a refused native leaves this
  // function unbound.
  f->host = reinterpret_cast<void*>(fn);
  return true;
}

}  // namespace

// Runs after go_source(), which is where unregistered types are noticed. It stops at the first
// mistake, and functions bound before that keep their natives, so a package for which this returns
// false is half bound.
bool Table::bind(T::Package* pkg, std::string* err) const {
  {
    std::lock_guard lk(errors_mu_);
    if (!errors_.empty()) {
      *err = errors_.front();
      return false;
    }
  }
  if (has_file_ && (!entries_.empty() || !imports_.empty() || !extra_.empty())) {
    *err = pkg->path + ": a table with a Go file holds natives only";
    return false;
  }
  for (auto& n : natives_)
    if (!bind_func(pkg, n.name, n.fn, n.sig, err)) return false;
  if (has_file_) return true;  // a Go package: its own export rules hold
  // The package is marked as a host package beyond the return above, so lower-case names are
  // reachable in generated packages but not in those given as a Go file.
  pkg->is_host = true;
  // This is a plain pointer, so the table must stay alive as long as the package uses it.
  pkg->host_table = const_cast<Table*>(this);
  for (auto& e : entries_) {
    if (e.dead) continue;
    switch (e.kind) {
      case Kind::Func:
        if (!bind_func(pkg, e.name, e.native, e.sig, err)) return false;
        break;
      case Kind::Var: {
        T::Object* o = pkg->scope->lookup_local(e.name);
        auto* v = o ? o->as<T::Var>() : nullptr;
        // Variables are compared by size, not by type.
        if (!v || size_t(v->type->size()) != e.size) {
          *err = pkg->path + "." + e.name + ": host variable does not fit its Go type";
          return false;
        }
        // From here on the Go variable is the C++ object itself, so a write on either side is seen
        // by the other.
        v->host = e.storage;
        break;
      }
      case Kind::Type: {
        T::Object* o = pkg->scope->lookup_local(e.name);
        T::Type* t = o && o->as<T::TypeName>() ? o->type : nullptr;
        // A missing name or one that is not a type makes t null, which ends the test before t is
        // used.
        bool fits = t && size_t(t->size()) == e.size && size_t(t->align()) == e.align;
        if (fits && e.record) {
          auto* st = t->under_as<T::Struct>();
          // The field counts are compared before the offsets, so the loop below never indexes past
          // the Go struct's fields.
          fits = st && st->fields.size() == e.fields.size();
          for (size_t i = 0; fits && i < e.fields.size(); i++) fits = size_t(st->offsets()[i]) == e.fields[i].offset;
        }
        if (!fits) {
          *err = pkg->path + "." + e.name + ": the C++ type's layout differs from the Go type's";
          return false;
        }
        for (auto& m : e.methods)
          if (!bind_func(pkg, hidden_name(e.name, m.name), m.native, m.sig, err)) return false;
        break;
      }
      case Kind::Source:
        if (!pkg->scope->lookup_local(e.name)) {
          *err = pkg->path + "." + e.name + ": declared name missing from the table's Go source";
          return false;
        }
        break;
      // These kinds are complete in the Go source and have nothing to connect to C++.
      case Kind::Const:
      case Kind::Untyped:
      case Kind::Interface:
        break;
    }
  }
  return true;
}

// ---- the registry's provider ----

namespace {

class RegistryProvider : public PackageProvider {
 public:
  explicit RegistryProvider(Registry r) : tables_(std::move(r)) {}
  bool source(std::string_view path, std::string* text) override {
    auto it = tables_.find(path);
    // A key with a null table is treated like a missing one.
    if (it == tables_.end() || !it->second) return false;
    *text = it->second->go_source();
    return true;
  }
  bool bind(std::string_view path, T::Package* pkg, std::string* err) override {
    auto it = tables_.find(path);
    return it != tables_.end() && it->second->bind(pkg, err);
  }
  // One table under several keys is one package, imported under its longest key.
  bool alias_of(std::string_view path, std::string* canonical) override {
    auto it = tables_.find(path);
    if (it == tables_.end() || !it->second) return false;
    const std::string* best = &it->first;
    // Keys match if they hold the same table object, not an equal one. For a table under "which"
    // and "lib/which" the longer "lib/which" wins; between keys of equal length the alphabetically
    // first does, so the choice does not depend on the map's order.
    for (auto& [k, t] : tables_)
      if (t == it->second && (k.size() > best->size() || (k.size() == best->size() && k < *best))) best = &k;
    // False means that the path is already the one to import under.
    if (*best == it->first) return false;
    *canonical = *best;
    return true;
  }

 private:
  Registry tables_;
};

}  // namespace

std::shared_ptr<PackageProvider> provider(const Registry& registry) { return std::make_shared<RegistryProvider>(registry); }

}  // namespace zerl::host
