// The builtin package and the runner's interpreter builders.
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "stdlib/fmt/format.h"
#include "stdlib/net/http/http_table.h"
#include "zerl/exports.h"
#include "zerl/runner.h"
#include "zk/console.h"
#include "zk/console_out.h"
#include "zk/errtext.h"
#include "zk/files.h"
#include "zk/gocore.h"
#include "zk/logdebug.h"
#include "zk/process.h"
#include "zk/reflectval.h"
#include "zk/switches.h"

namespace zerl::runner {

namespace {

std::mutex g_registry_mu;  // the "builtin" entry, replaced by builders on any goroutine
std::unique_ptr<Interpreter> g_global;

// The interpreters of finished eval and runScript calls (see drop).
std::mutex g_kept_mu;
std::vector<std::unique_ptr<Interpreter>> g_kept;

constexpr std::string_view kImportBuiltin = "import(. \"builtin\")";

// os.Args of a script: the script's name first, as a compiled program sees its own path.
Interpreter::Options options() {
  Interpreter::Options o;
  o.args = argsG();
  return o;
}

// A Go string literal of any bytes.
std::string go_quote(std::string_view s) {
  static const char hex[] = "0123456789abcdef";
  std::string q = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      q += '\\';
      q += char(c);
    } else if (c >= 0x20 && c < 0x7f) {
      q += char(c);
    } else {
      q += "\\x";
      q += hex[c >> 4];
      q += hex[c & 15];
    }
  }
  return q + "\"";
}

// The builder steps after the interpreter's own standard library: the builtin table, the
// registry, the unqualified import. false with the import's error in *err.
bool prepare(Interpreter& in, bool global, std::string* err) {
  {
    std::lock_guard lk(g_registry_mu);
    symbolsG()["builtin"] = NewBuiltinTable(global);
    in.use(host::provider(symbolsG()));
  }
  EvalResult r = in.eval(kImportBuiltin, "init");
  if (r.ok) return true;
  *err = ErrorText(r);
  return false;
}

// An interpreter of one call is never reached again: it is freed once the goroutines its code
// started have ended (those still running keep it until a later call finds them done).
void drop(std::unique_ptr<Interpreter> in) {
  std::vector<std::unique_ptr<Interpreter>> done;
  {
    std::lock_guard lk(g_kept_mu);
    g_kept.push_back(std::move(in));
    for (auto& k : g_kept)
      if (k->goroutines() == 0) done.push_back(std::move(k));
    std::erase(g_kept, nullptr);
  }
}

// eval and runScript's interpreter path: the value's text, or an error text; *has_value false
// for a result without a value.
std::string eval_fresh(std::string_view source, bool* has_value) {
  *has_value = false;
  auto in = std::make_unique<Interpreter>(options());
  std::string err;
  if (!prepare(*in, false, &err)) return zk::GenerateErrorString("failed to run init routine(init): " + err);
  EvalResult r = in->eval(source);
  drop(std::move(in));
  if (!r.ok) return zk::GenerateErrorString("failed to run script: " + ErrorText(r));
  *has_value = r.has_value;
  return r.has_value ? r.value_text : "<nil>";
}

void exit_host(go::Variadic<go::Int> codes) {
  std::vector<int64_t> v;
  for (go::Int c : codes) v.push_back(c);
  zk::Exit(v);
}

std::string get_inputf(std::string_view format, zk::Values values) {
  return zk::GetInputf(format, [&](std::string_view f) { return zk::Sprintf(f, values); });
}

struct IoWriter : go::Iface {
  std::tuple<go::Int, go::Error> Write(go::Slice<uint8_t> p) const {
    return call<std::tuple<go::Int, go::Error>>("Write", p);
  }
};

// fmt.Fprintf and fmt.Println
std::tuple<go::Int, go::Error> fprintf_host(IoWriter w, std::string_view format, zk::Values values) {
  std::string s = zk::Sprintf(format, values);
  go::Slice<uint8_t> b = go::Slice<uint8_t>::make(int64_t(s.size()));
  if (!s.empty()) std::memcpy(b.data(), s.data(), s.size());
  return w.Write(b);
}

std::tuple<go::Int, go::Error> pln_host(zk::Values values) {
  std::string s = fmt::Sprintln(values.raw());
  if (!Write(1, s)) return {0, go::Error::make("write /dev/stdout: " + zk::ErrnoText(errno))};
  return {go::Int(s.size()), go::Error()};
}

go::Any run_script_host(std::string_view source, std::string_view mode, go::Variadic<std::string> args) {
  return runScript(source, mode, args);
}

}  // namespace

