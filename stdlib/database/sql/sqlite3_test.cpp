// The layer over the sqlite3 driver: handles, pool, statements, transactions and the values
// the driver delivers.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "stdlib/database/sql/sql.h"

namespace sql = zerl::gostd::sql;
namespace gt = zerl::gostd::time;

namespace {

// With ":memory:" each new connection gets an empty database of its own. Tests that use the
// default must give a connection back before the next query, or they will not find their tables.
std::shared_ptr<sql::DB> open(const std::string& dsn = ":memory:") {
  auto r = sql::DB::Open("sqlite3", dsn);
  EXPECT_TRUE(r.ok());
  return r.value;
}

// Maps success to "<nil>", so that one EXPECT_EQ covers both outcomes and prints the error text on
// a mismatch.
std::string errText(const std::optional<sql::Error>& e) { return e ? e->text : "<nil>"; }

// Every value of the first row of query, as "%T %v" texts.
std::vector<std::string> firstRow(const std::shared_ptr<sql::DB>& db, std::string_view query,
                                  const sql::Args& args = {}) {
  // q is local, so each return destroys the rows and gives the connection back to the pool.
  auto q = db->Query(query, args);
  if (!q.ok()) return {"ERR " + q.err->text};
  auto& rows = *q.value;
  // Next is false both at the end and on a failure; the Err text in the result tells them apart.
  if (!rows.Next()) return {"no row: " + errText(rows.Err())};
  std::vector<sql::Value> v(rows.Columns().value.size());
  std::vector<sql::Dest> d;
  // d holds pointers into v, so v has its final size before this loop and must not grow
  // afterwards.
  for (auto& x : v) d.emplace_back(&x);
  if (auto e = rows.Scan(d)) return {"ERR " + e->text};
  std::vector<std::string> out;
  for (const auto& x : v) out.push_back(std::string(sql::typeName(x)) + " " + sql::formatV(x));
  return out;
}

TEST(SQLite, OpenUnknownDriverAndBadFile) {
  // An unknown driver name fails in Open itself, unlike a bad file.
  auto r = sql::DB::Open("nosuch", "x");
  EXPECT_EQ(errText(r.err), "sql: unknown driver \"nosuch\" (forgotten import?)");
  // Open makes no connection; Ping does and reports the file that cannot be opened.
  auto db = sql::DB::Open("sqlite3", "/nonexistent-dir/x.db");
  ASSERT_TRUE(db.ok());
  EXPECT_EQ(errText(db.value->Ping()), "unable to open database file");
  EXPECT_EQ(errText(open()->Ping()), "<nil>");
  auto drivers = sql::driver::Drivers();
  // The expected list is in alphabetical order; a newly registered driver has to be added here.
  EXPECT_EQ(drivers, (std::vector<std::string>{"mssql", "mysql", "sqlite3", "sqlserver"}));
}

TEST(SQLite, ValuesByDeclaredType) {
  auto db = open();
  // One column for each kind of argument that bind handles, so the INSERT and the SELECT below
  // check both directions.
  ASSERT_FALSE(db->Exec("CREATE TABLE t (i INTEGER, r REAL, s TEXT, b BLOB, f BOOLEAN, d DATETIME, "
                        "dd DATE, n TEXT, v VARCHAR(10))").err);
  auto ins = db->Exec("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {int64_t(-3), 2.5, std::string("hi"), sql::Bytes{"hi"}, true,
                       gt::Date(2021, 3, 4, 5, 6, 7, 800000000, gt::FixedZone("", 7200)),
                       std::string("2020-01-02"), sql::Value{}, std::string("x'y")});
  ASSERT_FALSE(ins.err) << ins.err->text;
  EXPECT_EQ(ins.value.lastInsertId.value, 1);
  EXPECT_EQ(ins.value.rowsAffected.value, 1);
  // The time returns with its +02:00 offset because bind writes the offset into the text. The DATE
  // column was given a plain string, which the last, date-only layout reads as UTC.
  EXPECT_EQ(firstRow(db, "SELECT * FROM t"),
            (std::vector<std::string>{"int64 -3", "float64 2.5", "string hi", "[]uint8 [104 105]",
                                      "bool true", "time.Time 2021-03-04 05:06:07.8 +0200 +0200",
                                      "time.Time 2020-01-02 00:00:00 +0000 UTC", "<nil> <nil>",
                                      "string x'y"}));
  // Expressions have no declared type: the storage class decides.
  EXPECT_EQ(firstRow(db, "SELECT 1, 1.0, 'a', x'00ff', NULL, 1e300*1e10"),
            (std::vector<std::string>{"int64 1", "float64 1", "string a", "[]uint8 [0 255]",
                                      "<nil> <nil>", "float64 +Inf"}));
  // A time stored as Unix seconds or milliseconds in a DATETIME column.
  ASSERT_FALSE(db->Exec("UPDATE t SET d = ?", {int64_t(1600000000123)}).err);
  // 1600000000123 is above the 1000000000000 threshold, so it is taken as 1600000000 seconds and
  // 123 milliseconds.
  EXPECT_EQ(firstRow(db, "SELECT d FROM t"),
            (std::vector<std::string>{"time.Time 2020-09-13 12:26:40.123 +0000 UTC"}));
  // The Rows handle is a temporary, so its connection is released at the end of this line.
  auto types = db->Query("SELECT i, v, 1 FROM t").value->ColumnTypes().value;
  ASSERT_EQ(types.size(), 3u);
  EXPECT_EQ(types[0].databaseTypeName, "INTEGER");
  EXPECT_EQ(types[1].databaseTypeName, "VARCHAR(10)");
  // The literal 1 has no declared type, which comes out as an empty name and not as an error.
  EXPECT_EQ(types[2].databaseTypeName, "");
}

