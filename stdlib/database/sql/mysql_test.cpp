// The "mysql" driver: data source names without a server, then a private MariaDB server.
#include <gtest/gtest.h>

#include <thread>

#include "stdlib/database/sql/mariadb_server.h"
#include "stdlib/database/sql/mysql_dsn.h"
#include "stdlib/database/sql/sql.h"

namespace sql = zerl::gostd::sql;
namespace gt = zerl::gostd::time;
using sql::testing::MariaDBServer;

namespace {

// Turns an absent error into "<nil>", so one EXPECT_EQ covers success and failure and a mismatch
// prints the real message.
std::string errText(const std::optional<sql::Error>& e) { return e ? e->text : "<nil>"; }

// Each data source name is flattened to one string, so a table row can hold either the fields or
// the error text. The rows fix the splitting rules: in "u:p@w:d@s@tcp(h)/db" the user ends at the
// first colon and the password at the last @, giving "u" and "p@w:d@s", and the missing port
// becomes 3306.
TEST(MySQLDSN, Parse) {
  struct Case {
    // Only what is left in params shows up after the last bar: parseTime=true leaves that part
    // empty, while charset and sql_mode are listed, with %27 decoded to a quote.
    std::string dsn, want;  // user|passwd|net|addr|db|params or the error
  } cases[] = {
      {"user:pass@tcp(localhost:5555)/dbname?parseTime=true", "user|pass|tcp|localhost:5555|dbname|"},
      {"/", "||tcp|127.0.0.1:3306||"},
      {"", "||tcp|127.0.0.1:3306||"},
      {"user@/db", "user||tcp|127.0.0.1:3306|db|"},
      {"u:p@w:d@s@tcp(h)/db", "u|p@w:d@s|tcp|h:3306|db|"},
      {"u:p/w@tcp([::1]:7)/db", "u|p/w|tcp|[::1]:7|db|"},
      {"u@tcp(::1)/db", "u||tcp|[::1]:3306|db|"},
      {"u:p@unix(/tmp/my.sock)/db?charset=utf8mb4,utf8&sql_mode=%27ANSI%27",
       "u|p|unix|/tmp/my.sock|db|charset=utf8mb4,utf8;sql_mode='ANSI';"},
      {"u:p@tcp(h:1)/my%2Fdb", "u|p|tcp|h:1|my/db|"},
      {"u:p@tcp(h:1)dbname", "invalid DSN: missing the slash separating the database name"},
      {"u:p@tcp(h:1/db", "invalid DSN: network address not terminated (missing closing brace)"},
      {"u:p@tcp(h:1)/db?x=a)b/c", "invalid DSN: did you forget to escape a param value?"},
      {"/db?parseTime=yes", "invalid bool value: yes"},
      {"/db?timeout=5", "time: missing unit in duration \"5\""},
      {"/db?tls=custom", "invalid value / unknown config name: custom"},
      {"u@udp/db", "default addr for network 'udp' unknown"},
      {"/db?loc=Nowhere%2FCity", "unknown time zone Nowhere/City"},
  };
  for (const auto& c : cases) {
    auto r = sql::mysql::ParseDSN(c.dsn);
    std::string got;
    if (!r.ok()) got = r.err->text;
    else {
      const auto& g = r.value;
      got = g.user + "|" + g.passwd + "|" + g.net + "|" + g.addr + "|" + g.dbName + "|";
      for (const auto& [k, v] : g.params) got += k + "=" + v + ";";
    }
    EXPECT_EQ(got, c.want) << c.dsn;
  }
  // Parameters with a typed field are checked here, as the table can't show them. 1500ms is held
  // in nanoseconds, 1500000000, and a bool may be written as 1.
  auto r = sql::mysql::ParseDSN("/db?parseTime=true&timeout=1500ms&loc=Local&clientFoundRows=1");
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.value.parseTime);
  EXPECT_TRUE(r.value.clientFoundRows);
  EXPECT_EQ(r.value.timeout, 1500000000);
  EXPECT_EQ(r.value.loc, gt::Local());
  // Open checks the name and connects to nothing.
  EXPECT_EQ(errText(sql::DB::Open("mysql", "u:p@tcp(h:1)dbname").err),
            "invalid DSN: missing the slash separating the database name");
}

