// The zk table's entries that take or give the script's own net/http values: the HTTP reply
// helpers (they read the *http.Request a handler got) and the POST helper with a cookie store
// (a *cookiejar.Jar). The table imports net/http and net/http/cookiejar, which
// gostd::http::RegisterNetTables puts into a registry.
#pragma once

#include "interp/host/table.h"

namespace zerl {

void register_zk_http_parts(host::Table& t);

}  // namespace zerl
