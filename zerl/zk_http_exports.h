// The zk table's entries that take or give values of other script packages: the HTTP reply
// helpers (they read the *http.Request a handler got), the POST helper with a cookie store (a
// *cookiejar.Jar) and NewSSHClient (an *ssh.Client). The table imports those packages, which
// register_zk_net_tables puts into a registry.
#pragma once

#include "interp/host/table.h"

namespace zerl {

void register_zk_http_parts(host::Table& t);

// net/url, net/http, net/http/cookiejar, net/smtp and the SSH client's package
// "golang.org/x/crypto/ssh" (Client with NewSession, Upload, Download, Close; Session with
// CombinedOutput, Close).
void register_zk_net_tables(host::Registry& r);

}  // namespace zerl
