// The interface between the layer (sql.h) and a database driver, and the registry of drivers
// by name.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stdlib/database/sql/value.h"

namespace zerl::gostd::sql {

// What a driver knows of a result column (sql.ColumnType).
struct ColumnType {
  std::string name;
  std::string databaseTypeName;  // upper case, "VARCHAR", "BIGINT", "" when unknown
  std::optional<int64_t> length;
  std::optional<bool> nullable;
  std::optional<std::pair<int64_t, int64_t>> decimalSize;  // precision, scale
};

// sql.Result: each figure with the driver's error when it cannot tell it.
struct ExecResult {
  Result<int64_t> lastInsertId;
  Result<int64_t> rowsAffected;
};

}  // namespace zerl::gostd::sql

namespace zerl::gostd::sql::driver {

using Args = std::vector<Value>;

// A result set. Next fills dest (sized to Columns()) or returns an Error of kind End.
class Rows {
 public:
  virtual ~Rows() = default;
  virtual const std::vector<std::string>& Columns() = 0;
  virtual std::vector<ColumnType> ColumnTypes();
  virtual Err Next(std::vector<Value>& dest) = 0;
  virtual Err Close() = 0;
};

class Stmt {
 public:
  virtual ~Stmt() = default;
  virtual int NumInput() = 0;  // -1 when the driver does not know
  virtual Result<ExecResult> Exec(const Args& args) = 0;
  virtual Result<std::unique_ptr<Rows>> Query(const Args& args) = 0;
};

// One connection, used by one caller at a time. Exec and Query take the statement text
// directly; either may answer Error::Skip to have the layer prepare it instead.
class Conn {
 public:
  virtual ~Conn() = default;
  virtual Result<std::shared_ptr<Stmt>> Prepare(std::string_view query) = 0;
  virtual Result<ExecResult> Exec(std::string_view query, const Args& args) = 0;
  virtual Result<std::unique_ptr<Rows>> Query(std::string_view query, const Args& args) = 0;
  virtual Err Begin() = 0;
  virtual Err Commit() = 0;
  virtual Err Rollback() = 0;
  virtual Err Ping() = 0;
  // Called before an idle connection is reused; Error::BadConn discards it.
  virtual Err ResetSession() { return std::nullopt; }
  virtual void Close() = 0;
};

// A parsed data source name that makes connections.
class Connector {
 public:
  virtual ~Connector() = default;
  virtual Result<std::unique_ptr<Conn>> Connect() = 0;
};

class Driver {
 public:
  virtual ~Driver() = default;
  // Checks the data source name as far as the driver does; connects to nothing.
  virtual Result<std::unique_ptr<Connector>> OpenConnector(std::string_view dsn) = 0;
};

// sql.Register: an error text when the name is taken ("sql: Register called twice for
// driver x"), where Go panics.
std::optional<std::string> Register(const std::string& name, std::shared_ptr<Driver> d);
std::shared_ptr<Driver> Lookup(std::string_view name);
std::vector<std::string> Drivers();  // sorted; "mssql", "mysql", "sqlite3", "sqlserver" built in

}  // namespace zerl::gostd::sql::driver
