// Data source names of the "sqlserver" and "mssql" drivers, in URL form
// ("sqlserver://user:pass@host:port/instance?database=x&connection+timeout=30") or as
// "key=value;..." pairs ("server=host\instance;user id=u;password=p;port=1433;database=x").
// Also the placeholder rewriting and parameter declarations that arguments travel with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "stdlib/database/sql/driver.h"

namespace zerl::gostd::sql::mssql {

struct Config {
  std::string host = "localhost";
  std::string instance;
  unsigned port = 1433;
  std::string user, password, database;
  std::string appName = "go-mssqldb";
  std::string encrypt;  // "", "disable", "false", "true"
  bool trustServerCertificate = false;
  int64_t connTimeout = 0, dialTimeout = 15;  // seconds; 0: none
  int packetSize = 4096;
  std::string workstation;
};

// Errors in the Go driver's words: "invalid tcp port 'x': ...", "invalid connection timeout
// 'x': ...", "invalid encrypt 'x': ...".
Result<Config> Parse(std::string_view dsn);

// Positional placeholders as @p1, @p2 ...: "?", "$n" and ":n" are rewritten (the "mssql"
// name) outside literals, quoted names and comments. count is the number of parameters the
// text uses, or -1 when the driver cannot tell ("sqlserver", which takes @p1 and @Name).
struct Rewritten {
  std::string query;
  int count = -1;
};
Rewritten rewritePlaceholders(std::string_view query, bool legacy);

// The parameter list of sp_executesql for the arguments: "@p1 bigint,@p2 nvarchar(2)".
std::string paramDecl(const driver::Args& args);

}  // namespace zerl::gostd::sql::mssql
