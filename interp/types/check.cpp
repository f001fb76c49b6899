// The checker's entry points: files and script text, package-level object collection, imports.
#include <pthread.h>

#include <algorithm>

#include "interp/syntax/clone.h"
#include "interp/syntax/printer.h"
#include "interp/types/checker_impl.h"
#include "interp/types/universe.h"

namespace zerl::types {

std::string TypeError::format() const {
  return filename + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.col) + ": " + msg;
}

Checker::Checker(Importer* importer) : impl_(std::make_unique<Impl>(this, importer)), importer_(importer) {}
Checker::Checker(Importer* importer, std::string pkg_path) : Checker(importer) {
  impl_->pkg_path = std::move(pkg_path);
}
Checker::~Checker() = default;
Context& Checker::context() { return impl_->ctx; }
// The prelude becomes the parent of the package scope when check_file creates the package, so it
// must be set before the first check.
void Checker::set_prelude(Scope* prelude) { impl_->prelude = prelude; }
const std::vector<syntax::Node*>& Checker::script_stmts() const { return impl_->script_stmts; }

// Errors pile up in errors_ over several calls. The result tells whether this call added any, not
// whether the list is empty.
bool Checker::check(syntax::File* file) {
  size_t before = errors_.size();
  // Script text with errors leaves the top scope as it found it: what the text declared refers
  // to a syntax tree that is not kept, and is never compiled.
  bool script = file->is_script();
  std::map<std::string, Object*, std::less<>> names;
  // Before the first text there is no package yet, so the snapshot stays empty. If that text
  // fails, restoring the empty snapshot clears the newly made scope, which is just the state it
  // began in.
  if (script && pkg_) names = pkg_->scope->names();
  size_t nfuncs = funcs_.size(), ninit = init_order_.size();
  impl_->check_file(file);
  // Errors arise in checking order, not in source order. Sorting only the new tail leaves earlier
  // calls' errors in place, and the stable sort keeps the reporting order at equal positions.
  std::stable_sort(errors_.begin() + before, errors_.end(),
                   [](const TypeError& a, const TypeError& b) { return a.pos < b.pos; });
  bool ok = errors_.size() == before;
  if (!ok && script && pkg_) {
    pkg_->scope->restore(std::move(names));
    // Cutting back to the old sizes is enough because checking a text appends to these lists. Code
    // that removed or reordered entries would break this.
    funcs_.resize(nfuncs);
    init_order_.resize(ninit);
  }
  return ok;
}

namespace {
// Null means that no limit is known, and stack_nearly_full then answers false.
thread_local const char* stack_limit = nullptr;
}  // namespace

// Reserves a margin above the low end of this thread's stack, on the basis that the stack grows
// downwards. The margin is a quarter of what is left, at most 512 KiB: with 8 MiB left it is 512
// KiB, with 1 MiB left it is 256 KiB.
void set_stack_limit() {
  // The stack bounds are queried once per thread and kept. If the query fails, low is null and no
  // limit gets set.
  thread_local const char* low = [] {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return static_cast<const char*>(nullptr);
    void* addr = nullptr;
    size_t size = 0;
    int rc = pthread_attr_getstack(&attr, &addr, &size);
    pthread_attr_destroy(&attr);
    return rc == 0 ? static_cast<const char*>(addr) : nullptr;
  }();
  char here;
  if (low && low < &here) {
    size_t avail = static_cast<size_t>(&here - low);
    stack_limit = low + std::min<size_t>(512 * 1024, avail / 4);
  }
}

// The address of a local stands in for the stack pointer. It is compared with the limit of the
// calling thread, so set_stack_limit must have run on that same thread.
bool stack_nearly_full() {
  char probe;
  return stack_limit && &probe < stack_limit;
}

// Strips any number of nested parentheses. Null is accepted and returned as null.
Expr* unparen(Expr* e) {
  while (e && e->kind == NodeKind::ParenExpr) e = static_cast<ParenExpr*>(e)->x;
  return e;
}