// The dial to the port from deadPort is expected to be refused. Comparing the whole error text
// also proves that the password in the DSN doesn't appear in it.
TEST(MySQL, RefusedAndUnknownHost) {
  int port = sql::testing::deadPort();
  std::string addr = "127.0.0.1:" + std::to_string(port);
  auto db = sql::DB::Open("mysql", "u:Very-Secret-Pw@tcp(" + addr + ")/x").value;
  auto e = db->Ping();
  EXPECT_EQ(errText(e), "dial tcp " + addr + ": connect: connection refused");
  EXPECT_EQ(errText(db->Exec("SELECT 1").err), errText(e));
  // A failed dial must give its slot back: DB::acquire counts the connection before it dials, so a
  // missed decrement would show here.
  EXPECT_EQ(db->Stats().OpenConnections, 0);
}

class MariaDB : public ::testing::Test {
 protected:
  // A skip reason ends the test as skipped, a startup error as failed. Either one returns before
  // the body runs, so test bodies can use server without a null check.
  void SetUp() override {
    auto& s = MariaDBServer::shared();
    if (!s.skipReason.empty()) GTEST_SKIP() << s.skipReason;
    ASSERT_EQ(s.error, "");
    server = &s;
  }
  // Gives a DB with a pool of its own, and so a separate server session. params is passed with its
  // leading question mark. The check is EXPECT_TRUE because the ASSERT macros can't be used in a
  // function that returns a value.
  std::shared_ptr<sql::DB> open(const std::string& params = "") {
    auto r = sql::DB::Open("mysql", server->dsn(params));
    EXPECT_TRUE(r.ok()) << errText(r.err);
    return r.value;
  }
  // The values of the first row as "%T %v".
  static std::vector<std::string> firstRow(const std::shared_ptr<sql::DB>& db, std::string_view q,
                                           const sql::Args& args = {}) {
    // Failures come back as a one-element vector, so the comparison in the test prints them. The
    // destructor of the rows closes them on return, which hands the connection back to the pool.
    auto r = db->Query(q, args);
    if (!r.ok()) return {"ERR " + r.err->text};
    if (!r.value->Next()) return {"no row: " + errText(r.value->Err())};
    // v gets its full size before the loop below takes the address of each element; growing it
    // later would leave those pointers dangling.
    std::vector<sql::Value> v(r.value->Columns().value.size());
    std::vector<sql::Dest> d;
    for (auto& x : v) d.emplace_back(&x);
    if (auto e = r.value->Scan(d)) return {"ERR " + e->text};
    std::vector<std::string> out;
    // The type name tells bytes from typed values, and formatS behaves like Go's %s: bytes print
    // as text, an int64 as %!s(int64=-5).
    for (const auto& x : v) out.push_back(std::string(sql::typeName(x)) + " " + sql::formatS(x));
    return out;
  }
  MariaDBServer* server = nullptr;
};

