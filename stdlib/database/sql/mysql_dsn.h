// Data source names of the "mysql" driver:
// [user[:password]@][net[(addr)]]/dbname[?param1=value1&paramN=valueN]
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stdlib/database/sql/value.h"

namespace zerl::gostd::sql::mysql {

struct Config {
  std::string user, passwd;
  std::string net = "tcp";
  std::string addr;  // "host:port" for tcp, a socket path for unix
  std::string dbName;
  std::vector<std::pair<std::string, std::string>> params;  // system variables, "charset"
  std::string collation = "utf8mb4_general_ci";
  const time::Location* loc = nullptr;  // nullptr: UTC
  int64_t maxAllowedPacket = 64 << 20;
  std::string serverPubKey;
  std::string tls;  // "", "true", "false", "skip-verify", "preferred" or a config name
  int64_t timeout = 0, readTimeout = 0, writeTimeout = 0;  // nanoseconds; 0: none
  bool allowAllFiles = false, allowCleartextPasswords = false, allowNativePasswords = true,
       allowOldPasswords = false, checkConnLiveness = true, clientFoundRows = false,
       columnsWithAlias = false, interpolateParams = false, multiStatements = false,
       parseTime = false, rejectReadOnly = false;
};

// The Go driver's errors: "invalid DSN: missing the slash separating the database name",
// "invalid bool value: x", `time: invalid duration "x"`, ...
Result<Config> ParseDSN(std::string_view dsn);

// The address split for a connection: host and port for tcp.
std::pair<std::string, unsigned> splitHostPort(const std::string& addr);

}  // namespace zerl::gostd::sql::mysql
