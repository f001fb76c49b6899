// The toolkit's SQL helpers over the database/sql core: the five database functions of zk and
// the ten functions of sqlzk. They keep no state; the handle they return is the caller's.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "stdlib/database/sql/sql.h"

namespace zerl::sqlzk {

namespace gsql = zerl::gostd::sql;

using DBHandle = std::shared_ptr<gsql::DB>;  // nullptr: absent
using Value = gsql::Value;                   // a nil Value is an absent value
using Args = std::vector<Value>;
using Error = gsql::Error;
template <class T>
using Result = gsql::Result<T>;

using TextTable = std::vector<std::vector<std::string>>;
using ValueTable = std::vector<std::vector<Value>>;
using RecordMap = std::map<std::string, std::string>;

// ---- zk ----

DBHandle GetDBConnection(std::string_view driverName, std::string_view dsn);
Result<int64_t> GetDBRowCount(const DBHandle& db, std::string_view query);
int64_t GetDBRowCountCompact(const DBHandle& db, std::string_view query);
Result<std::string> GetDBResultString(const DBHandle& db, std::string_view query);
Result<TextTable> GetDBResultArray(const DBHandle& db, std::string_view query);

// ---- sqlzk ----

Result<DBHandle> ConnectDB(std::string_view driverName, std::string_view dsn);
Result<DBHandle> ConnectDBNoPing(std::string_view driverName, std::string_view dsn);
// Last insert id, rows affected, error.
std::tuple<int64_t, int64_t, std::optional<Error>> ExecV(const DBHandle& db, std::string_view query,
                                                         const Args& args = {});
// Row 0 holds the column names (only when there is a record).
Result<TextTable> QueryDBS(const DBHandle& db, std::string_view query, const Args& args = {});
Result<TextTable> QueryDBNS(const DBHandle& db, std::string_view query, const Args& args = {});
Result<TextTable> QueryDBNSS(const DBHandle& db, std::string_view query, const Args& args = {});
Result<ValueTable> QueryDBI(const DBHandle& db, std::string_view query, const Args& args = {});
Result<int64_t> QueryDBCount(const DBHandle& db, std::string_view query, const Args& args = {});
Result<std::string> QueryDBString(const DBHandle& db, std::string_view query, const Args& args = {});
// Row 0's names mapped to row 1's texts; absent for fewer than two rows. Names past the end
// of a shorter data row are left out.
std::optional<RecordMap> OneLineRecordToMap(const TextTable& table);

}  // namespace zerl::sqlzk