void Impl::error(Pos pos, std::string msg) {
  // While error_pos is valid it overrides the given position, so errors found deep inside are all
  // placed there.
  if (error_pos.valid()) pos = error_pos;
  std::string key = std::to_string(pos.line) + ":" + std::to_string(pos.col) + ":" + msg;
  // The same message at the same position is reported once per check_file call, since the set is
  // cleared there. This lets an expression be checked repeatedly without repeated errors.
  if (!reported.insert(key).second) return;
  self->errors_.push_back(TypeError{pos, file ? file->filename : "", std::move(msg)});
}

std::string Impl::estr(Expr* e) { return e ? syntax::expr_string(e) : "?"; }

// Runs the stages in a fixed order: collect names, declare objects, check script statements, run
// queued work, then settle types and initialization order. The return value carries no verdict;
// check() derives that from the error list.
bool Impl::check_file(File* f) {
  set_stack_limit();
  too_deep = false;
  file = f;
  reported.clear();
  script = f->is_script();
  // Happens once per checker. Later files and script texts join the same package and its top
  // scope, so the first file decides the name.
  if (!pkg) {
    pkg = ctx.make_package();
    pkg->path = pkg_path;
    pkg->name = f->package_name ? f->package_name->name : "main";
    if (pkg->name == "_") error(f->package_name->pos, "invalid package name _");
    pkg->scope = top = ctx.make_scope(prelude ? prelude : universe_scope());
    pkg->owner = this;
    self->pkg_ = pkg;
  }
  // Script text declares straight into the top scope, so its imports and names outlive it. An
  // ordinary file gets a scope of its own, which keeps its imports from other files.
  if (script) file_scope = top;
  else file_scope = ctx.make_scope(top);
  size_t funcs_before = self->funcs_.size();
  (void)funcs_before;
  script_stmts.clear();
  imports_seen.clear();
  pkg_vars.clear();
  scope = file_scope;
  std::vector<Object*> objs;
  size_t decls_before = decl_store.size();
  collect_objects(f);
  for (size_t i = decls_before; i < decl_store.size(); i++) (void)0;
  // Declare package-level objects in source order.
  std::vector<std::pair<int, Object*>> order;
  // decls also holds objects from earlier files and texts. The White test picks those still
  // undeclared, and sorting by order makes the result independent of the map's iteration order.
  for (auto& [o, d] : decls)
    if (color[o] == Color::White) order.push_back({d->order, o});
  std::sort(order.begin(), order.end());
  // An object in this list may already have been declared by now, because checking an earlier one
  // can resolve it on demand, as selector() does for methods.
  for (auto& [_, o] : order) obj_decl(o);
  // Statements come after all package-level objects, so they can call a function that the text
  // defines further down.
  if (script) script_top(f);
  process_later();
  // Variable identifiers were queued by declare() before their types were known. By now the
  // declarations and the queued work have run, so the types can be copied over.
  for (Ident* id : defining_idents)
    if (id->obj && id->obj->type) {
      id->type = id->obj->type;
      id->mode = is_invalid(id->type) ? ExprMode::Invalid : ExprMode::Variable;
    }
  defining_idents.clear();
  init_order();
  finish_untyped();
  // Has to come last, because any of the checks above may mark an import as used.
  if (!script && pkg_path == "main") unused_imports();
  return true;
}

void Impl::declare(Scope* s, Ident* id, Object* obj) {
  // The link is set before the blank-name return below, so "_" still gets an object although it
  // never enters a scope.
  if (id) id->obj = obj;
  if (id && obj->kind == ObjKind::Var) {
    // the type is known once declared: filled when the declaration is checked
    defining_idents.push_back(id);
  }
  if (obj->name == "_") return;
  if (script && s == top) {
    // A later script text may redefine a top-level name, so the new object takes the place of the
    // old one instead of clashing with it.
    s->replace(obj);
    return;
  }
  if (Object* prev = s->insert(obj)) {
    std::string msg = obj->name + " redeclared in this block";
    if (prev->pos.valid()) msg += "\n\t" + where(prev->pos) + ": other declaration of " + obj->name;
    error(obj->pos, msg);
  }
}

