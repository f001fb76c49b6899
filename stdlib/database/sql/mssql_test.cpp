// The "sqlserver" and "mssql" drivers without a server: connection texts, placeholders,
// parameter declarations and a refused connection.
#include <gtest/gtest.h>

#include "stdlib/database/sql/mariadb_server.h"
#include "stdlib/database/sql/mssql_dsn.h"
#include "stdlib/database/sql/sql.h"

namespace sql = zerl::gostd::sql;
namespace gt = zerl::gostd::time;

namespace {

std::string errText(const std::optional<sql::Error>& e) { return e ? e->text : "<nil>"; }

TEST(MSSQLDSN, Parse) {
  struct Case {
    std::string dsn, want;  // host|instance|port|user|password|database|encrypt|timeout, or the error
  } cases[] = {
      {"sqlserver://sa:p%40ss@db.example:1444?database=shop&connection+timeout=30",
       "db.example||1444|sa|p@ss|shop||30"},
      {"sqlserver://u:pw@host/SQLExpress?database=x&encrypt=disable", "host|SQLExpress|1433|u|pw|x|disable|0"},
      {"sqlserver://u@[::1]:5000", "::1||5000|u||||0"},
      {"server=h1;user id=u;password=p w;port=1500;database=d", "h1||1500|u|p w|d||0"},
      {"Data Source=h2\\INST;UID=u;PWD=p;Initial Catalog=c;Encrypt=true", "h2|INST|1433|u|p|c|true|0"},
      {"server=h3,2000;user id=u", "h3||2000|u||||0"},
      {"server=.;user id=u", "localhost||1433|u||||0"},
      {"server=h;port=99999", "invalid tcp port '99999': strconv.ParseUint: parsing \"99999\": value out of range"},
      {"server=h;connection timeout=soon",
       "invalid connection timeout 'soon': strconv.ParseUint: parsing \"soon\": invalid syntax"},
      {"server=h;encrypt=maybe", "invalid encrypt 'maybe': strconv.ParseBool: parsing \"maybe\": invalid syntax"},
  };
  for (const auto& c : cases) {
    auto r = sql::mssql::Parse(c.dsn);
    std::string got;
    if (!r.ok()) got = r.err->text;
    else {
      const auto& g = r.value;
      got = g.host + "|" + g.instance + "|" + std::to_string(g.port) + "|" + g.user + "|" + g.password + "|" +
            g.database + "|" + g.encrypt + "|" + std::to_string(g.connTimeout);
    }
    EXPECT_EQ(got, c.want) << c.dsn;
  }
  EXPECT_EQ(errText(sql::DB::Open("sqlserver", "server=h;port=x").err),
            "invalid tcp port 'x': strconv.ParseUint: parsing \"x\": invalid syntax");
}

TEST(MSSQL, PlaceholdersAndParameters) {
  struct Case {
    std::string in, legacy;
    int count;
  } cases[] = {
      {"SELECT * FROM t WHERE a = ? AND b = ?", "SELECT * FROM t WHERE a = @p1 AND b = @p2", 2},
      {"SELECT $2, $1, :3", "SELECT @p2, @p1, @p3", 3},
      {"SELECT '?', \"a?\", [b?], 'it''s ?' -- ?\n, ? /* ? */",
       "SELECT '?', \"a?\", [b?], 'it''s ?' -- ?\n, @p1 /* ? */", 1},
      {"SELECT @p1, @name", "SELECT @p1, @name", 0},
  };
  for (const auto& c : cases) {
    auto r = sql::mssql::rewritePlaceholders(c.in, true);
    EXPECT_EQ(r.query, c.legacy);
    EXPECT_EQ(r.count, c.count) << c.in;
    auto native = sql::mssql::rewritePlaceholders(c.in, false);
    EXPECT_EQ(native.query, c.in);
    EXPECT_EQ(native.count, -1);
  }
  EXPECT_EQ(sql::mssql::paramDecl({int64_t(1), 2.5, true, std::string("héllo"), std::string(""),
                                   std::string(5000, 'x'), sql::Bytes{"ab"}, sql::Value{},
                                   gt::Date(2020, 1, 2, 3, 4, 5, 0, gt::UTC())}),
            "@p1 bigint,@p2 float,@p3 bit,@p4 nvarchar(5),@p5 nvarchar(max),@p6 nvarchar(max),"
            "@p7 varbinary(2),@p8 nvarchar(1),@p9 datetimeoffset(7)");
}

TEST(MSSQL, RefusedConnection) {
  int port = sql::testing::deadPort();
  std::string addr = "127.0.0.1:" + std::to_string(port);
  for (auto [name, dsn] : {std::pair<std::string, std::string>{"sqlserver", "sqlserver://sa:Never-Shown-77@" + addr + "?database=x"},
                           {"mssql", "server=127.0.0.1;port=" + std::to_string(port) + ";user id=sa;password=Never-Shown-77"}}) {
    auto db = sql::DB::Open(name, dsn);
    ASSERT_TRUE(db.ok()) << errText(db.err);
    auto e = db.value->Ping();
    EXPECT_EQ(errText(e), "unable to open tcp connection with host '" + addr + "': dial tcp " + addr +
                              ": connect: connection refused") << name;
    EXPECT_EQ(errText(e).find("Never-Shown-77"), std::string::npos);
  }
}

}  // namespace
