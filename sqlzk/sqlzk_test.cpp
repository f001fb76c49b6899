// Every helper on SQLite and on a private MariaDB server: the same tables and queries, with the
// values each driver delivers.
#include "sqlzk/sqlzk.h"

#include <gtest/gtest.h>

#include "stdlib/database/sql/mariadb_server.h"

namespace zs = zerl::sqlzk;
namespace gsql = zerl::gostd::sql;
using gsql::testing::MariaDBServer;

namespace {

std::string errText(const std::optional<gsql::Error>& e) { return e ? e->text : "<nil>"; }

std::string show(const zs::TextTable& t) {
  std::string s;
  for (const auto& row : t) {
    s += "[";
    for (size_t i = 0; i < row.size(); i++) {
      if (i) s += '|';
      s += row[i];
    }
    s += "]";
  }
  return s;
}

std::string show(const zs::ValueTable& t) {
  std::string s;
  for (const auto& row : t) {
    s += "[";
    for (size_t i = 0; i < row.size(); i++) {
      if (i) s += '|';
      s += gsql::typeName(row[i]);
      s += ' ';
      s += gsql::formatS(row[i]);
    }
    s += "]";
  }
  return s;
}

template <class T>
std::string show(const zs::Result<T>& r) {
  return r.ok() ? show(r.value) : "ERR " + r.err->text;
}

class Helpers : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    mysql = GetParam() == "mysql";
    if (mysql) {
      auto& s = MariaDBServer::shared();
      if (!s.skipReason.empty()) GTEST_SKIP() << s.skipReason;
      ASSERT_EQ(s.error, "");
      dsn = s.dsn();
      // Each test has its own table in the server's one database.
      auto db = zs::ConnectDB("mysql", dsn).value;
      ASSERT_TRUE(db);
      std::get<2>(zs::ExecV(db, "DROP TABLE IF EXISTS t"));
    } else {
      dsn = "file:sqlzk_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "?mode=memory&cache=shared";
      dsn.erase(std::remove(dsn.begin(), dsn.end(), '/'), dsn.end());
    }
    auto c = zs::ConnectDB(GetParam(), dsn);
    ASSERT_EQ(errText(c.err), "<nil>");
    db = c.value;
    for (auto q : {"CREATE TABLE t (a VARCHAR(10), b INT)",
                   "INSERT INTO t VALUES ('x', 1), ('y', 2), (NULL, 3), ('z', NULL)"})
      ASSERT_EQ(errText(std::get<2>(zs::ExecV(db, q))), "<nil>");
  }
  void TearDown() override {
    if (db) db->Close();
  }
  // The expectation for this driver: mysql's text protocol gives bytes where sqlite gives
  // strings and numbers.
  std::string pick(std::string sqlite, std::string my) const { return mysql ? my : sqlite; }

  bool mysql = false;
  std::string dsn;
  zs::DBHandle db;
};

