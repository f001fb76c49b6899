// Compiling one checked file or script text: its functions, package variables and init code.
#include <gc/gc.h>

#include "interp/compile/internal.h"

namespace zerl::compile {

namespace {
Expr* unparen(Expr* e) {
  while (auto* p = e->as<ParenExpr>()) e = p->x;
  return e;
}
}  // namespace

// Generates all code into one init function: package variables first, then the declared init
// functions, then script statements. On false, out may already be partly filled, so callers must
// not use it.
bool Compiler::compile(types::Checker& ck, syntax::File* file, Unit* out, std::string* err) {
  Program& P = *prog_;
  P.file = file->filename;
  P.line_map.build(*file);
  P.errors.clear();
  T::Package* pkg = ck.package();
  std::string pkgpath = pkg ? pkg->path : "main";
  try {
    for (FuncDecl* fd : ck.funcs()) {
      auto* f = fd->name && fd->name->obj ? fd->name->obj->as<T::Func>() : nullptr;
      if (f) P.func_of(f);
    }
    P.compile_pending();
    vm::Func* init = P.new_func(pkgpath + ".init", P.file);
    P.package_init = init;
    FuncGen g(P, init, nullptr);
    g.begin_plain();
    // package variables, in dependency order (those not yet initialised by an earlier call)
    size_t& done = P.init_done[&ck];
    const auto& order = ck.init_order();
    // done refers to the count kept per checker, so a later call with the same checker resumes
    // where this one stopped: with 3 of 5 entries done, only entries 3 and 4 are generated.
    for (; done < order.size(); done++) {
      const auto& in = order[done];
      g.set_line(in.rhs);
      g.top = g.floor = 0;
      if (in.lhs.size() == 1) {
        T::Var* v = in.lhs[0];
        int32_t x = g.expr_to(in.rhs, v->type);
        // A blank variable still has its initialiser evaluated above; only the store is skipped.
        if (v->name != "_") {
          Place p;
          p.kind = Place::Global;
          p.addr = P.global(v);
          g.write(p, x, v->type);
        }
      } else {
        std::vector<Expr*> lhs;
        // build identifiers referring to the vars for tuple_assign
        for (T::Var* v : in.lhs) {
          auto* id = new Ident(in.rhs->pos, v->name);
          id->obj = v;
          id->type = v->type;
          lhs.push_back(id);
        }
        g.tuple_assign(lhs, in.rhs, false);
      }
    }
    for (FuncDecl* fd : ck.funcs()) {
      // Methods named init are ordinary methods, so a receiver rules them out. A package may
      // declare several init functions, each called in the order of ck.funcs().
      if (fd->recv || !fd->name || fd->name->name != "init") continue;
      auto* f = fd->name->obj ? fd->name->obj->as<T::Func>() : nullptr;
      if (!f) continue;
      g.top = g.floor = 0;
      g.emitp(Op::Call, 0, 0, 0, P.func_of(f));
    }
    // script text: its statements, with the last expression's value kept
    out->result = nullptr;
    if (file->is_script()) {
      const auto& stmts = ck.script_stmts();
      for (size_t i = 0; i < stmts.size(); i++) {
        Node* n = stmts[i];
        // Unlike the resets above, this keeps floor, so slots below it survive from one statement
        // to the next.
        g.top = g.floor = std::max(g.floor, 0);
        if (auto* gd = n->as<GenDecl>()) {
          g.set_line(gd);
          if (gd->tok == Tok::Var)
            for (auto* sp : gd->specs) g.var_spec(static_cast<ValueSpec*>(sp));
          continue;
        }
        auto* s = static_cast<Stmt*>(n);
        auto* es = s->as<ExprStmt>();
        // Only a final expression with a single value is kept. A call giving a tuple or no value
        // runs as a plain statement, and result stays null.
        if (i + 1 == stmts.size() && es && es->x->type && !es->x->type->as<T::Tuple>() &&
            es->x->mode != ExprMode::NoValue && es->x->mode != ExprMode::TypeExpr) {
          g.set_line(es);
          void* slot = P.roots.alloc(16, true);
          // Converting to the empty interface stores the dynamic type beside the value, so one
          // 16-byte slot fits a result of any type.
          int32_t v = g.expr_to(es->x, types::universe_any());
          g.emitp(Op::GStore, 0, v, 16, slot);
          out->result = slot;
          continue;
        }
        g.stmt(s);
      }
    }
    g.end_plain();
    // The init code generated since the first pass may need further functions compiled.
    P.compile_pending();
    out->init = init;
    out->main = nullptr;
    if (!file->is_script() && pkg && pkg->scope) {
      if (auto* m = pkg->scope->lookup_local("main"); m && pkgpath == "main")
        if (auto* f = m->as<T::Func>()) out->main = P.func_of(f);
    }
  } catch (CompileError& e) {
    if (err) *err = e.msg;
    // Jobs left queued would be picked up by the next call's compile_pending.
    P.jobs.clear();
    return false;
  }
  // Errors can also be collected without a throw; only the first is reported.
  if (!P.errors.empty()) {
    if (err) *err = P.errors.front();
    return false;
  }
  (void)unparen;
  return true;
}

}  // namespace zerl::compile