TEST(SQLite, ArgumentsAreBoundNotSpliced) {
  auto db = open();
  ASSERT_FALSE(db->Exec("CREATE TABLE u (name TEXT)").err);
  // Put straight into the SQL text, the quote would end the literal and the DROP TABLE would run.
  // Bound, it is only a value.
  std::string evil = "x'); DROP TABLE u; --";
  ASSERT_FALSE(db->Exec("INSERT INTO u VALUES (?)", {evil}).err);
  // The count shows that the table still exists and holds exactly one row, with the text
  // unchanged.
  EXPECT_EQ(firstRow(db, "SELECT name, count(*) FROM u"),
            (std::vector<std::string>{"string " + evil, "int64 1"}));
  EXPECT_EQ(firstRow(db, "SELECT count(*) FROM u WHERE name = ?", {evil}),
            (std::vector<std::string>{"int64 1"}));
  // Argument counts: the driver's own check on direct queries, the layer's on statements.
  EXPECT_EQ(errText(db->Exec("INSERT INTO u VALUES (?)").err),
            "not enough args to execute query: want 1 got 0");
  auto st = db->Prepare("SELECT ? + ?");
  ASSERT_TRUE(st.ok());
  // Refused before the statement runs; without that check the missing operand would read as NULL.
  EXPECT_EQ(errText(st.value->Exec({int64_t(1)}).err), "sql: expected 2 arguments, got 1");
  int64_t sum = 0;
  EXPECT_EQ(errText(st.value->QueryRow({int64_t(1), int64_t(2)}).Scan({&sum})), "<nil>");
  EXPECT_EQ(sum, 3);
  st.value->Close();
  EXPECT_EQ(errText(st.value->Exec({}).err), "sql: statement is closed");
  // Several statements in one Exec, each taking its own arguments.
  auto r = db->Exec("INSERT INTO u VALUES (?); INSERT INTO u VALUES (?), (?);",
                    {std::string("a"), std::string("b"), std::string("c")});
  ASSERT_FALSE(r.err) << r.err->text;
  // Only the last statement of the text is reported: it added "b" and "c", while the row "a" from
  // the first is not counted.
  EXPECT_EQ(r.value.rowsAffected.value, 2);
  // The first test string took rowid 1, and "a", "b" and "c" took 2, 3 and 4. The INSERT refused
  // above for its missing argument used none.
  EXPECT_EQ(r.value.lastInsertId.value, 4);
}