TEST_F(MariaDB, ValuesTextAndPrepared) {
  auto db = open();
  ASSERT_EQ(errText(db->Exec("CREATE TABLE v (id INT AUTO_INCREMENT PRIMARY KEY, i BIGINT, u BIGINT UNSIGNED, "
                             "f FLOAT, d DOUBLE, s VARCHAR(20), b BLOB, t TEXT, dt DATETIME(3), "
                             "da DATE, tm TIME, dec1 DECIMAL(5,2), n INT)").err), "<nil>");
  // u is passed as a string because 18446744073709551615 is 2^64-1 and doesn't fit int64_t. The
  // 1000 characters of t exceed 250, the longest length the protocol can put in a single byte.
  // 891000000 ns is .891 s, which DATETIME(3) keeps without rounding.
  auto ins = db->Exec("INSERT INTO v (i, u, f, d, s, b, t, dt, da, tm, dec1, n) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {int64_t(-5), std::string("18446744073709551615"), 1.1, 2.5, std::string("héllo"),
                       sql::Bytes{std::string("\0\xff", 2)}, std::string(1000, 'x'),
                       gt::Date(2021, 3, 4, 5, 6, 7, 891000000, gt::UTC()), std::string("2020-01-02"),
                       std::string("-01:02:03"), std::string("12.50"), sql::Value{}});
  ASSERT_EQ(errText(ins.err), "<nil>");
  EXPECT_EQ(ins.value.lastInsertId.value, 1);
  EXPECT_EQ(ins.value.rowsAffected.value, 1);
  std::string cols = "SELECT i, u, f, d, s, b, LENGTH(t), dt, da, tm, dec1, n FROM v";
  // Without arguments the text protocol gives bytes for every value.
  EXPECT_EQ(firstRow(db, cols),
            (std::vector<std::string>{"[]uint8 -5", "[]uint8 18446744073709551615", "[]uint8 1.1",
                                      "[]uint8 2.5", "[]uint8 héllo", std::string("[]uint8 \0\xff", 10),
                                      "[]uint8 1000", "[]uint8 2021-03-04 05:06:07.891",
                                      "[]uint8 2020-01-02", "[]uint8 -01:02:03", "[]uint8 12.50",
                                      "<nil> %!s(<nil>)"}));
  // With arguments the statement is prepared and the numbers come typed.
  EXPECT_EQ(firstRow(db, cols + " WHERE id = ?", {int64_t(1)}),
            (std::vector<std::string>{"int64 %!s(int64=-5)", "[]uint8 18446744073709551615",
                                      "float64 %!s(float64=1.1)", "float64 %!s(float64=2.5)",
                                      "[]uint8 héllo", std::string("[]uint8 \0\xff", 10),
                                      "int64 %!s(int64=1000)", "[]uint8 2021-03-04 05:06:07.891",
                                      "[]uint8 2020-01-02", "[]uint8 -01:02:03", "[]uint8 12.50",
                                      "<nil> %!s(<nil>)"}));
  // parseTime gives times, in loc.
  auto pt = open("?parseTime=true&loc=Europe%2FBerlin");
  // DATETIME carries no zone: the stored 05:06:07.891 keeps its clock reading and is taken as
  // Berlin time, and the DATE becomes midnight there.
  EXPECT_EQ(firstRow(pt, "SELECT dt, da FROM v"),
            (std::vector<std::string>{"time.Time 2021-03-04 05:06:07.891 +0100 CET",
                                      "time.Time 2020-01-02 00:00:00 +0100 CET"}));
  EXPECT_EQ(firstRow(pt, "SELECT dt FROM v WHERE id = ?", {int64_t(1)}),
            (std::vector<std::string>{"time.Time 2021-03-04 05:06:07.891 +0100 CET"}));
  auto types = db->Query("SELECT i, s, b, n FROM v").value->ColumnTypes().value;
  ASSERT_EQ(types.size(), 4u);
  EXPECT_EQ(types[0].databaseTypeName + " " + types[1].databaseTypeName + " " + types[2].databaseTypeName,
            "BIGINT VARCHAR BLOB");
  EXPECT_EQ(*types[3].nullable, true);
}

TEST_F(MariaDB, BindingErrorsAndTransactions) {
  auto db = open();
  ASSERT_EQ(errText(db->Exec("CREATE TABLE u (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(64))").err), "<nil>");
  // A quote, a statement separator and a final backslash: pasted into the SQL text, the value
  // would end the literal. Sent as an argument, it must come back unchanged and in one row.
  std::string evil = "x'); DROP TABLE u; -- \\";
  ASSERT_EQ(errText(db->Exec("INSERT INTO u (name) VALUES (?)", {evil}).err), "<nil>");
  EXPECT_EQ(firstRow(db, "SELECT name, COUNT(*) FROM u WHERE name = ? GROUP BY name", {evil}),
            (std::vector<std::string>{"[]uint8 " + evil, "int64 %!s(int64=1)"}));
  // Without arguments the question mark reaches the server as plain SQL and is a syntax error
  // there.
  EXPECT_EQ(errText(db->Exec("INSERT INTO u (name) VALUES (?)", {}).err).substr(0, 17), "Error 1064 (42000");
  EXPECT_EQ(errText(db->Exec("INSERT INTO u (name) VALUES (?)", {std::string("a"), std::string("b")}).err),
            "sql: expected 1 arguments, got 2");
  EXPECT_EQ(errText(db->QueryRow("SELEC 1").Scan({})),
            "Error 1064 (42000): You have an error in your SQL syntax; check the manual that corresponds "
            "to your MariaDB server version for the right syntax to use near 'SELEC 1' at line 1");
  EXPECT_EQ(errText(db->Exec("SELECT * FROM nosuch").err),
            "Error 1146 (42S02): Table 'zerltest.nosuch' doesn't exist");
  std::string s;
  EXPECT_EQ(db->QueryRow("SELECT name FROM u WHERE id = ?", {int64_t(99)}).Scan({&s})->kind, sql::Error::NoRows);

  auto tx = db->Begin().value;
  // Id 1 belongs to the row inserted above, so these two get 2 and 3.
  auto r = tx->Exec("INSERT INTO u (name) VALUES (?), (?)", {std::string("a"), std::string("b")});
  EXPECT_EQ(r.value.rowsAffected.value, 2);
  EXPECT_EQ(r.value.lastInsertId.value, 2);  // the first id of the statement
  EXPECT_EQ(errText(tx->Rollback()), "<nil>");
  int64_t n = 0;
  EXPECT_EQ(errText(db->QueryRow("SELECT COUNT(*) FROM u").Scan({&n})), "<nil>");
  EXPECT_EQ(n, 1);
  tx = db->Begin().value;
  auto st = tx->Prepare("UPDATE u SET name = ? WHERE id = ?").value;
  EXPECT_EQ(st->Exec({std::string("z"), int64_t(1)}).value.rowsAffected.value, 1);
  EXPECT_EQ(errText(tx->Commit()), "<nil>");
  EXPECT_EQ(firstRow(db, "SELECT name FROM u"), (std::vector<std::string>{"[]uint8 z"}));
}

