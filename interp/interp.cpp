// Interpreter: parsing, checking, compiling and running, with an importer over package providers.
#include "interp/interp.h"

#include <map>

#include "interp/compile/compiler.h"
#include "interp/runtime/gc.h"
#include "interp/runtime/panic.h"
#include "interp/runtime/rtype.h"
#include "interp/syntax/parser.h"
#include "interp/types/checker.h"
#include "interp/vm/native.h"
#include "interp/vm/vm.h"
#include "stdlib/fmt/format.h"

namespace zerl {

// Runs Go source in stages: parse, type-check, compile, then execute on one vm::Thread. load()
// takes text through the first three stages and run() executes the unit it filled; eval() chains
// them, while check() stops after load(). The checkers get this object as their importer, so an
// import met during checking comes back to import(), which takes the package through the same
// stages and runs its initialisation before returning. Syntax trees and checkers are kept for the
// interpreter's life because compiled code and types point into them.
struct Interpreter::Impl : types::Importer {
  // The owner of the runtime's descriptors of this interpreter's types, freed after it.
  const uint32_t owner = rt::new_owner();
  vm::GoGroup* group = new vm::GoGroup();
  std::vector<std::shared_ptr<PackageProvider>> providers;
  compile::Compiler compiler;
  vm::Thread thread;
  struct Loaded {
    syntax::ParseResult parse;
    std::unique_ptr<types::Checker> checker;
    types::Package* pkg = nullptr;
  };
  std::map<std::string, std::unique_ptr<Loaded>, std::less<>> loaded;
  // Paths whose import has begun but not finished, innermost last. With a importing b and b
  // importing a, the list holds a, b when a is asked for again, which is how the cycle is noticed.
  std::vector<std::string> importing;
  std::unique_ptr<types::Checker> script;  // the top scope of script text
  types::Scope prelude{types::universe_scope()};  // dot imports of script text, seen by whole files
  std::vector<syntax::ParseResult> kept;   // ASTs referenced by compiled code and types
  std::vector<std::unique_ptr<types::Checker>> wholes;  // checkers of whole files: their types

  Impl() { thread.set_group(group); }
  ~Impl() { group->release(); }

  // Checks a file; the package then carries this interpreter as its types' owner.
  bool check(types::Checker& c, syntax::File* file) {
    bool ok = c.check(file);
    // The package is stamped even when the check fails, as long as the checker made one. The
    // interpreter's destructor passes the same number to rt::release_owner.
    if (c.package()) c.package()->rt_owner = owner;
    return ok;
  }

  types::Package* import(std::string_view path, std::string* err) override {
    // A package loads once; later imports get the same types and variables.
    auto it = loaded.find(path);
    if (it != loaded.end()) return it->second->pkg;
    for (auto& pr : providers) {
      std::string canonical;
      // Aliases are resolved before the cycle test and before any source is read, so both names
      // end in one entry of loaded. A provider that names the path itself as canonical is passed
      // over, which would otherwise recurse without end.
      if (pr->alias_of(path, &canonical) && canonical != path) return import(canonical, err);
    }
    for (auto& p : importing)
      if (p == path) {
        *err = "import cycle not allowed";
        return nullptr;
      }
    std::string text;
    PackageProvider* found = nullptr;
    // The first provider with the source wins, and that same provider must do the binding further
    // down.
    for (auto& pr : providers)
      if (pr->source(path, &text)) {
        found = pr.get();
        break;
      }
    if (!found) {
      *err = "package " + std::string(path) + " is not in std";
      return nullptr;
    }
    importing.emplace_back(path);
    auto l = std::make_unique<Loaded>();
    std::string fname = std::string(path) + ".go";
    l->parse = syntax::parse(fname, text, syntax::ParseMode::File);
    // Usable only after the path has been pushed on importing: it pops that entry, so a failed
    // import is not taken for a cycle when it is tried again.
    auto fail = [&](std::string msg) {
      importing.pop_back();
      *err = std::move(msg);
      return nullptr;
    };
    if (!l->parse.ok()) return fail(l->parse.errors.front().format(fname));
    l->checker = std::make_unique<types::Checker>(this, std::string(path));
    if (!check(*l->checker, l->parse.file)) return fail(l->checker->errors().front().format());
    if (path == "runtime") {
      // The panic value of failed type assertions is the runtime's own type, shared by every
      // interpreter; scripts name it as runtime.TypeAssertionError.
      if (types::Object* o = rt::runtime_package()->scope->lookup_local("TypeAssertionError"))
        l->checker->package()->scope->insert(o);
    }
    std::string berr;
    if (!found->bind(path, l->checker->package(), &berr)) return fail(berr);
    compile::Compiler::Unit unit;
    std::string cerr;
    if (!compiler.compile(*l->checker, l->parse.file, &unit, &cerr)) return fail(cerr);
    vm::Outcome o = thread.run(unit.init);
    if (o.kind == vm::Outcome::Panicked) return fail(o.panic_text);
    l->pkg = l->checker->package();
    types::Package* pkg = l->pkg;
    // Only a package that got through every stage is recorded, so a failed import starts afresh
    // next time. The package pointer was copied out above because l is empty after the move.
    loaded.emplace(std::string(path), std::move(l));
    importing.pop_back();
    return pkg;
  }

