// The standard-library package provider over the embedded Go sources.
#include "stdlib/embedded.h"

#include <mutex>

#include "interp/interp.h"
#include "stdlib/natives.h"

namespace zerl {

namespace {
class Embedded : public PackageProvider {
 public:
  bool source(std::string_view path, std::string* text) override {
    for (const auto* f = stdlib::kEmbedded; f->path; f++)
      if (path == f->path) {
        *text = f->source;
        return true;
      }
    return false;
  }
};
}  // namespace

std::shared_ptr<PackageProvider> embedded_stdlib() {
  static std::once_flag once;
  std::call_once(once, [] {
    stdlib::register_fmt_natives();
    stdlib::register_os_natives();
    stdlib::register_errors_natives();
    stdlib::register_runtime_natives();
    stdlib::register_strings_natives();
    stdlib::register_strconv_natives();
    stdlib::register_math_natives();
    stdlib::register_sort_natives();
    stdlib::register_unicode_natives();
    stdlib::register_reflect_natives();
    stdlib::register_log_natives();
    stdlib::register_sync_natives();
    stdlib::register_finalizer_natives();
    stdlib::register_symtab_natives();
    stdlib::register_syscall_natives();
    stdlib::register_os_file_natives();
    stdlib::register_regexp_natives();
    stdlib::register_rand_natives();
    stdlib::register_path_natives();
    stdlib::register_digest_natives();
    stdlib::register_aes_natives();
    stdlib::register_json_natives();
    stdlib::register_xml_natives();
  });
  static auto p = std::make_shared<Embedded>();
  return p;
}

}  // namespace zerl