TEST_F(MariaDB, SessionParameters) {
  // charset is a list tried in order: nosuch isn't a known character set, so utf8mb4 takes effect.
  auto db = open("?charset=nosuch,utf8mb4&sql_mode=%27ANSI_QUOTES%27&multiStatements=true&columnsWithAlias=true");
  EXPECT_EQ(firstRow(db, "SELECT @@sql_mode, @@character_set_connection"),
            (std::vector<std::string>{"[]uint8 ANSI_QUOTES", "[]uint8 utf8mb4"}));
  // Three statements in one Exec yield the result of the last one: it inserts two rows, hence 2
  // and not 3.
  auto r = db->Exec("CREATE TABLE m (v INT); INSERT INTO m VALUES (1); INSERT INTO m VALUES (2), (3)");
  ASSERT_EQ(errText(r.err), "<nil>");
  EXPECT_EQ(r.value.rowsAffected.value, 2);
  auto rows = db->Query("SELECT v, 1 AS one FROM m AS alias").value;
  EXPECT_EQ(rows->Columns().value, (std::vector<std::string>{"alias.v", "one"}));
  // Without multiStatements the server refuses a second statement.
  EXPECT_EQ(errText(open()->Exec("SELECT 1; SELECT 2").err).substr(0, 22), "Error 1064 (42000): Yo");
  // Session variables are set when a connection is made, so Open succeeds with the bad value and
  // Ping is the first to report it.
  EXPECT_EQ(errText(open("?sql_mode=bogus")->Ping()),
            "Error 1231 (42000): Variable 'sql_mode' can't be set to the value of 'bogus'");
}

TEST_F(MariaDB, BadPasswordAndLostConnections) {
  std::string addr = server->addr();
  auto bad = sql::DB::Open("mysql", "zerl:Wrong-Password-1@tcp(" + addr + ")/zerltest").value;
  auto e = bad->Ping();
  EXPECT_EQ(errText(e), "Error 1045 (28000): Access denied for user 'zerl'@'127.0.0.1' (using password: YES)");
  EXPECT_EQ(errText(e).find("Wrong-Password-1"), std::string::npos);

  // The server ends an idle pooled connection: the next call takes a fresh one unnoticed.
  auto db = open();
  int64_t id = 0;
  ASSERT_EQ(errText(db->QueryRow("SELECT CONNECTION_ID()").Scan({&id})), "<nil>");
  // KILL runs from a second DB, since db's own pool would hand out the very connection that is to
  // be killed.
  auto other = open();
  ASSERT_EQ(errText(other->Exec("KILL " + std::to_string(id)).err), "<nil>");
  // Gives the server time to close the socket before db uses the connection again.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int64_t id2 = 0;
  EXPECT_EQ(errText(db->QueryRow("SELECT CONNECTION_ID()").Scan({&id2})), "<nil>");
  EXPECT_NE(id, id2);

  // A large text goes through the prepared path whole.
  std::string big(100000, 'q');
  std::string back;
  // 100000 bytes is more than a two-byte length can express (65535), and the added e shows that
  // the server received the end of the text too.
  EXPECT_EQ(errText(db->QueryRow("SELECT CONCAT(?, 'e')", {big}).Scan({&back})), "<nil>");
  EXPECT_EQ(back, big + "e");
}

}  // namespace