// Registers the object in decls and color before looking at its name, so even one with a rejected
// name gets its type and initializer checked.
void Impl::declare_pkg_obj(Ident* id, Object* obj, DeclInfo* d) {
  obj->pos = id->pos;
  obj->pkg = pkg;
  d->order = order_counter++;
  decls[obj] = d;
  color[obj] = Color::White;
  if (obj->name == "init" && obj->kind != ObjKind::Func) {
    error(id->pos, "cannot declare init - must be func");
    id->obj = obj;
    // Returns before declare(), so a wrongly declared init never becomes visible in a scope.
    return;
  }
  if (obj->name == "main" && pkg->name == "main" && obj->kind != ObjKind::Func && !script) {
    error(id->pos, "cannot declare main - must be func");
  }
  if (script) {
    // script text may declare a name again; a name already declared in this same text is an error
    Object* prev = top->lookup_local(obj->name);
    // White tells the two cases apart: an object from this text is still undeclared, while one
    // from an earlier text has already been through obj_decl. Two functions f in one text are an
    // error; in two texts the second replaces the first.
    if (prev && decls.count(prev) && color[prev] == Color::White && obj->name != "_") {
      error(obj->pos, obj->name + " redeclared in this block");
    }
  } else if (Object* prev = file_scope->lookup_local(obj->name); prev && dot_imports.count(prev)) {
    error(obj->pos, obj->name + " redeclared in this block");
  } else if (prev && prev->kind == ObjKind::PkgName) {
    error(obj->pos, obj->name + " already declared through import of package " + prev->name);
  }
  declare(top, id, obj);
}

void Impl::import_spec(ImportSpec* s) {
  std::string path, err;
  if (!s->path || !unquote_literal(s->path->value, &path, &err)) {
    error(s->pos, "invalid import path");
    return;
  }
  if (path.empty()) {
    error(s->path->pos, "invalid import path (empty string)");
    return;
  }
  {
    // a canonical path has no empty, "." or ".." elements and no trailing slash
    std::string clean;
    size_t i = 0;
    std::vector<std::string> parts;
    // The bound is inclusive so that the empty piece after a trailing slash is visited as well.
    // "a//b/../c/" gives a, b, then drops b, then adds c, and so cleans to "a/c".
    while (i <= path.size()) {
      size_t j = path.find('/', i);
      if (j == std::string::npos) j = path.size();
      std::string part = path.substr(i, j - i);
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      i = j + 1;
    }
    for (auto& p : parts) clean += (clean.empty() ? "" : "/") + p;
    // Paths that start with "./" or "../" are exempt: "./x" cleans to "x" but is passed on as
    // written.
    if (clean != path && !(path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0)) {
      error(s->path->pos, "non-canonical import path " + quote_string(path) + " (should be " + quote_string(clean) + ")");
      return;
    }
  }
  Package* imp = nullptr;
  if (path == "unsafe") {
    imp = unsafe_package();
  } else {
    std::string why;
    // Without an importer imp stays null, and the error falls back to "package not found".
    imp = importer ? importer->import(path, &why) : nullptr;
    if (!imp) {
      error(s->path->pos, "could not import " + path + " (" + (why.empty() ? "package not found" : why) + ")");
      return;
    }
  }
  std::string name = imp->name;
  if (s->name) {
    name = s->name->name;
    if (name == "init") {
      error(s->name->pos, "cannot import package as init - init must be a func");
      return;
    }
  }
  if (name == ".") {
    auto* pn = ctx.make_obj<PkgName>(".");
    pn->imported = imp;
    pn->pos = s->pos;
    pn->pkg = pkg;
    for (auto& [n, o] : imp->scope->names())
      if (o->exported() || imp->is_host) {  // every name of a host table is reachable
        // Remembers which import an object came from. declare_pkg_obj relies on this to detect a
        // package-level name that clashes with a dot import.
        dot_imports[o] = pn;
        // In a script the names go into the prelude if there is one. That scope encloses the top
        // scope, so the script's own declarations can hide them.
        if (script) (prelude ? prelude : file_scope)->replace(o);
        else if (file_scope->insert(o)) error(s->pos, n + " redeclared during import " + quote_string(path));
      }
    imports_seen.push_back(pn);
    return;
  }
  auto* pn = ctx.make_obj<PkgName>(name);
  pn->imported = imp;
  pn->pos = s->name ? s->name->pos : s->path->pos;
  pn->pkg = pkg;
  pn->type = invalid_type();
  if (s->name) s->name->obj = pn;
  if (name == "_") {
    // A blank import introduces no name that could be used. It is marked used and left out of both
    // the scope and imports_seen.
    pn->used = true;
    return;
  }
  if (script) {
    file_scope->replace(pn);
  } else if (Object* prev = file_scope->insert(pn)) {
    error(pn->pos, name + " redeclared in this block");
    (void)prev;
  } else if (Object* prev2 = top->lookup_local(name); prev2 && decls.count(prev2)) {
    error(prev2->pos, name + " already declared through import of package " + name);
  }
  imports_seen.push_back(pn);
}

