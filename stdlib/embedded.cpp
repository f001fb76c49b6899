// The standard library's package provider: a host table per embedded Go package.
#include "stdlib/embedded.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "interp/host/table.h"
#include "interp/interp.h"
#include "stdlib/bind.h"
#include "stdlib/natives.h"

namespace zerl {

namespace stdlib {

namespace {
// Set only while build() runs the register functions. package() looks tables up through it, so a
// call at any other time ends in abort().
host::Registry* g_building = nullptr;

host::Registry build() {
  host::Registry reg;
  for (const auto* f = kEmbedded; f->path; f++) {
    std::string_view path(f->path);
    // The table is named after the last path element: "encoding/json" gives "json". Without a
    // slash rfind returns npos, npos + 1 wraps to 0, and the whole path is kept.
    auto t = std::make_shared<host::Table>(std::string(path.substr(path.rfind('/') + 1)));
    t->file(f->source);
    reg[f->path] = std::move(t);
  }
  // The loop above must have filled reg by now, because package() finds existing tables and does
  // not create them.
  g_building = &reg;
  register_fmt_natives();
  register_os_natives();
  register_errors_natives();
  register_runtime_natives();
  register_strings_natives();
  register_strconv_natives();
  register_math_natives();
  register_sort_natives();
  register_unicode_natives();
  register_reflect_natives();
  register_log_natives();
  register_sync_natives();
  register_finalizer_natives();
  register_symtab_natives();
  register_memprof_natives();
  register_syscall_natives();
  register_os_file_natives();
  register_regexp_natives();
  register_rand_natives();
  register_path_natives();
  register_digest_natives();
  register_aes_natives();
  register_json_natives();
  register_xml_natives();
  register_big_natives();
  register_user_natives();
  register_signal_natives();
  register_flate_natives();
  // reg is a local variable, so the pointer is cleared before it could dangle.
  g_building = nullptr;
  // Errors are only printed; the tables that reported them stay in the registry.
  for (auto& [path, t] : reg)
    for (auto& e : t->errors()) std::fprintf(stderr, "zerl: standard library: %s\n", e.c_str());
  return reg;
}
}  // namespace

host::Table& package(std::string_view path) {
  auto it = g_building ? g_building->find(path) : host::Registry::iterator{};
  if (!g_building || it == g_building->end()) {
    // A registration for a package that is not embedded: a mistake in the build itself.
    std::fprintf(stderr, "zerl: natives registered for unknown package %.*s\n", int(path.size()), path.data());
    std::abort();
  }
  return *it->second;
}

const host::Registry& tables() {
  // The static local makes build() run once, on first use, even if several threads arrive
  // together.
  static const host::Registry reg = build();
  return reg;
}

}  // namespace stdlib

std::shared_ptr<PackageProvider> embedded_stdlib() {
  static const auto p = host::provider(stdlib::tables());
  return p;
}

}  // namespace zerl
