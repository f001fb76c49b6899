// The sqlzk table (the ten SQL helpers), the five SQL functions of the zk table, and the handle
// they share: a *sql.DB of the "database/sql" table, which keeps the C++ pool behind an id.
#include <map>
#include <mutex>

#include "interp/runtime/gc.h"
#include "stdlib/fmt/format.h"
#include "zerl/exports.h"
#include "zerl/settings.h"
#include "zerl/zk_conv.h"
#include "sqlzk/sqlzk.h"
#include "stdlib/net/http/http_table.h"

namespace zerl {

namespace {

namespace gsql = gostd::sql;

// sql.DB as scripts hold it: an id into the handles below (the pool lives in C++ memory).
struct SqlDB {
  go::Int h;
};

struct Handles {
  std::mutex mu;
  std::map<go::Int, sqlzk::DBHandle> open;
  go::Int next = 1;
};
Handles& handles() {
  static Handles* h = new Handles;  // outlives every goroutine at exit
  return *h;
}

SqlDB* wrap(sqlzk::DBHandle db) {
  if (!db) return nullptr;
  auto* d = static_cast<SqlDB*>(rt::gc_alloc(sizeof(SqlDB), false));
  Handles& h = handles();
  std::lock_guard lk(h.mu);
  d->h = h.next++;
  h.open[d->h] = std::move(db);
  return d;
}

sqlzk::DBHandle unwrap(const SqlDB* d) {
  if (!d) return nullptr;
  Handles& h = handles();
  std::lock_guard lk(h.mu);
  auto it = h.open.find(d->h);
  return it == h.open.end() ? nullptr : it->second;
}

go::Error error_of(const gsql::Err& e) { return e ? go::Error::make(e->text) : go::Error(); }

const gsql::Error kClosed{gsql::Error::Other, "sql: database is closed"};

go::Error DBClose(SqlDB* d) {
  if (!d) go::detail::raise_nil();
  sqlzk::DBHandle db;
  {
    Handles& h = handles();
    std::lock_guard lk(h.mu);
    auto it = h.open.find(d->h);
    if (it == h.open.end()) return go::Error();
    db = std::move(it->second);
    h.open.erase(it);
  }
  return error_of(db->Close());
}

go::Error DBPing(SqlDB* d) {
  if (!d) go::detail::raise_nil();
  auto db = unwrap(d);
  if (!db) return error_of(kClosed);
  return error_of(db->Ping());
}

// A script's argument as a driver value: integers, floats, booleans, texts and bytes as Go's
// default converter takes them; any other value by its %v text.
gsql::Value value_of(go::Any a) {
  if (a.is_nil()) return std::monostate{};
  if (auto v = a.get<go::Int>()) return int64_t(*v);
  if (auto v = a.get<long>()) return int64_t(*v);
  if (auto v = a.get<int>()) return int64_t(*v);
  if (auto v = a.get<short>()) return int64_t(*v);
  if (auto v = a.get<signed char>()) return int64_t(*v);
  if (auto v = a.get<go::Uint>()) return int64_t(*v);
  if (auto v = a.get<unsigned long>()) return int64_t(*v);
  if (auto v = a.get<unsigned int>()) return int64_t(*v);
  if (auto v = a.get<unsigned short>()) return int64_t(*v);
  if (auto v = a.get<unsigned char>()) return int64_t(*v);
  if (auto v = a.get<double>()) return *v;
  if (auto v = a.get<float>()) return double(*v);
  if (auto v = a.get<bool>()) return *v;
  if (auto v = a.get<std::string>()) return *v;
  if (auto v = a.get<std::vector<uint8_t>>()) return gsql::Bytes{std::string(v->begin(), v->end()), false};
  return fmt::format_value(a.raw());
}

sqlzk::Args args_of(const go::Variadic<go::Any>& v) {
  sqlzk::Args out;
  for (go::Any a : v) out.push_back(value_of(a));
  return out;
}

// A driver value as Go's drivers hand it to an interface{} slot.
go::Any any_of(const gsql::Value& v) {
  switch (v.index()) {
    case gsql::VInt64: return go::Any::of(long(std::get<int64_t>(v)));
    case gsql::VFloat64: return go::Any::of(std::get<double>(v));
    case gsql::VBool: return go::Any::of(std::get<bool>(v));
    case gsql::VBytes: {
      auto& b = std::get<gsql::Bytes>(v);
      if (b.nil) return {};
      return go::Any::of(std::vector<uint8_t>(b.data.begin(), b.data.end()));
    }
    case gsql::VString: return go::Any::of(std::get<std::string>(v));
    default: return {};
  }
}

using OptTable = std::optional<sqlzk::TextTable>;

template <class T>
std::tuple<std::optional<T>, go::Error> table_result(gsql::Result<T> r) {
  if (r.err) return {std::nullopt, error_of(r.err)};
  return {std::move(r.value), go::Error()};
}

// ---- zk ----

SqlDB* GetDBConnection(std::string_view driver, std::string_view dsn) { return wrap(sqlzk::GetDBConnection(driver, dsn)); }
std::tuple<go::Int, go::Error> GetDBRowCount(SqlDB* db, std::string_view q) {
  auto r = sqlzk::GetDBRowCount(unwrap(db), q);
  return {r.value, error_of(r.err)};
}
go::Int GetDBRowCountCompact(SqlDB* db, std::string_view q) { return sqlzk::GetDBRowCountCompact(unwrap(db), q); }
std::tuple<std::string, go::Error> GetDBResultString(SqlDB* db, std::string_view q) {
  auto r = sqlzk::GetDBResultString(unwrap(db), q);
  return {r.value, error_of(r.err)};
}
std::tuple<OptTable, go::Error> GetDBResultArray(SqlDB* db, std::string_view q) {
  return table_result(sqlzk::GetDBResultArray(unwrap(db), q));
}

// ---- sqlzk ----

std::tuple<SqlDB*, go::Error> ConnectDB(std::string_view driver, std::string_view dsn) {
  auto r = sqlzk::ConnectDB(driver, dsn);
  return {r.err ? nullptr : wrap(r.value), error_of(r.err)};
}
std::tuple<SqlDB*, go::Error> ConnectDBNoPing(std::string_view driver, std::string_view dsn) {
  auto r = sqlzk::ConnectDBNoPing(driver, dsn);
  return {r.err ? nullptr : wrap(r.value), error_of(r.err)};
}
std::tuple<long, long, go::Error> ExecV(SqlDB* db, std::string_view q, go::Variadic<go::Any> args) {
  auto [id, n, err] = sqlzk::ExecV(unwrap(db), q, args_of(args));
  return {id, n, error_of(err)};
}
std::tuple<OptTable, go::Error> QueryDBS(SqlDB* db, std::string_view q, go::Variadic<go::Any> args) {
  return table_result(sqlzk::QueryDBS(unwrap(db), q, args_of(args)));
}
std::tuple<OptTable, go::Error> QueryDBNS(SqlDB* db, std::string_view q, go::Variadic<go::Any> args) {
  return table_result(sqlzk::QueryDBNS(unwrap(db), q, args_of(args)));
}
std::tuple<OptTable, go::Error> QueryDBNSS(SqlDB* db, std::string_view q, go::Variadic<go::Any> args) {
  return table_result(sqlzk::QueryDBNSS(unwrap(db), q, args_of(args)));
}
// The table of values, and for each time value its row, column and Unix nanoseconds: the Go text
// of QueryDBI puts the script's time.Time there.
std::tuple<std::optional<std::vector<std::vector<go::Any>>>, std::vector<long>, go::Error> QueryDBI(
    SqlDB* db, std::string_view q, go::Variadic<go::Any> args) {
  auto r = sqlzk::QueryDBI(unwrap(db), q, args_of(args));
  if (r.err) return {std::nullopt, {}, error_of(r.err)};
  std::vector<std::vector<go::Any>> out;
  std::vector<long> times;
  for (size_t i = 0; i < r.value.size(); i++) {
    std::vector<go::Any> cells;
    for (size_t j = 0; j < r.value[i].size(); j++) {
      const gsql::Value& v = r.value[i][j];
      if (v.index() == gsql::VTime) {
        times.insert(times.end(), {long(i), long(j), std::get<gostd::time::Time>(v).UnixNano()});
        cells.push_back({});
      } else {
        cells.push_back(any_of(v));
      }
    }
    out.push_back(std::move(cells));
  }
  return {std::move(out), std::move(times), go::Error()};
}

const char* kQueryDBISource = R"(
func QueryDBI(db *sql.DB, query string, args ...interface{}) ([][]interface{}, error) {
	rows, times, err := zerlhost_QueryDBI(db, query, args...)
	for i := 0; i+2 < len(times); i += 3 {
		rows[times[i]][times[i+1]] = time.Unix(0, times[i+2])
	}
	return rows, err
}
)";
std::tuple<go::Int, go::Error> QueryDBCount(SqlDB* db, std::string_view q, go::Variadic<go::Any> args) {
  auto r = sqlzk::QueryDBCount(unwrap(db), q, args_of(args));
  return {r.value, error_of(r.err)};
}
std::tuple<std::string, go::Error> QueryDBString(SqlDB* db, std::string_view q, go::Variadic<go::Any> args) {
  auto r = sqlzk::QueryDBString(unwrap(db), q, args_of(args));
  return {r.value, error_of(r.err)};
}
std::optional<sqlzk::RecordMap> OneLineRecordToMap(const sqlzk::TextTable& t) { return sqlzk::OneLineRecordToMap(t); }

#include "zerl/sql_table.inc"

}  // namespace

