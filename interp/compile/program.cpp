// Program-wide tables: functions, package variables, literals, method entries and wrappers.
#include <gc/gc.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include "interp/compile/internal.h"
#include "interp/runtime/call.h"
#include "interp/runtime/iface.h"
#include "interp/runtime/panic.h"
#include "interp/vm/native.h"

namespace zerl::compile {

namespace {
int64_t align_up(int64_t x, int64_t a) { return (x + a - 1) / a * a; }
}  // namespace

SigLayout sig_layout(T::Signature* sig, T::Type* recv) {
  SigLayout L;
  // offsets saturate at the frame limit: such a function fails to compile (check_frame)
  auto sat = [&](int64_t x) {
    if (x > kMaxFrame) L.bytes = std::max(L.bytes, x);
    return int32_t(std::min<int64_t>(x, kMaxFrame));
  };
  int64_t off = 0;
  for (auto* v : sig->results->vars) {
    off = align_up(off, v->type->align());
    L.res_offs.push_back(sat(off));
    off += v->type->size();
  }
  int64_t results = align_up(off, 8);
  L.results_size = sat(results);
  L.params_off = L.results_size;
  off = 0;
  int64_t maxa = 1;
  for (auto* v : sig->params->vars) {
    off = align_up(off, v->type->align());
    L.param_offs.push_back(sat(off));
    off += v->type->size();
    maxa = std::max(maxa, v->type->align());
  }
  L.params_size = sat(align_up(off, maxa));
  int64_t end = align_up(results + align_up(off, maxa), 8);
  if (recv) {
    L.recv_off = sat(end);
    L.recv_size = int32_t(std::max<int64_t>(8, recv->size()));
    end = align_up(end + L.recv_size, 8);
  }
  L.args_end = sat(end);
  L.bytes = std::max(L.bytes, end);
  return L;
}

VK vk_of(T::Type* t) {
  T::Type* u = t->underlying();
  switch (u->kind) {
    case T::TypeKind::Basic:
      switch (static_cast<T::Basic*>(u)->bkind) {
        case T::BasicKind::Bool: case T::BasicKind::UntypedBool: return VK::Bool;
        case T::BasicKind::Int8: return VK::I8;
        case T::BasicKind::Int16: return VK::I16;
        case T::BasicKind::Int32: case T::BasicKind::UntypedRune: return VK::I32;
        case T::BasicKind::Int: case T::BasicKind::Int64: case T::BasicKind::UntypedInt: return VK::I64;
        case T::BasicKind::Uint8: return VK::U8;
        case T::BasicKind::Uint16: return VK::U16;
        case T::BasicKind::Uint32: return VK::U32;
        case T::BasicKind::Uint: case T::BasicKind::Uint64: case T::BasicKind::Uintptr: return VK::U64;
        case T::BasicKind::Float32: return VK::F32;
        case T::BasicKind::Float64: case T::BasicKind::UntypedFloat: return VK::F64;
        case T::BasicKind::Complex64: return VK::C64;
        case T::BasicKind::Complex128: case T::BasicKind::UntypedComplex: return VK::C128;
        case T::BasicKind::String: case T::BasicKind::UntypedString: return VK::Str;
        default: return VK::Word;  // unsafe.Pointer, untyped nil
      }
    case T::TypeKind::Pointer: case T::TypeKind::Map: case T::TypeKind::Chan: case T::TypeKind::Signature:
      return VK::Word;
    case T::TypeKind::Slice: return VK::Slice;
    case T::TypeKind::Interface:
      return static_cast<T::Interface*>(u)->is_empty() ? VK::Eface : VK::Iface;
    default: return VK::Agg;
  }
}

std::string Program::func_name(T::Func* f) {
  std::string pkg = f->pkg ? f->pkg->path : "main";
  auto* sig = f->sig();
  if (sig && sig->recv) {
    T::Type* rt = sig->recv->type;
    bool ptr = false;
    if (auto* p = rt->as<T::Pointer>()) {
      rt = p->elem;
      ptr = true;
    }
    std::string tn = rt->as<T::Named>() ? rt->as<T::Named>()->obj->name : rt->str();
    return ptr ? pkg + ".(*" + tn + ")." + f->name : pkg + "." + tn + "." + f->name;
  }
  if (f->name == "init") return pkg + ".init." + std::to_string(init_counts[pkg]++);  // as Go numbers them
  return pkg + "." + f->name;
}

vm::Func* Program::new_func(std::string name, std::string file_) {
  funcs.push_back(std::make_unique<vm::Func>());
  vm::Func* f = funcs.back().get();
  f->name = std::move(name);
  f->file = std::move(file_);
  return f;
}

namespace {
void apply_layout(vm::Func* f, const SigLayout& L) {
  f->results_size = L.results_size;
  f->params_off = L.params_off;
  f->params_size = L.params_size;
  f->recv_off = L.recv_off;
  f->recv_size = L.recv_size;
  f->frame_size = L.args_end;
}

void native_missing(const void*, void*) { rt::panic_plain("zerl: function without body has no native binding"); }

// Which program (which interpreter) compiles the methods of a package: one process may hold
// several interpreters, and the method hook must build an entry in the program of the method.
std::mutex g_owner_mu;
std::unordered_map<const T::Package*, Program*> g_owner;

void own_package(const T::Package* pkg, Program* p) {
  std::lock_guard lk(g_owner_mu);
  g_owner.emplace(pkg, p);
}
}  // namespace

vm::Func* Program::func_of(T::Func* f) {
  auto it = func_map.find(f);
  if (it != func_map.end()) return it->second;
  if (f->pkg) own_package(f->pkg, this);
  auto* sig = f->sig();
  T::Type* recv = sig->recv ? sig->recv->type : nullptr;
  std::string fname = file;
  if (f->decl && f->pkg && f->pkg->path != "main") fname = f->pkg->path;
  vm::Func* out = new_func(func_name(f), fname);
  if (f->pos.line) out->line = f->pos.line;
  apply_layout(out, sig_layout(sig, recv));
  if (recv && !f->ptr_recv) out->recv_size = int32_t(recv->size());
  func_map[f] = out;
  if (f->decl && f->decl->body) {
    jobs.push_back({out, f});
  } else if (rt::NativeMethod nm = recv && !f->host ? rt::native_method_of(f) : nullptr) {
    // a method of the runtime's own types (runtime.TypeAssertionError), called statically
    out->kind = vm::FuncKind::NativeMethod;
    out->native_method = nm;
    out->finish();
  } else {
    out->kind = vm::FuncKind::Native;
    // Host tables (the standard library's included) bind natives through the checker's object.
    out->native = reinterpret_cast<vm::NativeFn>(f->host);
    if (!out->native) {
      errors.push_back((f->pkg ? f->pkg->path : std::string("main")) + "." + func_name(f) +
                       ": function has no body and no native binding");
      out->native = native_missing;
    }
    out->finish();
  }
  return out;
}

vm::Func* Program::ptr_entry_of(T::Func* f) {
  vm::Func* main = func_of(f);
  if (f->ptr_recv) return main;
  if (main->kind == vm::FuncKind::Native) return main;
  auto it = ptr_map.find(f);
  if (it != ptr_map.end()) return it->second;
  vm::Func* p = new_func(main->name, main->file);
  p->line = main->line;
  p->results_size = main->results_size;
  p->params_off = main->params_off;
  p->params_size = main->params_size;
  p->recv_off = main->recv_off;
  p->recv_size = 8;
  p->body = main;
  p->entry = 0;
  main->ptr_entry = p;
  ptr_map[f] = p;
  if (main->ip) p->finish();
  return p;
}

void* Program::global(T::Var* v) {
  auto it = globals.find(v);
  if (it != globals.end()) return it->second;
  if (v->host) return globals[v] = v->host;
  size_t n = size_t(std::max<int64_t>(v->type->size(), 1));
  constexpr size_t kMaxSymbol = 2000000000;  // Go's limit of one package variable
  if (n > kMaxSymbol) {
    std::string name = (v->pkg ? v->pkg->name + "." : "") + v->name;
    errors.push_back(file + ":" + std::to_string(v->pos.line) + ":" + std::to_string(v->pos.col) + ": " + name +
                     ": symbol too large (" + std::to_string(n) + " bytes > " + std::to_string(kMaxSymbol) + " bytes)");
    static int64_t scratch[2];
    return globals[v] = scratch;  // the compilation fails: no code runs with it
  }
  return globals[v] = roots.alloc(n, v->type->size() > 0);
}

const rt::Itab* Program::itab(T::Type* iface, T::Type* concrete) {
  std::string missing;
  const rt::Itab* t = rt::itab_of(rtype(iface), rtype(concrete), &missing);
  if (!t) errors.push_back("internal error: " + concrete->str() + " does not implement " + iface->str() + " (" + missing + ")");
  return t;
}

const void* Program::string_literal(const std::string& s) {
  auto it = literals.find(s);
  if (it != literals.end()) return it->second;
  // Collected memory: a string made from a literal stays valid after its interpreter is gone.
  auto* gs = static_cast<rt::GoString*>(roots.alloc(sizeof(rt::GoString), true));
  if (!s.empty()) {
    auto* bytes = static_cast<uint8_t*>(rt::gc_alloc_atomic(s.size()));
    std::memcpy(bytes, s.data(), s.size());
    *gs = rt::GoString{bytes, int64_t(s.size())};
  }
  literals[s] = gs;
  return gs;
}

void Program::compile_pending() {
  while (!jobs.empty()) {
    Job j = jobs.front();
    jobs.pop_front();
    FuncGen g(*this, j.out, nullptr);
    auto* d = j.obj->decl;
    auto* sig = j.obj->sig();
    bool value_recv = sig->recv && !j.obj->ptr_recv;
    g.body(sig, sig->recv, d->ftype->params, d->ftype->results, d->body, value_recv);
    g.check_frame(d->name);
    if (j.out->ptr_entry) j.out->ptr_entry->finish();
  }
}

// ---- method entries (for itabs) and wrappers ----

void* Program::method_entry(const rt::RType* t, const rt::RMethod* m) {
  // goroutines may build itabs (and so wrappers) at run time
  std::lock_guard lk(entry_mu);
  auto key = std::make_pair(t, m);
  auto it = entry_map.find(key);
  if (it != entry_map.end()) return it->second;
  vm::Func* entry = nullptr;
  if (m->path.empty() && !m->via_interface) {
    if (m->ptr_recv)
      entry = func_of(m->obj);
    else if (t->is_direct() && t->kind != rt::Kind::Pointer)
      entry = func_of(m->obj);
    else if (t->kind == rt::Kind::Pointer && t->elem && t->elem->is_direct())
      entry = nullptr;  // *M for a pointer-shaped M: handled as promoted below
    else
      entry = ptr_entry_of(m->obj);
  }
  if (!entry) {
    // A wrapper: from the receiver word (a pointer to the outer value) along the embedded path.
    auto* sigt = m->obj->sig();
    SigLayout L = sig_layout(sigt, types::universe_any());
    vm::Func* w = new_func(t->str + "." + m->name, "<autogenerated>");
    apply_layout(w, L);
    w->recv_size = 8;
    FuncGen g(*this, w, nullptr);
    g.top = g.max_top = L.args_end;
    int32_t p = L.recv_off;
    T::Type* cur = t->type;
    if (auto* pt = cur->underlying()->as<T::Pointer>()) cur = pt->elem;
    // cur: the struct type the word points to.
    for (size_t i = 0; i < m->path.size(); i++) {
      auto* st = cur->underlying()->as<T::Struct>();
      T::Var* fld = st->fields[size_t(m->path[i])];
      int64_t off = st->offsets()[size_t(m->path[i])];
      int32_t np = g.alloc(8);
      if (auto* fp = fld->type->underlying()->as<T::Pointer>(); fp && !fld->type->as<T::Named>()) {
        g.emit(Op::Load8, np, p).x.i = off;
        cur = fp->elem;
      } else {
        g.emit(Op::AddrOff, np, p).x.i = off;
        cur = fld->type;
      }
      p = np;
    }
    if (m->via_interface) {
      // p points to an interface value: call its method dynamically.
      auto* iface = cur->underlying()->as<T::Interface>();
      int idx = 0;
      auto& all = iface->all_methods();
      for (size_t i = 0; i < all.size(); i++)
        if (all[i] == m->obj) idx = int(i);
      int32_t iv = g.alloc(16);
      g.emit(Op::Load, iv, p, 16).x.i = 0;
      int32_t cb = int32_t(align_up(g.top, 16));
      g.top = cb + L.args_end;
      g.max_top = std::max(g.max_top, g.top);
      g.move(cb + L.params_off, L.params_off, L.params_size);
      g.emit(Op::CallIface, cb, iv, idx);
      g.move(0, cb, L.results_size);
      g.emit(Op::Ret);
    } else {
      // p points to the declaring type's value (or holds the *T for an embedded pointer).
      vm::Func* target;
      if (m->obj->ptr_recv) {
        target = func_of(m->obj);
      } else if (cur->underlying()->kind == T::TypeKind::Pointer || vk_of(cur) == VK::Word) {
        int32_t np = g.alloc(8);
        g.emit(Op::Load8, np, p).x.i = 0;
        p = np;
        target = func_of(m->obj);
      } else {
        target = ptr_entry_of(m->obj);
      }
      g.move(L.recv_off, p, 8);
      g.emitp(Op::TailCall, 0, 0, 0, target);
    }
    w->frame_size = std::max(w->frame_size, g.max_top);
    w->finish();
    entry = w;
  }
  entry_map[key] = entry;
  return entry;
}

// The function behind a method expression T.m / (*T).m / I.m: receiver first, then the params.
vm::Func* Program::method_expr(T::Type* recv, T::Func* m, const std::vector<int>& path) {
  auto key = std::make_pair(recv, m);
  auto it = mexpr_map.find(key);
  if (it != mexpr_map.end()) return it->second;
  auto* msig = m->sig();
  // The expression's signature: (recv, params...) results.
  auto* esig = new T::Signature;
  auto* params = new T::Tuple;
  auto* rv = new T::Var("recv");
  rv->type = recv;
  params->vars.push_back(rv);
  for (auto* v : msig->params->vars) params->vars.push_back(v);
  esig->params = params;
  esig->results = msig->results;
  esig->variadic = msig->variadic;
  SigLayout E = sig_layout(esig, nullptr);
  vm::Func* w = new_func(func_name(m) + "-fm", "<autogenerated>");
  apply_layout(w, E);
  FuncGen g(*this, w, nullptr);
  g.top = g.max_top = E.args_end;
  T::Type* end = path_end(recv, path);
  bool iface = end->underlying()->kind == T::TypeKind::Interface;
  SigLayout M = sig_layout(msig, iface ? types::universe_any() : msig->recv->type);
  vm::Func* target = iface ? nullptr : func_of(m);
  if (target && target->kind == vm::FuncKind::Bytecode) {
    // Rearranged in place and continued in the method: no frame of its own, so a deferred
    // T.m(x) recovers as the method itself would.
    g.top = g.max_top = int32_t(align_up(std::max(E.args_end, M.args_end), 16));
    T::Type* bt = recv;
    Place base;
    int32_t r = E.params_off + E.param_offs[0];
    if (auto* pt = recv->underlying()->as<T::Pointer>(); pt && !recv->as<T::Named>()) {
      base = g.deref(r);
      bt = pt->elem;
    } else {
      base.off = r;
    }
    int32_t rv = g.alloc(std::max<int64_t>(8, M.recv_size), 8);
    g.method_recv(base, bt, path, m, rv);
    std::vector<int32_t> tmp;
    for (size_t i = 0; i < msig->params->vars.size(); i++) {
      T::Type* pt = msig->params->vars[i]->type;
      tmp.push_back(g.alloc(std::max<int64_t>(pt->size(), 1), 8));
      g.move(tmp.back(), E.params_off + E.param_offs[i + 1], pt->size());
    }
    for (size_t i = 0; i < tmp.size(); i++)
      g.move(M.params_off + M.param_offs[i], tmp[i], msig->params->vars[i]->type->size());
    g.move(M.recv_off, rv, m->ptr_recv ? 8 : msig->recv->type->size());
    g.emitp(Op::TailCall, 0, 0, 0, target);
    w->frame_size = std::max(w->frame_size, int32_t(align_up(g.max_top, 16)));
    w->finish();
    mexpr_map[key] = w;
    return w;
  }
  int32_t cb = int32_t(align_up(g.top, 16));
  g.top = cb + M.args_end;
  g.max_top = std::max(g.max_top, g.top);
  for (size_t i = 0; i < msig->params->vars.size(); i++)
    g.move(cb + M.params_off + M.param_offs[i], E.params_off + E.param_offs[i + 1], msig->params->vars[i]->type->size());
  int32_t r = E.params_off + E.param_offs[0];
  Place base;
  T::Type* bt = recv;
  if (auto* pt = recv->underlying()->as<T::Pointer>(); pt && !recv->as<T::Named>()) {
    base = g.deref(r);
    bt = pt->elem;
  } else {
    base.off = r;
  }
  if (iface) {
    base = g.field_place(base, bt, path, path.size() - 1, &bt);
    int32_t iv = g.read(base, bt);
    g.emit(Op::CallIface, cb, iv, path.back());
  } else {
    g.method_recv(base, bt, path, m, cb + M.recv_off);
    g.emitp(Op::Call, cb, 0, 0, func_of(m));
  }
  g.move(0, cb, M.results_size);
  g.emit(Op::Ret);
  w->frame_size = std::max(w->frame_size, int32_t(align_up(g.max_top, 16)));
  w->finish();
  mexpr_map[key] = w;
  return w;
}

// ---- Compiler ----

namespace {
// Entries and wrappers of the descriptors that all interpreters share live as long as those do.
Program* process_program() {
  static Program* p = new Program(nullptr);
  return p;
}

// The program that compiled the method's package (or the receiver type's); the process's for a
// shared descriptor.
Program* owner_of(const rt::RType* t, const rt::RMethod* m) {
  if (t->owner == 0) return process_program();
  const T::Package* pkg = m->obj ? m->obj->pkg : nullptr;
  if (!pkg) {
    const rt::RType* b = t->kind == rt::Kind::Pointer && t->elem ? t->elem : t;
    if (auto* n = b->type ? b->type->as<T::Named>() : nullptr; n && n->obj) pkg = n->obj->pkg;
  }
  std::lock_guard lk(g_owner_mu);
  auto it = pkg ? g_owner.find(pkg) : g_owner.end();
  return it != g_owner.end() ? it->second : process_program();
}

// A native method's entry belongs to no program: the itabs that hold it are cached for the
// process and outlive any one interpreter. Those of an interpreter's own descriptors go with them.
std::mutex g_native_mu;
std::map<std::pair<const rt::RType*, const rt::RMethod*>, vm::Func*> g_native_entries;

void forget_native_entries(const std::vector<const rt::RType*>& gone) {
  std::lock_guard lk(g_native_mu);
  std::erase_if(g_native_entries, [&](const auto& e) {
    if (std::find(gone.begin(), gone.end(), e.first.first) == gone.end()) return false;
    delete e.second;
    return true;
  });
}

void* native_method_entry(const rt::RType* t, const rt::RMethod* m) {
  if (t->owner) {
    static bool hooked = (rt::add_release_hook(&forget_native_entries), true);
    (void)hooked;
  }
  std::lock_guard lk(g_native_mu);
  vm::Func*& f = g_native_entries[{t, m}];
  if (f) return f;
  auto* sigt = m->type->type->underlying()->as<T::Signature>();
  SigLayout L = sig_layout(sigt, types::universe_any());
  f = new vm::Func();
  f->name = t->str + "." + m->name;
  apply_layout(f, L);
  f->recv_size = 8;
  f->kind = vm::FuncKind::NativeMethod;
  f->native_method = m->native;
  f->finish();
  return f;
}

void* method_hook(const rt::RType* t, const rt::RMethod* m) {
  if (m->native) return native_method_entry(t, m);
  Program* p = owner_of(t, m);
  return p ? p->method_entry(t, m) : nullptr;
}

void* method_expr_hook(const rt::RType* t, const rt::RMethod* m) {
  Program* p = owner_of(t, m);
  if (!p || !m->obj || !t->type) return nullptr;
  std::vector<int> path = m->path;
  path.push_back(0);  // the method's index: used only when it is an embedded interface's
  if (m->via_interface) {
    auto& all = path_end(t->type, path)->underlying()->as<T::Interface>()->all_methods();
    for (size_t i = 0; i < all.size(); i++)
      if (all[i] == m->obj) path.back() = int(i);
  }
  std::lock_guard lk(p->entry_mu);
  return vm::func_value(p->method_expr(t->type, m->obj, path));
}
}  // namespace

Compiler::Compiler() : prog_(std::make_unique<Program>(this)) {
  rt::set_method_hook(&method_hook);
  rt::set_method_expr_hook(&method_expr_hook);
}

Compiler::~Compiler() {
  std::lock_guard lk(g_owner_mu);
  std::erase_if(g_owner, [&](const auto& e) { return e.second == prog_.get(); });
}

vm::Func* Compiler::function(types::Func* f) { return prog_->func_of(f); }

std::string pos_str(Program& P, Node* n) {
  return P.file + ":" + std::to_string(n->pos.line) + ":" + std::to_string(n->pos.col);
}

}  // namespace zerl::compile
