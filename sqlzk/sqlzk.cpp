#include "sqlzk/sqlzk.h"

namespace zerl::sqlzk {

namespace {

using gsql::Dest;

Error fail(std::string_view prefix, const Error& cause) {
  return gsql::errorf(std::string(prefix) + cause.text);
}
Error fail(std::string_view prefix, std::string_view cause) {
  return gsql::errorf(std::string(prefix) + std::string(cause));
}

constexpr std::string_view kNilDB = "DB pointer nil";

enum class Mode { Texts, FormatV, FormatS };

// The shared procedure of the multi-row queries: make one row per record with row, after a
// row of names (made by names) before the first.
template <class Row, class MakeNames, class ScanRow>
Result<std::vector<Row>> queryTable(const DBHandle& db, std::string_view query, const Args& args,
                                    MakeNames names, ScanRow scanRow) {
  if (!db) return {{}, fail("failed to run query: ", kNilDB)};
  auto q = db->Query(query, args);
  if (!q.ok()) return {{}, fail("failed to run query: ", *q.err)};
  auto& rows = *q.value;
  std::vector<Row> table;
  size_t ncols = 0;
  int64_t count = 0;
  while (rows.Next()) {
    count++;
    if (table.empty()) {
      auto cols = rows.Columns();
      if (!cols.ok()) {
        rows.Close();
        return {{}, fail("failed to get columns of row " + std::to_string(count) + ": ", *cols.err)};
      }
      ncols = cols.value.size();
      table.push_back(names(cols.value));
    }
    Row row;
    if (auto e = scanRow(rows, ncols, row)) {
      rows.Close();
      return {{}, fail("failed to scan " + std::to_string(count) + ": ", *e)};
    }
    table.push_back(std::move(row));
  }
  if (auto e = rows.Err()) {
    rows.Close();
    return {{}, fail("error occured while enumerating the result set: ", *e)};
  }
  rows.Close();
  return {std::move(table), std::nullopt};
}

Result<TextTable> queryTexts(const DBHandle& db, std::string_view query, const Args& args, Mode mode) {
  auto names = [](const std::vector<std::string>& cols) { return cols; };
  auto scanRow = [mode](gsql::Rows& rows, size_t n, std::vector<std::string>& out) -> std::optional<Error> {
    std::vector<Dest> dest;
    if (mode == Mode::Texts) {
      out.assign(n, std::string());
      for (auto& s : out) dest.emplace_back(&s);
      return rows.Scan(dest);
    }
    std::vector<Value> slots(n);
    for (auto& v : slots) dest.emplace_back(&v);
    if (auto e = rows.Scan(dest)) return e;
    for (const auto& v : slots)
      out.push_back(gsql::isNull(v) ? std::string() : mode == Mode::FormatV ? gsql::formatV(v) : gsql::formatS(v));
    return std::nullopt;
  };
  return queryTable<std::vector<std::string>>(db, query, args, names, scanRow);
}

Result<DBHandle> open(std::string_view driverName, std::string_view dsn, bool ping) {
  auto db = gsql::DB::Open(driverName, dsn);
  if (!db.ok()) return {nullptr, fail("failed to open DB: ", *db.err)};
  if (ping)
    if (auto e = db.value->Ping()) {
      db.value->Close();
      return {nullptr, fail("failed to ping DB: ", *e)};
    }
  return {db.value, std::nullopt};
}

}  // namespace

// ---- zk ----

DBHandle GetDBConnection(std::string_view driverName, std::string_view dsn) {
  return open(driverName, dsn, true).value;
}

Result<int64_t> GetDBRowCount(const DBHandle& db, std::string_view query) {
  if (!db) return {0, gsql::errorf(std::string(kNilDB))};
  int64_t count = 0;
  auto e = db->QueryRow(query).Scan({Dest::int_(&count)});
  if (e && e->kind == Error::NoRows) return {0, gsql::errorf("no rows")};
  return {e ? 0 : count, std::nullopt};
}

int64_t GetDBRowCountCompact(const DBHandle& db, std::string_view query) {
  auto r = GetDBRowCount(db, query);
  return r.ok() ? r.value : -1;
}

Result<std::string> GetDBResultString(const DBHandle& db, std::string_view query) {
  if (!db) return {"", gsql::errorf(std::string(kNilDB))};
  std::string s;
  auto e = db->QueryRow(query).Scan({Dest(&s)});
  if (e && e->kind == Error::NoRows) return {"", gsql::errorf("no rows")};
  return {e ? std::string() : s, std::nullopt};
}

Result<TextTable> GetDBResultArray(const DBHandle& db, std::string_view query) {
  if (!db) return {{}, gsql::errorf(std::string(kNilDB))};
  auto q = db->Query(query);
  if (!q.ok()) return {{}, q.err};
  auto& rows = *q.value;
  auto cols = rows.Columns();
  if (!cols.ok()) return {{}, cols.err};
  size_t n = cols.value.size();
  if (n < 1) return {{}, gsql::errorf("zero columns")};
  TextTable table;
  while (rows.Next()) {
    std::vector<Value> slots(n);
    std::vector<Dest> dest;
    for (auto& v : slots) dest.emplace_back(&v);
    if (auto e = rows.Scan(dest)) return {{}, e};
    if (auto e = rows.Err()) return {{}, e};
    std::vector<std::string> row;
    for (const auto& v : slots) row.push_back(gsql::formatV(v));  // NULL as "<nil>"
    table.push_back(std::move(row));
  }
  return {std::move(table), std::nullopt};
}

// ---- sqlzk ----

Result<DBHandle> ConnectDB(std::string_view driverName, std::string_view dsn) {
  return open(driverName, dsn, true);
}

Result<DBHandle> ConnectDBNoPing(std::string_view driverName, std::string_view dsn) {
  return open(driverName, dsn, false);
}

std::tuple<int64_t, int64_t, std::optional<Error>> ExecV(const DBHandle& db, std::string_view query,
                                                         const Args& args) {
  if (!db) return {0, 0, fail("failed to exec: ", kNilDB)};
  auto r = db->Exec(query, args);
  if (!r.ok()) return {0, 0, fail("failed to exec: ", *r.err)};
  const auto& id = r.value.lastInsertId;
  const auto& n = r.value.rowsAffected;
  return {id.ok() ? id.value : 0, n.ok() ? n.value : 0, std::nullopt};
}

Result<TextTable> QueryDBS(const DBHandle& db, std::string_view query, const Args& args) {
  return queryTexts(db, query, args, Mode::Texts);
}

Result<TextTable> QueryDBNS(const DBHandle& db, std::string_view query, const Args& args) {
  return queryTexts(db, query, args, Mode::FormatV);
}

Result<TextTable> QueryDBNSS(const DBHandle& db, std::string_view query, const Args& args) {
  return queryTexts(db, query, args, Mode::FormatS);
}

Result<ValueTable> QueryDBI(const DBHandle& db, std::string_view query, const Args& args) {
  auto names = [](const std::vector<std::string>& cols) {
    return std::vector<Value>(cols.begin(), cols.end());
  };
  auto scanRow = [](gsql::Rows& rows, size_t n, std::vector<Value>& out) -> std::optional<Error> {
    out.assign(n, Value{});
    std::vector<Dest> dest;
    for (auto& v : out) dest.emplace_back(&v);
    return rows.Scan(dest);
  };
  return queryTable<std::vector<Value>>(db, query, args, names, scanRow);
}

Result<int64_t> QueryDBCount(const DBHandle& db, std::string_view query, const Args& args) {
  if (!db) return {-1, fail("failed to run query: ", kNilDB)};
  auto q = db->Query(query, args);
  if (!q.ok()) return {-1, fail("failed to run query: ", *q.err)};
  auto& rows = *q.value;
  int64_t result = -1;
  if (rows.Next()) {
    int64_t slot = 0;
    if (auto e = rows.Scan({Dest::int_(&slot)})) {
      rows.Close();
      return {-1, fail("failed to scan: ", *e)};
    }
    result = slot;
  }
  rows.Close();
  return {result, std::nullopt};
}

Result<std::string> QueryDBString(const DBHandle& db, std::string_view query, const Args& args) {
  if (!db) return {"", fail("failed to run query: ", kNilDB)};
  auto q = db->Query(query, args);
  if (!q.ok()) return {"", fail("failed to run query: ", *q.err)};
  auto& rows = *q.value;
  if (!rows.Next()) {
    rows.Close();
    return {"", fail("failed to get result: ", "record not found")};
  }
  std::string s;
  if (auto e = rows.Scan({Dest(&s)})) {
    rows.Close();
    return {"", fail("failed to scan: ", *e)};
  }
  rows.Close();
  return {s, std::nullopt};
}

std::optional<RecordMap> OneLineRecordToMap(const TextTable& table) {
  if (table.size() < 2) return std::nullopt;
  RecordMap m;
  const auto& names = table[0];
  const auto& values = table[1];
  for (size_t i = 0; i < names.size() && i < values.size(); i++) m[names[i]] = values[i];
  return m;
}

}  // namespace zerl::sqlzk