// Creates an object and a DeclInfo for each package-level name without resolving types, so
// declarations can refer to each other in any order. Methods are set aside until the types are
// known.
void Impl::collect_objects(File* f) {
  std::vector<FuncDecl*> methods;
  for (Node* n : f->decls) {
    if (auto* g = n->as<GenDecl>()) {
      switch (g->tok) {
        case Tok::Import:
          for (Spec* s : g->specs)
            if (auto* is = s->as<ImportSpec>()) import_spec(is);
          break;
        case Tok::Const:
          for (Spec* s : g->specs) {
            auto* vs = s->as<ValueSpec>();
            if (!vs) continue;
            // A constant spec with neither type nor values repeats an earlier one's expressions
            // but keeps its own iota. With A = iota followed by a bare B, both share the
            // expression, yet A is 0 and B is 1.
            ValueSpec* src = vs->values.empty() && !vs->vtype && vs->implicit_from ? vs->implicit_from : vs;
            for (size_t i = 0; i < vs->names.size(); i++) {
              auto* c = ctx.make_obj<Const>(vs->names[i]->name);
              auto* d = decl_store.emplace_back(std::make_unique<DeclInfo>()).get();
              d->file_scope = file_scope;
              d->spec = vs;
              d->vtype = src->vtype;
              // A name without an expression is still declared, with a null init. The missing
              // expression is reported after the loop.
              d->init = i < src->values.size() ? src->values[i] : nullptr;
              d->iota = vs->iota;
              declare_pkg_obj(vs->names[i], c, d);
            }
            if (src->values.size() > vs->names.size() && vs == src)
              error(src->values[vs->names.size()]->pos, "extra init expr");
            else if (src->values.size() < vs->names.size() && !vs->names.empty()) {
              if (src->values.empty() && vs == src) error(vs->names[0]->pos, "missing init expr for const declaration");
              else error(vs->names[src->values.size()]->pos, src->values.empty() ? "missing init expr for const declaration" : "missing init expr for const declaration");
            }
          }
          break;
        case Tok::Var:
          // Script variables are treated as statements, so they take effect in order with the code
          // around them and are not visible before their declaration.
          if (script) {
            script_stmts.push_back(g);
            break;
          }
          for (Spec* s : g->specs) {
            auto* vs = s->as<ValueSpec>();
            if (!vs) continue;
            std::vector<Var*> lhs;
            for (auto* id : vs->names) {
              auto* v = ctx.make_obj<Var>(id->name);
              v->is_global = true;
              lhs.push_back(v);
            }
            DeclInfo* shared = nullptr;
            // For var a, b = f() both names share one DeclInfo that lists them together, so the
            // call is handled as one initializer. For var a, b = 1, 2 each name gets its own
            // below.
            if (vs->values.size() == 1 && vs->names.size() > 1) {
              shared = decl_store.emplace_back(std::make_unique<DeclInfo>()).get();
              shared->file_scope = file_scope;
              shared->spec = vs;
              shared->lhs = lhs;
              shared->vtype = vs->vtype;
              shared->init = vs->values[0];
            }
            for (size_t i = 0; i < lhs.size(); i++) {
              DeclInfo* d = shared;
              if (!d) {
                d = decl_store.emplace_back(std::make_unique<DeclInfo>()).get();
                d->file_scope = file_scope;
                d->spec = vs;
                d->vtype = vs->vtype;
                d->init = i < vs->values.size() ? vs->values[i] : nullptr;
                d->lhs = {lhs[i]};
              }
              declare_pkg_obj(vs->names[i], lhs[i], d);
              if (shared) d->order = shared->order;
            }
            // Reported after the names are declared, so later uses of them do not also fail as
            // undefined.
            if (!shared && !vs->values.empty() && vs->values.size() != lhs.size())
              assign_error(lhs.size(), vs->values.size(), vs->names[0]->pos, vs->values.size() == 1 ? vs->values[0] : nullptr);
          }
          break;
        case Tok::Type:
          for (Spec* s : g->specs) {
            auto* ts = s->as<TypeSpec>();
            if (!ts) continue;
            auto* tn = ctx.make_obj<TypeName>(ts->name->name);
            auto* d = decl_store.emplace_back(std::make_unique<DeclInfo>()).get();
            d->file_scope = file_scope;
            d->tspec = ts;
            declare_pkg_obj(ts->name, tn, d);
          }
          break;
        default:
          break;
      }
    } else if (auto* fd = n->as<FuncDecl>()) {
      // a generic function or a method of a generic type is compiled as its instances
      if (!(fd->ftype && fd->ftype->type_params && !fd->ftype->type_params->list.empty()) && !(fd->recv && generic_method(fd)))
        self->funcs_.push_back(fd);
      auto* fn = ctx.make_obj<Func>(fd->name->name);
      fn->decl = fd;
      auto* d = decl_store.emplace_back(std::make_unique<DeclInfo>()).get();
      d->file_scope = file_scope;
      d->fdecl = fd;
      // A method gets a decls entry, so check_file declares it in turn, but its name enters no
      // scope. It is found through its receiver type instead.
      if (fd->recv) {
        fn->pos = fd->name->pos;
        fn->pkg = pkg;
        fd->name->obj = fn;
        d->order = order_counter++;
        decls[fn] = d;
        color[fn] = Color::White;
        methods.push_back(fd);
        continue;
      }
      // init is put in no scope, so it can occur several times and cannot be called by name. main
      // is declared below and so may occur only once. In a script main is an ordinary function.
      if (fd->name->name == "init" || (fd->name->name == "main" && pkg->name == "main" && !script)) {
        fn->pos = fd->name->pos;
        fn->pkg = pkg;
        fd->name->obj = fn;
        d->order = order_counter++;
        decls[fn] = d;
        color[fn] = Color::White;
        if (fd->ftype && (fd->ftype->params->num_fields() || (fd->ftype->results && fd->ftype->results->num_fields())))
          error(fd->name->pos, "func " + fd->name->name + " must have no arguments and no return values");
        if (fd->ftype && fd->ftype->type_params)
          error(fd->name->pos, "func " + fd->name->name + " must have no type parameters");
        if (!fd->body) error(fd->name->pos, "missing function body");
        if (fd->name->name == "main") declare(top, fd->name, fn);
        continue;
      }
      declare_pkg_obj(fd->name, fn, d);
    } else if (auto* st = dynamic_cast<Stmt*>(n)) {
      script_stmts.push_back(st);
    }
  }
  // Associate methods with their receiver base types.
  for (FuncDecl* fd : methods) {
    Expr* rt = fd->recv->list.empty() ? nullptr : fd->recv->list[0]->ftype;
    rt = unparen(rt);
    if (auto* se = rt ? rt->as<StarExpr>() : nullptr) rt = unparen(se->x);
    if (auto* ie = rt ? rt->as<IndexExpr>() : nullptr) rt = unparen(ie->x);
    auto* id = rt ? rt->as<Ident>() : nullptr;
    if (!id) continue;  // reported when the signature is checked
    Object* o = top->lookup_local(id->name);
    // The decls test limits this to types declared in this package's source.
    if (auto* tn = o ? o->as<TypeName>() : nullptr; tn && decls.count(tn)) methods_of[tn].push_back(fd);
  }
}