TEST(SQLite, RowsAndRowErrors) {
  auto db = open();
  // The INSERT compiles only because the driver runs the CREATE TABLE before it prepares the next
  // statement.
  ASSERT_FALSE(db->Exec("CREATE TABLE t (x TEXT, y INTEGER); INSERT INTO t VALUES ('a', 1), (NULL, 2)").err);
  auto rows = db->Query("SELECT x, y FROM t ORDER BY y").value;
  std::string x;
  int64_t y;
  EXPECT_EQ(errText(rows->Scan({&x, &y})), "sql: Scan called without calling Next");
  ASSERT_TRUE(rows->Next());
  // A Scan with the wrong number of destinations does not use up the row, so the next line can
  // still read it.
  EXPECT_EQ(errText(rows->Scan({&x})), "sql: expected 2 destination arguments in Scan, not 1");
  EXPECT_EQ(errText(rows->Scan({&x, &y})), "<nil>");
  EXPECT_EQ(x + std::to_string(y), "a1");
  ASSERT_TRUE(rows->Next());
  // The second row holds NULL in x, which a plain string cannot take.
  EXPECT_EQ(errText(rows->Scan({&x, &y})),
            "sql: Scan error on column index 0, name \"x\": converting NULL to string is unsupported");
  sql::NullString ns;
  // The same row is scanned again after the failure, this time into a type that can hold NULL.
  EXPECT_EQ(errText(rows->Scan({&ns, &y})), "<nil>");
  EXPECT_FALSE(ns.Valid);
  // Reaching the end also closes the rows and frees their connection, although the handle stays in
  // scope. The queries below need that very connection, as a new one to ":memory:" would have no
  // table t.
  EXPECT_FALSE(rows->Next());
  EXPECT_EQ(errText(rows->Err()), "<nil>");
  EXPECT_EQ(errText(rows->Scan({&x, &y})), "sql: Rows are closed");
  EXPECT_EQ(errText(rows->Columns().err), "sql: Rows are closed");

  // QueryRow: no rows, a query error, a scan error.
  auto none = db->QueryRow("SELECT x FROM t WHERE y > 5").Scan({&x});
  ASSERT_TRUE(none);
  EXPECT_EQ(none->kind, sql::Error::NoRows);
  EXPECT_EQ(none->text, "sql: no rows in result set");
  // QueryRow returns no error itself; the Row carries it until Scan.
  EXPECT_EQ(errText(db->QueryRow("SELEC 1").Scan({&x})), "near \"SELEC\": syntax error");
  EXPECT_EQ(errText(db->QueryRow("SELECT nosuch FROM t").Scan({&x})), "no such column: nosuch");
  sql::Bytes raw;
  EXPECT_EQ(errText(db->QueryRow("SELECT x FROM t").Scan({sql::Dest::rawBytes(&raw)})),
            "sql: RawBytes isn't allowed on Row.Scan");
  // Every connection went back to the pool.
  EXPECT_EQ(db->Stats().InUse, 0);
}

TEST(SQLite, TransactionsCommitAndRollback) {
  // A file lets every pooled connection see the same data. The process id keeps parallel runs
  // apart.
  auto path = std::filesystem::temp_directory_path() / ("zerl_sql_tx_" + std::to_string(::getpid()) + ".db");
  // A file left by an aborted run would make the CREATE TABLE fail.
  std::filesystem::remove(path);
  auto db = open(path.string());
  ASSERT_FALSE(db->Exec("CREATE TABLE t (v INTEGER)").err);
  auto count = [&] {
    // Starts at -1, so a failed Scan cannot pass for an empty table.
    int64_t n = -1;
    db->QueryRow("SELECT count(*) FROM t").Scan({&n});
    return n;
  };
  {
    auto tx = db->Begin().value;
    ASSERT_FALSE(tx->Exec("INSERT INTO t VALUES (?)", {int64_t(1)}).err);
    auto st = tx->Prepare("INSERT INTO t VALUES (?)").value;
    ASSERT_FALSE(st->Exec({int64_t(2)}).err);
    // Left open on purpose, so that Rollback has a result set to close.
    auto rows = tx->Query("SELECT v FROM t").value;
    EXPECT_TRUE(rows->Next());
    EXPECT_EQ(errText(tx->Rollback()), "<nil>");
    // Rollback closed the open rows and the statement.
    EXPECT_FALSE(rows->Next());
    EXPECT_EQ(errText(st->Exec({int64_t(3)}).err), "sql: statement is closed");
    EXPECT_EQ(errText(tx->Commit()), "sql: transaction has already been committed or rolled back");
    // Compares the kind and not the text, since callers tell this case apart by kind.
    EXPECT_EQ(tx->Exec("SELECT 1").err->kind, sql::Error::TxDone);
  }
  // Both inserts are gone, the direct one and the one through the prepared statement.
  EXPECT_EQ(count(), 0);
  {
    auto tx = db->Begin().value;
    ASSERT_FALSE(tx->Exec("INSERT INTO t VALUES (1), (2)").err);
    EXPECT_EQ(errText(tx->Commit()), "<nil>");
  }
  EXPECT_EQ(count(), 2);
  {
    auto tx = db->Begin().value;
    // No Commit follows, so the destructor of tx at the closing brace has to undo the DELETE.
    tx->Exec("DELETE FROM t");
  }  // dropped without commit: rolled back
  EXPECT_EQ(count(), 2);
  // Closes the connections before the file is removed, as some platforms refuse to delete an open
  // file.
  db->Close();
  std::filesystem::remove(path);
}