TEST_P(Helpers, TablesOfTexts) {
  struct Case {
    std::string query;
    zs::Args args;
    std::string s, ns, nss;
  } cases[] = {
      {"SELECT a, b FROM t WHERE b < 3 ORDER BY b", {}, "[a|b][x|1][y|2]",
       pick("[a|b][x|1][y|2]", "[a|b][[120]|[49]][[121]|[50]]"),
       pick("[a|b][x|%!s(int64=1)][y|%!s(int64=2)]", "[a|b][x|1][y|2]")},
      {"SELECT a, b FROM t WHERE b > ?", {int64_t(100)}, "", "", ""},
      // A NULL first: the text slot fails at record 1.
      {"SELECT a, b FROM t WHERE b = 3", {},
       "ERR failed to scan 1: sql: Scan error on column index 0, name \"a\": converting NULL to string is unsupported",
       pick("[a|b][|3]", "[a|b][|[51]]"), pick("[a|b][|%!s(int64=3)]", "[a|b][|3]")},
      // A NULL in each position, the first record's first.
      {"SELECT b, a FROM t ORDER BY b", {},
       "ERR failed to scan 1: sql: Scan error on column index 0, name \"b\": converting NULL to string is unsupported",
       pick("[b|a][|z][1|x][2|y][3|]", "[b|a][|[122]][[49]|[120]][[50]|[121]][[51]|]"),
       pick("[b|a][|z][%!s(int64=1)|x][%!s(int64=2)|y][%!s(int64=3)|]", "[b|a][|z][1|x][2|y][3|]")},
      // A NULL at the third record.
      {"SELECT a FROM t WHERE b IS NOT NULL ORDER BY b", {},
       "ERR failed to scan 3: sql: Scan error on column index 0, name \"a\": converting NULL to string is unsupported",
       pick("[a][x][y][]", "[a][[120]][[121]][]"), "[a][x][y][]"},
      {"SELECT x'6869' AS h", {}, "[h][hi]", "[h][[104 105]]", "[h][hi]"},
      // Typed values come with arguments on mysql too.
      {"SELECT b + ? AS n FROM t WHERE b = 1", {int64_t(6)}, "[n][7]", "[n][7]", "[n][%!s(int64=7)]"},
      {"SELECT ? AS s", {std::string("x'; DROP TABLE t; --")}, "[s][x'; DROP TABLE t; --]",
       pick("[s][x'; DROP TABLE t; --]", "[s][[120 39 59 32 68 82 79 80 32 84 65 66 76 69 32 116 59 32 45 45]]"),
       "[s][x'; DROP TABLE t; --]"},
      {"SELECT 1.5 * ? AS f", {2.0}, "[f][3]", "[f][3]", "[f][%!s(float64=3)]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(show(zs::QueryDBS(db, c.query, c.args)), c.s) << c.query;
    EXPECT_EQ(show(zs::QueryDBNS(db, c.query, c.args)), c.ns) << c.query;
    EXPECT_EQ(show(zs::QueryDBNSS(db, c.query, c.args)), c.nss) << c.query;
  }
  // The table survived the text that was bound as a value.
  EXPECT_EQ(zs::QueryDBCount(db, "SELECT COUNT(*) FROM t").value, 4);
}

TEST_P(Helpers, TablesOfValuesAndZkArray) {
  EXPECT_EQ(show(zs::QueryDBI(db, "SELECT a, b FROM t ORDER BY b")),
            pick("[string a|string b][string z|<nil> %!s(<nil>)][string x|int64 %!s(int64=1)]"
                 "[string y|int64 %!s(int64=2)][<nil> %!s(<nil>)|int64 %!s(int64=3)]",
                 "[string a|string b][[]uint8 z|<nil> %!s(<nil>)][[]uint8 x|[]uint8 1]"
                 "[[]uint8 y|[]uint8 2][<nil> %!s(<nil>)|[]uint8 3]"));
  EXPECT_EQ(show(zs::QueryDBI(db, "SELECT a FROM t WHERE b = ?", {int64_t(2)})),
            pick("[string a][string y]", "[string a][[]uint8 y]"));
  EXPECT_EQ(show(zs::QueryDBI(db, "SELECT a FROM t WHERE b = 9")), "");
  EXPECT_EQ(show(zs::GetDBResultArray(db, "SELECT a, b FROM t ORDER BY b")),
            pick("[z|<nil>][x|1][y|2][<nil>|3]", "[[122]|<nil>][[120]|[49]][[121]|[50]][<nil>|[51]]"));
  EXPECT_EQ(show(zs::GetDBResultArray(db, "SELECT a FROM t WHERE b = 9")), "");
}

TEST_P(Helpers, CountsAndSingleValues) {
  struct Case {
    std::string query;
    std::string count, rowCount, string, resultString;
    int64_t compact;
  } cases[] = {
      {"SELECT COUNT(*) FROM t", "4", "4", "4", "4", 4},
      {"SELECT b FROM t WHERE b > 1 ORDER BY b", "2", "2", "2", "2", 2},
      {"SELECT a FROM t WHERE b = 9", "-1", "0 ERR no rows", "ERR failed to get result: record not found",
       " ERR no rows", -1},
      {"SELECT a FROM t WHERE b = 3", "-1 ERR failed to scan: sql: Scan error on column index 0, name \"a\": "
       "converting NULL to int is unsupported", "0", "ERR failed to scan: sql: Scan error on column index 0, "
       "name \"a\": converting NULL to string is unsupported", "", 0},
      {"SELECT a FROM t WHERE b = 1", "-1 ERR failed to scan: sql: Scan error on column index 0, name \"a\": "
       "converting driver.Value type " + pick("string", "[]uint8") + " (\"x\") to a int: invalid syntax",
       "0", "x", "x", 0},
      {"SELECT a, b FROM t", "-1 ERR failed to scan: sql: expected 2 destination arguments in Scan, not 1",
       "0", "ERR failed to scan: sql: expected 2 destination arguments in Scan, not 1", "", 0},
  };
  auto count = [](const zs::Result<int64_t>& r) {
    return std::to_string(r.value) + (r.ok() ? "" : " ERR " + r.err->text);
  };
  for (const auto& c : cases) {
    EXPECT_EQ(count(zs::QueryDBCount(db, c.query)), c.count) << c.query;
    EXPECT_EQ(count(zs::GetDBRowCount(db, c.query)), c.rowCount) << c.query;
    EXPECT_EQ(zs::GetDBRowCountCompact(db, c.query), c.compact) << c.query;
    auto s = zs::QueryDBString(db, c.query);
    EXPECT_EQ(s.ok() ? s.value : "ERR " + s.err->text, c.string) << c.query;
    auto rs = zs::GetDBResultString(db, c.query);
    EXPECT_EQ(rs.value + (rs.ok() ? "" : " ERR " + rs.err->text), c.resultString) << c.query;
  }
  EXPECT_EQ(zs::QueryDBCount(db, "SELECT COUNT(*) FROM t WHERE b >= ?", {int64_t(2)}).value, 2);
  EXPECT_EQ(zs::QueryDBString(db, "SELECT a FROM t WHERE b = ?", {int64_t(2)}).value, "y");
}

TEST_P(Helpers, ServerErrors) {
  std::string syntax = pick("near \"SELEC\": syntax error",
                            "Error 1064 (42000): You have an error in your SQL syntax; check the manual that "
                            "corresponds to your MariaDB server version for the right syntax to use near "
                            "'SELEC a FROM t' at line 1");
  std::string q = "SELEC a FROM t";
  EXPECT_EQ(show(zs::QueryDBS(db, q)), "ERR failed to run query: " + syntax);
  EXPECT_EQ(show(zs::QueryDBNS(db, q)), "ERR failed to run query: " + syntax);
  EXPECT_EQ(show(zs::QueryDBNSS(db, q)), "ERR failed to run query: " + syntax);
  EXPECT_EQ(show(zs::QueryDBI(db, q)), "ERR failed to run query: " + syntax);
  EXPECT_EQ(zs::QueryDBCount(db, q).value, -1);
  EXPECT_EQ(errText(zs::QueryDBCount(db, q).err), "failed to run query: " + syntax);
  EXPECT_EQ(errText(zs::QueryDBString(db, q).err), "failed to run query: " + syntax);
  EXPECT_EQ(show(zs::GetDBResultArray(db, q)), "ERR " + syntax);
  // The zk single-value helpers report nothing for a rejected query.
  EXPECT_EQ(errText(zs::GetDBRowCount(db, q).err), "<nil>");
  EXPECT_EQ(zs::GetDBRowCountCompact(db, q), 0);
  EXPECT_EQ(errText(zs::GetDBResultString(db, q).err), "<nil>");
  auto [id, n, err] = zs::ExecV(db, "INSERT INTO nosuch VALUES (1)");
  EXPECT_EQ(id + n, 0);
  EXPECT_EQ(errText(err), "failed to exec: " + pick("no such table: nosuch",
                                                   "Error 1146 (42S02): Table 'zerltest.nosuch' doesn't exist"));
}

TEST_P(Helpers, ExecV) {
  std::string create = mysql ? "CREATE TABLE k (id INT AUTO_INCREMENT PRIMARY KEY, v VARCHAR(10))"
                             : "CREATE TABLE k (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)";
  ASSERT_EQ(errText(std::get<2>(zs::ExecV(db, create))), "<nil>");
  auto [id, n, err] = zs::ExecV(db, "INSERT INTO k (v) VALUES (?), (?)", {std::string("a"), gsql::Value{}});
  EXPECT_EQ(errText(err), "<nil>");
  EXPECT_EQ(n, 2);
  EXPECT_EQ(id, mysql ? 1 : 2);  // mysql tells the first id of the statement, sqlite the last
  auto up = zs::ExecV(db, "UPDATE k SET v = ? WHERE v IS NULL", {std::string("b")});
  EXPECT_EQ(std::get<1>(up), 1);
  EXPECT_EQ(show(zs::QueryDBS(db, "SELECT v FROM k ORDER BY id")), "[v][a][b]");
  ASSERT_EQ(errText(std::get<2>(zs::ExecV(db, "DROP TABLE k"))), "<nil>");
}

TEST_P(Helpers, OpeningAndAbsentHandles) {
  EXPECT_EQ(errText(zs::ConnectDB("nosuch", dsn).err),
            "failed to open DB: sql: unknown driver \"nosuch\" (forgotten import?)");
  EXPECT_EQ(errText(zs::ConnectDBNoPing("nosuch", dsn).err),
            "failed to open DB: sql: unknown driver \"nosuch\" (forgotten import?)");
  EXPECT_EQ(zs::GetDBConnection("nosuch", dsn), nullptr);
  auto h = zs::GetDBConnection(GetParam(), dsn);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(zs::QueryDBCount(h, "SELECT COUNT(*) FROM t").value, 4);
  h->Close();

  zs::DBHandle none;
  EXPECT_EQ(errText(zs::GetDBRowCount(none, "SELECT 1").err), "DB pointer nil");
  EXPECT_EQ(zs::GetDBRowCountCompact(none, "SELECT 1"), -1);
  EXPECT_EQ(errText(zs::GetDBResultString(none, "SELECT 1").err), "DB pointer nil");
  EXPECT_EQ(errText(zs::GetDBResultArray(none, "SELECT 1").err), "DB pointer nil");
  EXPECT_EQ(errText(std::get<2>(zs::ExecV(none, "SELECT 1"))), "failed to exec: DB pointer nil");
  EXPECT_EQ(errText(zs::QueryDBS(none, "SELECT 1").err), "failed to run query: DB pointer nil");
  EXPECT_EQ(errText(zs::QueryDBI(none, "SELECT 1").err), "failed to run query: DB pointer nil");
  EXPECT_EQ(zs::QueryDBCount(none, "SELECT 1").value, -1);
  EXPECT_EQ(errText(zs::QueryDBString(none, "SELECT 1").err), "failed to run query: DB pointer nil");
}

TEST(SqlzkMySQL, DeadServerAndBadPassword) {
  std::string addr = "127.0.0.1:" + std::to_string(gsql::testing::deadPort());
  auto dead = zs::ConnectDB("mysql", "zerl:Pw-Never-Shown@tcp(" + addr + ")/x");
  EXPECT_EQ(errText(dead.err), "failed to ping DB: dial tcp " + addr + ": connect: connection refused");
  EXPECT_EQ(dead.value, nullptr);
  EXPECT_EQ(zs::GetDBConnection("mysql", "zerl:Pw-Never-Shown@tcp(" + addr + ")/x"), nullptr);
  auto noPing = zs::ConnectDBNoPing("mysql", "zerl:Pw-Never-Shown@tcp(" + addr + ")/x");
  EXPECT_EQ(errText(noPing.err), "<nil>");
  EXPECT_EQ(show(zs::QueryDBS(noPing.value, "SELECT 1")),
            "ERR failed to run query: dial tcp " + addr + ": connect: connection refused");
  EXPECT_EQ(errText(zs::ConnectDBNoPing("mysql", "zerl:pw@tcp(h)x").err),
            "failed to open DB: invalid DSN: missing the slash separating the database name");

  auto& s = MariaDBServer::shared();
  if (!s.skipReason.empty()) GTEST_SKIP() << s.skipReason;
  ASSERT_EQ(s.error, "");
  auto bad = zs::ConnectDB("mysql", "zerl:Pw-Never-Shown@tcp(" + s.addr() + ")/zerltest");
  EXPECT_EQ(errText(bad.err),
            "failed to ping DB: Error 1045 (28000): Access denied for user 'zerl'@'127.0.0.1' (using password: YES)");
}

TEST(Sqlzk, OneLineRecordToMap) {
  auto show = [](const std::optional<zs::RecordMap>& m) {
    if (!m) return std::string("absent");
    std::string s;
    for (const auto& [k, v] : *m) s += k + "=" + v + ";";
    return s;
  };
  EXPECT_EQ(show(zs::OneLineRecordToMap({{"a", "b"}, {"1", "2"}})), "a=1;b=2;");
  EXPECT_EQ(show(zs::OneLineRecordToMap({{"a", "a"}, {"1", "2"}})), "a=2;");
  EXPECT_EQ(show(zs::OneLineRecordToMap({{"a", "b"}, {"1", "2", "3"}, {"x", "y"}})), "a=1;b=2;");
  EXPECT_EQ(show(zs::OneLineRecordToMap({{"a", "b", "c"}, {"1"}})), "a=1;");
  EXPECT_EQ(show(zs::OneLineRecordToMap({{"a", "b"}})), "absent");
  EXPECT_EQ(show(zs::OneLineRecordToMap({})), "absent");
}

INSTANTIATE_TEST_SUITE_P(Drivers, Helpers, ::testing::Values("sqlite3", "mysql"),
                         [](const auto& info) { return info.param; });

}  // namespace

