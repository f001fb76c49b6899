// Driver "sqlite3" over libsqlite3. Values come back by the column's declared type as the
// usual Go driver gives them: text as string, blobs as []byte, integers as int64 (bool for
// "boolean", time for "date"/"datetime"/"timestamp"), reals as float64.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "stdlib/database/sql/drivers.h"
#include "stdlib/database/sql/urlquery.h"
#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::sql::driver {

namespace {

namespace sc = zerl::gostd::strconv;

// Tried from top to bottom when text is read back, and the first layout that fits wins; a bare
// "2020-01-02" falls through to the last. The first entry is also the layout in which bind writes
// a time, so changing the order changes what is stored.
constexpr std::string_view kTimestampFormats[] = {
    "2006-01-02 15:04:05.999999999-07:00",
    "2006-01-02T15:04:05.999999999-07:00",
    "2006-01-02 15:04:05.999999999",
    "2006-01-02T15:04:05.999999999",
    "2006-01-02 15:04:05",
    "2006-01-02T15:04:05",
    "2006-01-02 15:04",
    "2006-01-02T15:04",
    "2006-01-02",
};

// sqlite3_errmsg describes the latest call on the connection, so take it before the next sqlite3
// call on that handle can replace it.
Error lastError(sqlite3* db) { return errorf(sqlite3_errmsg(db)); }

// The cast is needed because std::tolower is undefined for a negative char, which bytes above 127
// can be.
std::string lower(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The settings parsed from one data source name. They are per connection, as each Connect parses
// them anew.
struct Options {
  std::string name;  // what sqlite3_open_v2 gets
  // Null when no _loc is given: integer times then come out in UTC, and text times keep the offset
  // they were written with.
  const time::Location* loc = nullptr;
  // In milliseconds, the unit of sqlite3_busy_timeout.
  int busyTimeout = 5000;
  std::optional<bool> foreignKeys;
  // The complete statement that Begin executes, not just a mode word. Plain BEGIN is deferred, so
  // SQLite takes its locks only at the first read or write.
  std::string txlock = "BEGIN";
  std::string journalMode;
};

// Connect calls this, so a bad parameter is reported by the first use of a connection and not by
// DB::Open. Keys that match no branch are skipped without an error.
Result<Options> parseDSN(std::string_view dsn) {
  Options o;
  o.name = std::string(dsn);
  size_t q = dsn.find('?');
  // With no '?' or with one as the very first character, the whole text is the file name and there
  // are no parameters.
  if (q == std::string_view::npos || q < 1) return {o, std::nullopt};
  auto params = parseQuery(dsn.substr(q + 1));
  if (!params.ok()) return {o, params.err};
  for (const auto& [k, v] : params.value) {
    if (k == "_loc") {
      if (v == "auto") o.loc = time::Local();
      else if (!v.empty()) {
        auto l = time::LoadLocation(v);
        if (!l.ok()) return {o, errorf("Invalid _loc: " + v + ": " + *l.err)};
        o.loc = l.value;
      }
    } else if (k == "_busy_timeout" || k == "_timeout") {
      auto n = sc::ParseInt(v, 10, 64);
      if (!n.ok()) return {o, errorf("Invalid " + k + ": " + v + ": " + n.err->Error())};
      o.busyTimeout = int(n.value);
    } else if (k == "_foreign_keys" || k == "_fk") {
      auto b = sc::ParseBool(v);
      if (!b.ok()) return {o, errorf("Invalid " + k + ": " + v + ", expecting boolean value of '0 1 false true no yes off on'")};
      o.foreignKeys = b.value;
    } else if (k == "_txlock") {
      if (v == "immediate") o.txlock = "BEGIN IMMEDIATE";
      else if (v == "exclusive") o.txlock = "BEGIN EXCLUSIVE";
      else if (v == "deferred") o.txlock = "BEGIN";
      else return {o, errorf("Invalid _txlock: " + v)};
    } else if (k == "_journal_mode" || k == "_journal") {
      std::string u = v;
      for (auto& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
      if (u != "DELETE" && u != "TRUNCATE" && u != "PERSIST" && u != "MEMORY" && u != "WAL" && u != "OFF")
        return {o, errorf("Invalid " + k + ": " + v + ", expecting value of 'DELETE TRUNCATE PERSIST MEMORY WAL OFF'")};
      o.journalMode = u;
    }
  }
  // Only a URI file name keeps its query; the driver's own parameters are ignored by SQLite.
  if (dsn.substr(0, 5) != "file:") o.name = std::string(dsn.substr(0, q));
  return {o, std::nullopt};
}

class SQLiteConn;

// One prepared statement; rows step it in place.
class SQLiteStmt : public Stmt, public std::enable_shared_from_this<SQLiteStmt> {
 public:
  // Takes ownership of s and finalizes it in the destructor. c is only borrowed, so bind, Exec and
  // Query need the connection object to be alive.
  SQLiteStmt(SQLiteConn* c, sqlite3_stmt* s) : c_(c), s_(s) {}
  // Does not touch c_, so a statement may be destroyed after its connection: sqlite3_close_v2
  // keeps the handle until the last statement is finalized.
  ~SQLiteStmt() override { sqlite3_finalize(s_); }
  // SQLite returns the highest parameter index, not the number of question marks: "SELECT ?3"
  // gives 3, and a named parameter used twice counts once.
  int NumInput() override { return sqlite3_bind_parameter_count(s_); }
  Result<ExecResult> Exec(const Args& args) override;
  Result<std::unique_ptr<Rows>> Query(const Args& args) override;
  // Binds args[from] to args[from + n - 1] to the parameters 1 to n. The caller must have checked
  // that so many arguments exist.
  std::optional<Error> bind(const Args& args, size_t from, size_t n);
  sqlite3_stmt* raw() const { return s_; }
  SQLiteConn* conn() const { return c_; }

 private:
  SQLiteConn* c_;
  sqlite3_stmt* s_;
};

// A cursor over a statement that is already bound. It shares ownership of the statement, so rows
// from a direct query keep it alive after the local handle in Conn's Query is gone.
class SQLiteRows : public Rows {
 public:
  SQLiteRows(std::shared_ptr<SQLiteStmt> st, const time::Location* loc)
      : st_(std::move(st)), loc_(loc) {
    sqlite3_stmt* s = st_->raw();
    int n = sqlite3_column_count(s);
    for (int i = 0; i < n; i++) {
      const char* name = sqlite3_column_name(s, i);
      // Null for an expression such as "SELECT 1". It is kept as "", which matches none of the
      // special cases in column, so the storage class alone decides there.
      const char* dt = sqlite3_column_decltype(s, i);
      cols_.push_back(name ? name : "");
      decl_.push_back(lower(dt ? dt : ""));
    }
  }
  ~SQLiteRows() override { Close(); }
  const std::vector<std::string>& Columns() override { return cols_; }
  std::vector<ColumnType> ColumnTypes() override {
    std::vector<ColumnType> out;
    for (size_t i = 0; i < cols_.size(); i++) {
      std::string u = decl_[i];
      for (auto& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
      out.push_back(ColumnType{cols_[i], u, {}, {}, {}});
    }
    return out;
  }
  std::optional<Error> Next(std::vector<Value>& dest) override;
  // The reset ends the read and with it the statement's hold on the database; a prepared statement
  // can then be bound again. Dropping st_ makes a second Close do nothing and a later Next report
  // the end.
  std::optional<Error> Close() override {
    if (st_) sqlite3_reset(st_->raw());
    st_.reset();
    return std::nullopt;
  }

 private:
  Value column(int i);
  std::shared_ptr<SQLiteStmt> st_;
  const time::Location* loc_;
  std::vector<std::string> cols_, decl_;
};

class SQLiteConn : public Conn {
 public:
  // Takes ownership of db; Close, also run by the destructor, gives it up.
  SQLiteConn(sqlite3* db, Options o) : db_(db), o_(std::move(o)) {}
  ~SQLiteConn() override { Close(); }
  sqlite3* db() const { return db_; }
  const time::Location* loc() const { return o_.loc; }

  // Prepares the first statement of text; *tail gets the rest. A text of only blanks or
  // comments gives a null statement.
  Result<std::shared_ptr<SQLiteStmt>> prepareOne(std::string_view text, std::string_view* tail) {
    if (!db_) return {nullptr, errorf("sql: connection is already closed")};
    sqlite3_stmt* s = nullptr;
    const char* t = nullptr;
    // The length is passed because a string_view need not end in a NUL byte.
    int rc = sqlite3_prepare_v2(db_, text.data(), int(text.size()), &s, &t);
    if (rc != SQLITE_OK) return {nullptr, lastError(db_)};
    // t points into text just past the first statement. For "A; B" the tail is " B", with its
    // leading blank.
    if (tail) *tail = text.substr(size_t(t - text.data()));
    if (!s) return {nullptr, std::nullopt};
    return {std::make_shared<SQLiteStmt>(this, s), std::nullopt};
  }

  Result<std::shared_ptr<Stmt>> Prepare(std::string_view query) override {
    std::string_view tail;
    auto r = prepareOne(query, &tail);
    if (!r.ok()) return {nullptr, r.err};
    if (!r.value) {
      // Go's driver prepares an empty statement that does nothing; keep that shape.
      auto e = prepareOne("SELECT 1 WHERE 0", nullptr);
      return {e.value, e.err};
    }
    return {r.value, std::nullopt};
  }

  // Runs each statement of the text in turn, each taking its share of the arguments.
  Result<ExecResult> Exec(std::string_view query, const Args& args) override {
    // Index of the first argument not yet used. It grows only by an na that was checked against
    // the rest, so args.size() - start cannot wrap below zero.
    size_t start = 0;
    ExecResult last{{0, std::nullopt}, {0, std::nullopt}};
    while (true) {
      std::string_view tail;
      // Each statement is prepared only after the one before it has run. In "CREATE TABLE t ...;
      // INSERT INTO t ..." the INSERT would not compile earlier, because t would not exist yet.
      auto st = prepareOne(query, &tail);
      if (!st.ok()) return {{}, st.err};
      if (st.value) {
        size_t na = size_t(st.value->NumInput());
        if (args.size() - start < na)
          return {{}, errorf("not enough args to execute query: want " + std::to_string(na) +
                             " got " + std::to_string(args.size()))};
        if (auto e = st.value->bind(args, start, na)) return {{}, e};
        // The empty argument list makes SQLiteStmt::Exec skip its own bind, which would clear the
        // values bound just above.
        auto r = st.value->Exec({});
        if (!r.ok()) return r;
        last = r.value;
        start += na;
      }
      // A tail that holds only a comment is not blank here. It goes round once more, gives a null
      // statement, and the loop ends on the empty tail after it.
      if (blank(tail)) return {last, std::nullopt};
      query = tail;
    }
  }

  Result<std::unique_ptr<Rows>> Query(std::string_view query, const Args& args) override {
    size_t start = 0;
    while (true) {
      std::string_view tail;
      auto st = prepareOne(query, &tail);
      if (!st.ok()) return {nullptr, st.err};
      if (!st.value) {
        if (blank(tail)) {  // nothing to run: no rows
          auto none = prepareOne("SELECT 1 WHERE 0", nullptr);
          if (!none.ok()) return {nullptr, none.err};
          return {std::make_unique<SQLiteRows>(none.value, o_.loc), std::nullopt};
        }
        query = tail;
        continue;
      }
      size_t na = size_t(st.value->NumInput());
      if (args.size() - start < na)
        return {nullptr, errorf("not enough args to execute query: want " + std::to_string(na) +
                                " got " + std::to_string(args.size() - start))};
      if (auto e = st.value->bind(args, start, na)) return {nullptr, e};
      start += na;
      // Nothing has been stepped yet. The statement runs as Next is called, so errors from running
      // it come out of Next and not from here.
      if (blank(tail)) return {std::make_unique<SQLiteRows>(st.value, o_.loc), std::nullopt};
      // Statements before the last run to their end; the last one gives the rows.
      auto r = st.value->Exec({});
      if (!r.ok()) return {nullptr, r.err};
      query = tail;
    }
  }

  std::optional<Error> Begin() override { return simple(o_.txlock); }
  std::optional<Error> Commit() override { return simple("COMMIT"); }
  std::optional<Error> Rollback() override { return simple("ROLLBACK"); }
  // Checks only that the handle is open, without reading the database; Connect has already opened
  // the file.
  std::optional<Error> Ping() override {
    if (!db_) return errorf("Connection was closed");
    return std::nullopt;
  }
  void Close() override {
    // sqlite3_close would refuse with SQLITE_BUSY while statements are unfinalized. The v2 call
    // accepts them and frees the handle after the last one.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
  }

 private:
  static bool blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  }
  std::optional<Error> simple(const std::string& sql) {
    if (!db_) return errorf("sql: connection is already closed");
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
      // The text is copied before sqlite3_free releases msg. SQLite may leave msg null, hence the
      // fallback; freeing null does nothing.
      std::string m = msg ? msg : sqlite3_errmsg(db_);
      sqlite3_free(msg);
      return errorf(m);
    }
    return std::nullopt;
  }

  sqlite3* db_;
  Options o_;
};

std::optional<Error> SQLiteStmt::bind(const Args& args, size_t from, size_t n) {
  // SQLite rejects a bind on a statement that is in the middle of stepping, so the reset comes
  // first. A reset keeps the old bindings, so they are cleared separately.
  sqlite3_reset(s_);
  sqlite3_clear_bindings(s_);
  for (size_t i = 0; i < n; i++) {
    const Value& v = args[from + i];
    // SQLite numbers parameters from 1. With from = 1, args[1] goes to position 1 of the second
    // statement.
    int pos = int(i + 1), rc = SQLITE_OK;
    // The labels are the positions of the alternatives in Value, so they must follow the order in
    // which the variant lists them.
    switch (v.index()) {
      case VNil: rc = sqlite3_bind_null(s_, pos); break;
      case VInt64: rc = sqlite3_bind_int64(s_, pos, std::get<int64_t>(v)); break;
      case VFloat64: rc = sqlite3_bind_double(s_, pos, std::get<double>(v)); break;
      case VBool: rc = sqlite3_bind_int(s_, pos, std::get<bool>(v) ? 1 : 0); break;
      case VBytes: {
        const auto& b = std::get<Bytes>(v);
        // A nil slice is stored as NULL, while an empty one that is not nil becomes a blob of
        // length zero.
        if (b.nil) rc = sqlite3_bind_null(s_, pos);
        else if (b.data.empty()) rc = sqlite3_bind_zeroblob(s_, pos, 0);
        else rc = sqlite3_bind_blob64(s_, pos, b.data.data(), b.data.size(), SQLITE_TRANSIENT);
        break;
      }
      case VString: {
        const auto& s = std::get<std::string>(v);
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. Rows are stepped later,
        // when the arguments may be gone.
        rc = sqlite3_bind_text64(s_, pos, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
      }
      case VTime: {
        // The offset is written out, so the zone survives the round trip: 05:06:07.8 at +02:00 is
        // stored as "2021-03-04 05:06:07.8+02:00". This string dies with the case block, so it too
        // must be copied by SQLite.
        std::string s = std::get<time::Time>(v).Format(kTimestampFormats[0]);
        rc = sqlite3_bind_text64(s_, pos, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
      }
    }
    if (rc != SQLITE_OK) return lastError(c_->db());
  }
  return std::nullopt;
}

Result<ExecResult> SQLiteStmt::Exec(const Args& args) {
  if (!args.empty())
    if (auto e = bind(args, 0, args.size())) return {{}, e};
  int rc;
  // Rows are dropped, but the statement must still be stepped to SQLITE_DONE to take full effect.
  while ((rc = sqlite3_step(s_)) == SQLITE_ROW) {}
  if (rc != SQLITE_DONE) {
    Error e = lastError(c_->db());
    sqlite3_reset(s_);
    return {{}, e};
  }
  sqlite3_reset(s_);
  sqlite3* db = c_->db();
  // Both numbers belong to the connection, not to the statement, so they must be read before
  // anything else runs on it. A CREATE TABLE leaves them as the last INSERT set them.
  return {{{sqlite3_last_insert_rowid(db), std::nullopt}, {sqlite3_changes(db), std::nullopt}},
          std::nullopt};
}

// The count is not compared here: a missing argument would read as NULL, and a surplus one fails
// in the sqlite3_bind call. The rows step this very statement, so binding it again resets a result
// set still being read from it.
Result<std::unique_ptr<Rows>> SQLiteStmt::Query(const Args& args) {
  if (auto e = bind(args, 0, args.size())) return {nullptr, e};
  return {std::make_unique<SQLiteRows>(shared_from_this(), c_->loc()), std::nullopt};
}

// Error::End marks the regular end, as opposed to a real failure. The caller must stop there,
// because another sqlite3_step would run the statement from the start. dest may not be longer than
// the column list.
std::optional<Error> SQLiteRows::Next(std::vector<Value>& dest) {
  if (!st_) return Error{Error::End, "EOF"};
  int rc = sqlite3_step(st_->raw());
  if (rc == SQLITE_DONE) return Error{Error::End, "EOF"};
  if (rc != SQLITE_ROW) {
    Error e = lastError(st_->conn()->db());
    sqlite3_reset(st_->raw());
    return e;
  }
  for (size_t i = 0; i < dest.size(); i++) dest[i] = column(int(i));
  return std::nullopt;
}

// The storage class of the value itself is looked at first, since SQLite lets a column hold other
// types than declared; the declared type only refines integers and text.
Value SQLiteRows::column(int i) {
  sqlite3_stmt* s = st_->raw();
  const std::string& decl = decl_[size_t(i)];
  // The whole declared type must match: "datetime" is a time, "datetime(6)" is not.
  bool isTime = decl == "timestamp" || decl == "datetime" || decl == "date";
  switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: {
      int64_t v = sqlite3_column_int64(s, i);
      if (isTime) {
        // 13 digits and more are milliseconds: too large for seconds.
        time::Time t = (v > 1000000000000LL || v < -1000000000000LL)
                           ? time::Unix(0, v * 1000000)
                           : time::Unix(v, 0);
        // Fixes the zone at UTC when no _loc is given.
        t = t.UTC();
        if (loc_) t = t.In(loc_);
        return t;
      }
      // Only positive values count as true, so -1 reads as false.
      if (decl == "boolean") return v > 0;
      return v;
    }
    case SQLITE_FLOAT: return sqlite3_column_double(s, i);
    case SQLITE_BLOB: {
      const void* p = sqlite3_column_blob(s, i);
      int n = sqlite3_column_bytes(s, i);
      return Bytes{p ? std::string(static_cast<const char*>(p), size_t(n)) : std::string()};
    }
    case SQLITE_NULL: return Value{};
    default: {
      const unsigned char* p = sqlite3_column_text(s, i);
      // Asked after sqlite3_column_text, which may convert the value and so change its length. The
      // explicit length also keeps NUL bytes inside the text.
      int n = sqlite3_column_bytes(s, i);
      std::string text(reinterpret_cast<const char*>(p ? p : reinterpret_cast<const unsigned char*>("")), size_t(n));
      if (!isTime) return text;
      std::string_view sv = text;
      // None of the layouts accepts a literal Z. Without it the text has no zone and is read as
      // UTC, which is what Z means.
      if (!sv.empty() && sv.back() == 'Z') sv.remove_suffix(1);
      time::Time t;
      for (auto f : kTimestampFormats) {
        // UTC applies only to text without an offset; "+02:00" in the text wins. If no layout
        // fits, t keeps its default value and no error is returned.
        auto r = time::ParseInLocation(f, sv, time::UTC());
        if (r.ok()) {
          t = r.value;
          break;
        }
      }
      if (loc_) t = t.In(loc_);
      return t;
    }
  }
}

class SQLiteConnector : public Connector {
 public:
  explicit SQLiteConnector(std::string dsn) : dsn_(std::move(dsn)) {}
  Result<std::unique_ptr<Conn>> Connect() override {
    auto o = parseDSN(dsn_);
    if (!o.ok()) return {nullptr, o.err};
    sqlite3* db = nullptr;
    // SQLITE_OPEN_URI makes "file:" names work, and FULLMUTEX lets one connection be used from
    // different threads.
    int rc = sqlite3_open_v2(o.value.name.c_str(), &db,
                             SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                 SQLITE_OPEN_URI,
                             nullptr);
    if (rc != SQLITE_OK) {
      // SQLite usually hands out a handle even when opening fails, and it has to be closed as
      // well.
      if (db) sqlite3_close_v2(db);
      return {nullptr, errorf(sqlite3_errstr(rc))};
    }
    sqlite3_busy_timeout(db, o.value.busyTimeout);
    auto c = std::make_unique<SQLiteConn>(db, o.value);
    auto pragma = [&](const std::string& p) -> std::optional<Error> {
      char* msg = nullptr;
      if (sqlite3_exec(db, p.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
        std::string m = msg ? msg : sqlite3_errmsg(db);
        sqlite3_free(msg);
        return errorf(m);
      }
      return std::nullopt;
    };
    if (o.value.foreignKeys)
      if (auto e = pragma(std::string("PRAGMA foreign_keys = ") + (*o.value.foreignKeys ? "ON" : "OFF")))
        return {nullptr, e};
    if (!o.value.journalMode.empty())
      if (auto e = pragma("PRAGMA journal_mode = " + o.value.journalMode)) return {nullptr, e};
    return {std::move(c), std::nullopt};
  }

 private:
  std::string dsn_;
};

class SQLiteDriver : public Driver {
 public:
  Result<std::unique_ptr<Connector>> OpenConnector(std::string_view dsn) override {
    return {std::make_unique<SQLiteConnector>(std::string(dsn)), std::nullopt};
  }
};

}  // namespace

std::shared_ptr<Driver> newSQLite3Driver() { return std::make_shared<SQLiteDriver>(); }

}  // namespace zerl::gostd::sql::driver