TEST(SQLite, PoolAndClose) {
  auto path = std::filesystem::temp_directory_path() / ("zerl_sql_pool_" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(path);
  auto db = open(path.string());
  ASSERT_FALSE(db->Exec("CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1), (2), (3)").err);
  // Two result sets open at once take two connections; closing gives both back.
  auto a = db->Query("SELECT v FROM t").value;
  // a still holds its connection, so the pool has to open another one.
  auto b = db->Query("SELECT v FROM t").value;
  EXPECT_EQ(db->Stats().InUse, 2);
  a->Close();
  // Dropping the last handle must release the connection just as Close does for a.
  b.reset();
  EXPECT_EQ(db->Stats().InUse, 0);
  // Two idle connections are exactly the default limit, so neither is closed on release.
  EXPECT_EQ(db->Stats().Idle, 2);

  // With one connection allowed, a second query waits until the first gives it back.
  db->SetMaxOpenConns(1);
  // Lowering the limit closes the surplus idle connection at once, without waiting for its next
  // use.
  EXPECT_EQ(db->Stats().Idle, 1);
  auto held = db->Query("SELECT v FROM t").value;
  // QueryRow blocks in the pool here until held is closed. Capturing by reference works because
  // the thread is joined before db goes out of scope.
  std::thread t([&] {
    int64_t n = 0;
    db->QueryRow("SELECT count(*) FROM t").Scan({&n});
    EXPECT_EQ(n, 3);
  });
  // Gives the thread time to reach the wait. Should it start later, the test still passes but no
  // longer covers the waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  held->Close();
  t.join();

  // The limit is still 1, so conn now holds the only connection. Until it is closed, a query
  // through db would wait, which is why the lines below go through conn and cst.
  auto conn = db->Conn().value;
  EXPECT_EQ(errText(conn->Ping()), "<nil>");
  auto cst = conn->Prepare("SELECT count(*) FROM t").value;
  int64_t cn = 0;
  EXPECT_EQ(errText(cst->QueryRow().Scan({&cn})), "<nil>");
  EXPECT_EQ(cn, 3);
  EXPECT_EQ(errText(conn->Close()), "<nil>");
  EXPECT_EQ(errText(conn->Close()), "sql: connection is already closed");
  EXPECT_EQ(errText(conn->Exec("SELECT 1").err), "sql: connection is already closed");
  // Closing conn also closed the statement prepared on it, although cst was never closed itself.
  EXPECT_EQ(errText(cst->Exec().err), "sql: statement is closed");

  db->Close();
  // The handle stays usable after Close and answers with an error.
  EXPECT_EQ(errText(db->Ping()), "sql: database is closed");
  EXPECT_EQ(errText(db->Exec("SELECT 1").err), "sql: database is closed");
  std::filesystem::remove(path);
}

TEST(SQLite, DSNParameters) {
  auto r = sql::DB::Open("sqlite3", "file:zerl_dsn_test?mode=memory&_txlock=bogus");
  ASSERT_TRUE(r.ok());
  // Open took the bad parameter without complaint, because the text is parsed only when a
  // connection is made.
  EXPECT_EQ(errText(r.value->Ping()), "Invalid _txlock: bogus");
  // A URI with mode=memory and shared cache: two connections see one database.
  auto db = open("file:zerl_shared_test?mode=memory&cache=shared&_loc=UTC");
  ASSERT_FALSE(db->Exec("CREATE TABLE s (v INTEGER)").err);
  auto keep = db->Query("SELECT 1").value;  // holds the first connection
  // With the first connection taken by keep, this query needs a second one. A count of 0 and not
  // "no such table" proves that both see the same database.
  EXPECT_EQ(firstRow(db, "SELECT count(*) FROM s"), (std::vector<std::string>{"int64 0"}));
}

}  // namespace
