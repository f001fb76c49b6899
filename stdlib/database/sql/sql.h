// Go's database/sql as a C++ API: DB with its connection pool, Conn, Stmt, Tx, Rows, Row.
// Handles are shared_ptrs that the binding wraps; every method is safe to call after Close and
// reports Go's errors ("sql: database is closed", "sql: Rows are closed", ...).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "stdlib/database/sql/convert.h"
#include "stdlib/database/sql/driver.h"
#include "stdlib/database/sql/value.h"

namespace zerl::gostd::sql {

using Args = driver::Args;

// Go's sentinel errors, with their texts.
Error ErrNoRows();    // "sql: no rows in result set"
Error ErrTxDone();    // "sql: transaction has already been committed or rolled back"
Error ErrConnDone();  // "sql: connection is already closed"

class DB;
class Tx;
class Stmt;
class Conn;
class Rows;
struct PooledConn;
struct StmtState;
struct RowsState;
struct TxState;
struct ConnHold;

// sql.Rows: a result set that holds its connection until it is closed (or destroyed).
class Rows {
 public:
  explicit Rows(std::shared_ptr<RowsState> s) : s_(std::move(s)) {}
  ~Rows();
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;

  bool Next();
  std::optional<Error> Scan(const std::vector<Dest>& dest);
  Result<std::vector<std::string>> Columns();
  Result<std::vector<ColumnType>> ColumnTypes();
  std::optional<Error> Err();  // the error that ended Next, nil at the regular end
  std::optional<Error> Close();

 private:
  friend class Row;
  friend class Stmt;
  friend class Tx;
  std::shared_ptr<RowsState> s_;
};

// sql.Row: QueryRow's result; Scan reports the query's error or ErrNoRows.
class Row {
 public:
  Row(std::optional<Error> err, std::shared_ptr<Rows> rows)
      : err_(std::move(err)), rows_(std::move(rows)) {}
  std::optional<Error> Scan(const std::vector<Dest>& dest);
  std::optional<Error> Err() const { return err_; }

 private:
  std::optional<Error> err_;
  std::shared_ptr<Rows> rows_;
};

// A prepared statement, on a DB (prepared again on each connection it runs on), a Conn or a Tx.
class Stmt {
 public:
  explicit Stmt(std::shared_ptr<StmtState> s) : s_(std::move(s)) {}
  ~Stmt();
  Result<ExecResult> Exec(const Args& args = {});
  Result<std::shared_ptr<Rows>> Query(const Args& args = {});
  Row QueryRow(const Args& args = {});
  std::optional<Error> Close();

 private:
  friend class Tx;
  friend class Conn;
  std::shared_ptr<StmtState> s_;
};

class Tx {
 public:
  explicit Tx(std::shared_ptr<TxState> s) : s_(std::move(s)) {}
  ~Tx();  // an open transaction is rolled back
  Result<ExecResult> Exec(std::string_view query, const Args& args = {});
  Result<std::shared_ptr<Rows>> Query(std::string_view query, const Args& args = {});
  Row QueryRow(std::string_view query, const Args& args = {});
  Result<std::shared_ptr<Stmt>> Prepare(std::string_view query);
  std::optional<Error> Commit();
  std::optional<Error> Rollback();

 private:
  std::shared_ptr<TxState> s_;
};

// sql.Conn: one connection of the pool, reserved until Close.
class Conn {
 public:
  Conn(std::shared_ptr<DB> db, std::shared_ptr<PooledConn> pc);
  ~Conn();
  Result<ExecResult> Exec(std::string_view query, const Args& args = {});
  Result<std::shared_ptr<Rows>> Query(std::string_view query, const Args& args = {});
  Row QueryRow(std::string_view query, const Args& args = {});
  Result<std::shared_ptr<Stmt>> Prepare(std::string_view query);
  Result<std::shared_ptr<Tx>> Begin();
  std::optional<Error> Ping();
  std::optional<Error> Close();

 private:
  std::shared_ptr<DB> db_;
  std::shared_ptr<ConnHold> h_;
};

struct DBStats {
  int MaxOpenConnections = 0;
  int OpenConnections = 0;
  int InUse = 0;
  int Idle = 0;
};

// sql.DB: a pool of connections to one data source. Open connects to nothing.
class DB : public std::enable_shared_from_this<DB> {
 public:
  // Errors: `sql: unknown driver "x" (forgotten import?)`, or the driver's data source error.
  static Result<std::shared_ptr<DB>> Open(std::string_view driverName, std::string_view dsn);
  ~DB();

  std::optional<Error> Ping();
  std::optional<Error> Close();
  Result<ExecResult> Exec(std::string_view query, const Args& args = {});
  Result<std::shared_ptr<Rows>> Query(std::string_view query, const Args& args = {});
  Row QueryRow(std::string_view query, const Args& args = {});
  Result<std::shared_ptr<Stmt>> Prepare(std::string_view query);
  Result<std::shared_ptr<Tx>> Begin();
  Result<std::shared_ptr<sql::Conn>> Conn();

  void SetMaxOpenConns(int n);  // <= 0: no limit
  void SetMaxIdleConns(int n);  // default 2; <= 0: none kept
  void SetConnMaxLifetime(int64_t ns);  // <= 0: forever
  void SetConnMaxIdleTime(int64_t ns);
  DBStats Stats();
  const std::string& DriverName() const { return driverName_; }

  // The pool, for Conn, Stmt and Tx.
  enum Strategy { CachedOrNew, AlwaysNew };
  Result<std::shared_ptr<PooledConn>> acquire(Strategy s);
  void release(const std::shared_ptr<PooledConn>& pc, const std::optional<Error>& err);
  // Drops closed statements from the idle connections (busy ones drop them on release).
  void purgeStatements();

 private:
  struct Pool;
  DB(std::string driverName, std::unique_ptr<driver::Connector> c);
  std::string driverName_;
  std::unique_ptr<Pool> p_;
};

}  // namespace zerl::gostd::sql