void Impl::unused_imports() {
  // generic code is checked per instance: an import that only a generic's body uses is used
  // whether or not the generic is instantiated
  auto mark = [&](Ident* id) {
    if (auto* pn = file_scope->lookup(id->name) ? file_scope->lookup(id->name)->as<PkgName>() : nullptr) pn->used = true;
  };
  for (auto& [obj, g] : generics) {
    if (auto* f = obj->as<Func>(); f && f->decl) syntax::for_each_ident(f->decl, mark);
    if (g.tspec) {
      syntax::for_each_ident(g.tspec, mark);
      for (FuncDecl* fd : methods_of[static_cast<TypeName*>(obj)]) syntax::for_each_ident(fd, mark);
    }
  }
  // imports_seen covers the current file only, since check_file clears it at the start.
  for (PkgName* pn : imports_seen) {
    if (pn->used) continue;
    std::string path = pn->imported->path;
    if (pn->name == "." ) {
      error(pn->pos, "imported and not used: " + quote_string(path));
    } else if (pn->name != pn->imported->name) {
      error(pn->pos, "imported and not used: " + quote_string(path) + " as " + pn->name);
    } else {
      error(pn->pos, "imported and not used: " + quote_string(path));
    }
  }
}

void Impl::process_later() {
  // A queued function may queue more work, which can reallocate the vector. Hence the index, the
  // size read afresh on each round, and the move out of the slot before the call.
  for (size_t i = 0; i < later.size(); i++) {
    auto f = std::move(later[i]);
    f();
  }
  later.clear();
}