namespace {

// A driver that cannot tell insert ids and whose result sets fail at the third record.
class FakeRows : public gsql::driver::Rows {
 public:
  const std::vector<std::string>& Columns() override { return cols_; }
  std::optional<gsql::Error> Next(std::vector<gsql::Value>& dest) override {
    if (++n_ == 3) return gsql::errorf("connection reset by peer");
    dest[0] = int64_t(n_);
    return std::nullopt;
  }
  std::optional<gsql::Error> Close() override { return std::nullopt; }

 private:
  std::vector<std::string> cols_{"n"};
  int n_ = 0;
};

class FakeConn : public gsql::driver::Conn {
 public:
  zs::Result<std::shared_ptr<gsql::driver::Stmt>> Prepare(std::string_view) override {
    return {nullptr, gsql::errorf("no statements")};
  }
  zs::Result<gsql::ExecResult> Exec(std::string_view, const gsql::driver::Args& args) override {
    return {{{0, gsql::errorf("LastInsertId is not supported")}, {int64_t(args.size()), std::nullopt}}, std::nullopt};
  }
  zs::Result<std::unique_ptr<gsql::driver::Rows>> Query(std::string_view, const gsql::driver::Args&) override {
    return {std::make_unique<FakeRows>(), std::nullopt};
  }
  std::optional<gsql::Error> Begin() override { return std::nullopt; }
  std::optional<gsql::Error> Commit() override { return std::nullopt; }
  std::optional<gsql::Error> Rollback() override { return std::nullopt; }
  std::optional<gsql::Error> Ping() override { return std::nullopt; }
  void Close() override {}
};

class FakeDriver : public gsql::driver::Driver, public gsql::driver::Connector {
 public:
  zs::Result<std::unique_ptr<gsql::driver::Connector>> OpenConnector(std::string_view) override {
    return {std::make_unique<FakeDriver>(), std::nullopt};
  }
  zs::Result<std::unique_ptr<gsql::driver::Conn>> Connect() override {
    return {std::make_unique<FakeConn>(), std::nullopt};
  }
};

TEST(Sqlzk, DriverThatCannotTellAndFailsMidway) {
  static bool registered = !gsql::driver::Register("zerlfake", std::make_shared<FakeDriver>());
  ASSERT_TRUE(registered);
  auto db = zs::ConnectDB("zerlfake", "").value;
  auto [id, n, err] = zs::ExecV(db, "INSERT", {int64_t(1), int64_t(2), int64_t(3)});
  EXPECT_EQ(id, 0);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(errText(err), "<nil>");
  const std::string enumErr = "ERR error occured while enumerating the result set: connection reset by peer";
  EXPECT_EQ(show(zs::QueryDBS(db, "q")), enumErr);
  EXPECT_EQ(show(zs::QueryDBNS(db, "q")), enumErr);
  EXPECT_EQ(show(zs::QueryDBI(db, "q")), enumErr);
  // These read one record, or do not ask after the loop.
  EXPECT_EQ(zs::QueryDBCount(db, "q").value, 1);
  EXPECT_EQ(zs::QueryDBString(db, "q").value, "1");
  EXPECT_EQ(show(zs::GetDBResultArray(db, "q")), "[1][2]");
  EXPECT_EQ(db->Stats().InUse, 0);
}

}  // namespace
