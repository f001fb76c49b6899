// For tests: a private MariaDB server (mariadbd) with its own data folder under a temporary
// folder, on a free loopback port and its own socket; started on first use, stopped at exit.
#pragma once

#include <string>

namespace zerl::gostd::sql::testing {

struct MariaDBServer {
  std::string skipReason;  // the server binary is not installed
  std::string error;       // it is installed but did not start
  std::string dir, socket;
  int port = 0;
  int pid = 0;

  static constexpr const char* kUser = "zerl";
  static constexpr const char* kPassword = "Zerl-Secret-917";
  static constexpr const char* kDatabase = "zerltest";

  // "zerl:<password>@tcp(127.0.0.1:<port>)/zerltest" followed by params ("?parseTime=true").
  std::string dsn(const std::string& params = "") const;
  std::string addr() const;  // "127.0.0.1:<port>"

  static MariaDBServer& shared();
  ~MariaDBServer();
};

// A loopback port where nothing listens.
int deadPort();

}  // namespace zerl::gostd::sql::testing