  // Parses, checks and compiles text into *unit.
  EvalResult load(std::string_view text, std::string_view filename, compile::Compiler::Unit* unit) {
    EvalResult r;
    std::string fname(filename);
    syntax::ParseResult pr = syntax::parse(fname, text, syntax::ParseMode::Script);
    if (!pr.ok()) {
      r.ok = false;
      for (auto& e : pr.errors) r.error += e.format(fname) + "\n";
      return r;
    }
    types::Checker* ck;
    std::unique_ptr<types::Checker> whole;
    if (pr.file->is_script()) {
      // One checker serves all script text, which is how a name declared in one call is seen by
      // the next. A whole file gets its own checker, so its declarations stay apart from the
      // script's.
      if (!script) script = std::make_unique<types::Checker>(this);
      ck = script.get();
    } else {
      whole = std::make_unique<types::Checker>(this);
      ck = whole.get();
    }
    ck->set_prelude(&prelude);
    // The script checker may still hold errors from an earlier call, which would otherwise be
    // reported again with this text.
    ck->clear_errors();
    if (!check(*ck, pr.file)) {
      r.ok = false;
      for (auto& e : ck->errors()) r.error += e.format() + "\n";
      return r;
    }
    std::string cerr;
    if (!compiler.compile(*ck, pr.file, unit, &cerr)) {
      r.ok = false;
      r.error = cerr + "\n";
      return r;
    }
    kept.push_back(std::move(pr));
    if (whole) wholes.push_back(std::move(whole));  // its types are referenced by compiled code
    return r;
  }

  EvalResult run(const compile::Compiler::Unit& unit) {
    EvalResult r;
    // Copies an abnormal end into r and returns false when nothing more may run. After an exit
    // r.ok stays true, so callers must look at exited as well.
    auto finish = [&](const vm::Outcome& o) {
      if (o.kind == vm::Outcome::Panicked) {
        r.ok = false;
        r.panicked = true;
        r.panic_text = o.panic_text;
        r.stack = o.stack;
        r.value = o.value;
        r.error = o.panic_text + "\n" + o.stack;
        return false;
      }
      if (o.kind == vm::Outcome::Exited) {
        r.exited = true;
        r.exit_code = o.exit_code;
        return false;
      }
      return true;
    };
    // Initialisation comes before main, and a panic or exit in it skips both main and the result.
    if (!finish(thread.run(unit.init))) return r;
    if (unit.main && !finish(thread.run(unit.main))) return r;
    if (unit.result) {
      // The slot is read only now because running the unit is what fills it.
      auto* v = static_cast<rt::GoEface*>(unit.result);
      r.has_value = true;
      r.value = *v;
      try {
        r.value_text = fmt::format_value(*v);
      } catch (...) {
        r.value_text = "<value>";
      }
    }
    return r;
  }
};

Interpreter::Interpreter() : Interpreter(Options{}) {}

Interpreter::Interpreter(Options opts) {
  rt::gc_init();
  vm::program_args() = opts.args;
  impl_ = std::make_unique<Impl>();
  // Being first in the list, the embedded library wins over the source of any provider added by
  // use() for the same path.
  impl_->providers.push_back(embedded_stdlib());
}

Interpreter::~Interpreter() {
  // The number is copied out because impl_ is gone when it is needed: the descriptors must outlive
  // the code and types that Impl holds.
  uint32_t owner = impl_->owner;
  impl_.reset();
  rt::release_owner(owner);
}

int64_t Interpreter::goroutines() const { return impl_->group->live.load(); }

void Interpreter::use(std::shared_ptr<PackageProvider> provider) { impl_->providers.push_back(std::move(provider)); }

EvalResult Interpreter::eval(std::string_view text, std::string_view filename) {
  compile::Compiler::Unit unit;
  // A failed load returns here with its errors, before any of the text's own code has run.
  EvalResult r = impl_->load(text, filename, &unit);
  if (!r.ok) return r;
  return impl_->run(unit);
}

EvalResult Interpreter::check(std::string_view text, std::string_view filename) {
  compile::Compiler::Unit unit;
  return impl_->load(text, filename, &unit);
}

}  // namespace zerl