host::Registry& symbolsG() {
  // made empty, then filled by the binding table initialisers, before the runner reads it
  static host::Registry r = [] {
    host::Registry reg;
    gostd::http::RegisterNetTables(reg);
    register_zk_tables(reg);
    return reg;
  }();
  return r;
}

const std::vector<std::string>& argsG() {
  static const std::vector<std::string> a = [] {
    std::vector<std::string> all = zk::ProcessArgs();
    if (!all.empty()) all.erase(all.begin());
    return all;
  }();
  return a;
}

Interpreter* globalVMG() { return g_global.get(); }

void initQIVM() {
  if (g_global) return;
  g_global = std::make_unique<Interpreter>(options());
  std::string err;
  if (!prepare(*g_global, true, &err)) Write(1, "failed to run init routine(init): " + err + "\n");
}

std::shared_ptr<host::Table> NewBuiltinTable(bool with_args) {
  auto t = std::make_shared<host::Table>("builtin");
  t->func<&qiEval>("eval");
  t->func<&zk::Pl>("printfln");
  t->extern_type<IoWriter>("io.Writer", "io");
  t->func<&fprintf_host>("fprintf");
  t->func<&zk::Pl>("pl");
  t->func<&pln_host>("pln");
  t->func<&zk::Plv>("plv");
  t->func<&zk::Plvsr>("plvsr");
  t->func<&zk::PlErr>("plerr");
  t->func<&exit_host>("exit");
  t->func<&zk::SetValue>("setValue");
  t->func<&zk::GetValue>("getValue");
  t->func<&zk::BitXor>("bitXor");
  t->func<&zk::SetVar>("setVar");
  t->func<&zk::GetVar>("getVar");
  t->func<&zk::CheckError>("checkError");
  t->func<&zk::CheckErrorString>("checkErrorString");
  t->func<&zk::GetUserInput>("getInput");
  t->func<&get_inputf>("getInputf");
  t->func<&runFile>("run");
  t->func<&zk::TypeOfValue>("typeOf");
  t->func<&zk::TypeOfValueReflect>("typeOfReflect");
  t->func<&zk::RemoveItemsInArray>("remove");
  t->func<&run_script_host>("runScript");
  t->func<&zk::GetClipText>("getClipText");
  t->func<&zk::SetClipText>("setClipText");
  if (with_args) {
    // a value of the interpreter's own: assigning to argsG leaves the runner's list alone
    std::string lit = "var argsG = []string{";
    for (size_t i = 0; i < argsG().size(); i++) lit += (i ? ", " : "") + go_quote(argsG()[i]);
    t->source(lit + "}");
  }
  return t;
}

std::string qiEval(std::string_view source) {
  bool has_value;
  return eval_fresh(source, &has_value);
}

go::Any runScript(std::string_view source, std::string_view mode, go::Variadic<std::string> args) {
  if (mode.empty() || mode == "0" || mode == "qi") {
    bool has_value;
    std::string r = eval_fresh(source, &has_value);
    if (!has_value && !zk::IsErrorString(r)) return go::Any();
    return go::Any::of(r);
  }
  std::vector<std::string> argv{std::string(source)};
  for (std::string a : args) argv.push_back(std::move(a));
  return go::Any::of(systemCmd("zerl", argv));
}

go::Any runFile(go::Variadic<std::string> args) {
  if (args.empty()) return go::Any();
  std::string text = zk::LoadStringFromFile(args[0]);
  if (zk::IsErrorString(text)) return go::Error::make("Invalid file content: " + zk::GetErrorString(text)).value();
  return runScript(text, "", go::Variadic<std::string>());
}

std::string systemCmd(std::string_view command, const std::vector<std::string>& args) {
  std::string out = zk::SystemCmd(command, args);
  if (zk::IsErrorString(out)) return out;
  return std::string(zk::gocore::TrimSpace(out));
}

std::string runScriptX(std::string_view source) {
  initQIVM();
  EvalResult r = g_global->eval(source);
  if (r.ok) return "";
  std::string err = ErrorText(r);
  Write(1, "failed to run script(" + std::string(source) + "): " + err + "\n");
  if (r.panicked) Write(1, StackText(r) + "\n");
  return err;
}

namespace {
std::string chomp(std::string s) {
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}
}  // namespace

std::string ErrorText(const EvalResult& r) { return chomp(r.panicked ? r.panic_text : r.error); }

std::string StackText(const EvalResult& r) { return chomp(r.stack); }

bool Write(int fd, std::string_view s) {
  while (!s.empty()) {
    ssize_t n = ::write(fd, s.data(), s.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    s.remove_prefix(size_t(n));
  }
  return true;
}

}  // namespace zerl::runner
