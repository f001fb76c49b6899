// Registration of the embedded packages' native functions (one function per package).
#pragma once

namespace zerl::stdlib {

void register_fmt_natives();
void register_os_natives();
void register_errors_natives();
void register_runtime_natives();
void register_strings_natives();
void register_strconv_natives();
// Covers only names under "math"; those under "math/rand" come from register_rand_natives, so a
// program using both packages needs both calls.
void register_math_natives();
void register_sort_natives();
void register_unicode_natives();
void register_aes_natives();
void register_reflect_natives();
void register_log_natives();
void register_sync_natives();
// Calling register_sync_natives already runs this one, so startup code that calls that function
// needs no separate call here.
void register_time_natives();  // called by register_sync_natives
void register_symtab_natives();
void register_finalizer_natives();
void register_memprof_natives();
void register_syscall_natives();
void register_os_file_natives();
void register_regexp_natives();
// Binds functions that work on opaque cells, including the one for the process-wide generator.
void register_rand_natives();
void register_path_natives();
void register_digest_natives();
void register_json_natives();
void register_xml_natives();
void register_big_natives();
void register_user_natives();
void register_signal_natives();
void register_flate_natives();

}  // namespace zerl::stdlib