std::shared_ptr<host::Table> make_sql_handle_table() { return build_sql_table(); }

std::string sqlzk_long_key() { return std::string(kCodeHostPrefix) + "/morvik/sqlzk"; }

#define W(name) func<&name>(#name)

void register_zk_sql_parts(host::Table& t) {
  t.extern_type<SqlDB>("sql.DB", "database/sql");
  t.W(GetDBConnection).W(GetDBResultArray).W(GetDBResultString).W(GetDBRowCount).W(GetDBRowCountCompact);
}

std::shared_ptr<host::Table> make_sqlzk_table() {
  auto t = std::make_shared<host::Table>("sqlzk");
  t->extern_type<SqlDB>("sql.DB", "database/sql");
  t->W(ConnectDB)
      .W(ConnectDBNoPing)
      .W(ExecV)
      .W(OneLineRecordToMap)
      .W(QueryDBCount)
      .func<&QueryDBI>("zerlhost_QueryDBI")
      .source(kQueryDBISource)
      .declared("QueryDBI")
      .import("time")
      .W(QueryDBNS)
      .W(QueryDBNSS)
      .W(QueryDBS)
      .W(QueryDBString);
  return t;
}

#undef W

// The registrar of every package the zk table's net entries import, where zk_http_exports.cpp
// has one; the net/http tables alone otherwise.
void register_zk_net_tables(host::Registry& r) __attribute__((weak));

void register_zk_tables(host::Registry& registry) {
  // The packages the zk table imports.
  if (register_zk_net_tables)
    register_zk_net_tables(registry);
  else if (!registry.count("net/http"))
    gostd::http::RegisterNetTables(registry);
  registry["database/sql"] = make_sql_handle_table();
  registry["database/sql/driver"] = build_sql_driver_table();
  // The drivers are built in; scripts' blank imports of the usual driver packages still compile.
  for (auto [path, name] : {std::pair{"github.com/mattn/go-sqlite3", "sqlite3"}, {"github.com/go-sql-driver/mysql", "mysql"},
                            {"github.com/denisenkom/go-mssqldb", "mssql"}, {"github.com/microsoft/go-mssqldb", "mssql"}})
    if (!registry.count(path)) registry[path] = std::make_shared<host::Table>(name);
  // Stored under the long key, then read back and stored again under the short one: one table.
  registry[zk_long_key()] = make_zk_table();
  registry["zk"] = registry[zk_long_key()];
  registry[sqlzk_long_key()] = make_sqlzk_table();
  registry["sqlzk"] = registry[sqlzk_long_key()];
}

}  // namespace zerl