void Impl::finish_untyped() {
  for (size_t i = 0; i < untyped.size(); i++) {
    Expr* e = untyped[i];
    // Expressions that got a typed context in the meantime are no longer untyped and are skipped.
    // The rest take their default type, except nil, which is left as it is.
    if (e->type && is_untyped(e->type) && !is_nil_type(e->type)) update_expr_type(e, default_type(e->type), true);
  }
  untyped.clear();
}

// Checks the script's statements as the body of one function, with its own environment. fenv must
// be put back before returning because env lives on this stack frame.
void Impl::script_top(File* f) {
  (void)f;
  FuncEnv env;
  FuncEnv* saved_env = fenv;
  fenv = &env;
  scope = file_scope;
  // With no current declaration, selector() records no dependencies for methods used in these
  // statements.
  decl = nullptr;
  for (Node* n : script_stmts) {
    if (auto* g = n->as<GenDecl>()) {
      decl_stmt(g);
    } else if (auto* s = dynamic_cast<Stmt*>(n)) {
      stmt(s, kInScriptTop);
    }
  }
  std::vector<Stmt*> stmts;
  for (Node* n : script_stmts)
    if (auto* s = dynamic_cast<Stmt*>(n)) stmts.push_back(s);
  // Labels and unused variables are judged over the whole text, so both wait until each statement
  // has been checked.
  labels(stmts);
  usage(&env);
  fenv = saved_env;
}

}  // namespace zerl::types
