// Drivers "sqlserver" and "mssql" over FreeTDS's DB-Library. A statement with arguments runs
// as sp_executesql with typed parameters @p1, @p2 ...; values come back as the Go driver gives
// them: integers int64, floats float64, texts string, binary []byte, decimals and money as the
// []byte of their text, dates and times time.Time.
#include <sybdb.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "stdlib/database/sql/drivers.h"
#include "stdlib/database/sql/mssql_dsn.h"
#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::sql::driver {

namespace {

using mssql::Config;
namespace sc = zerl::gostd::strconv;

// DB-Library reports through process-wide handlers; each thread keeps what it was told.
struct Report {
  std::string server;  // the last server message of severity above 10
  int dberr = 0, oserr = 0;
  std::string dbtext;
  void clear() { *this = Report{}; }
};
thread_local Report tReport;

int errHandler(DBPROCESS*, int, int dberr, int oserr, char* dberrstr, char*) {
  if (!tReport.dberr) {
    tReport.dberr = dberr;
    tReport.oserr = oserr > 0 ? oserr : 0;
    tReport.dbtext = dberrstr ? dberrstr : "";
  }
  return INT_CANCEL;
}

int msgHandler(DBPROCESS*, DBINT, int, int severity, char* msgtext, char*, char*, int) {
  if (severity > 10 && msgtext) tReport.server = msgtext;
  return 0;
}

void initOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    dbinit();
    dberrhandle(errHandler);
    dbmsghandle(msgHandler);
  });
}

std::string mask(std::string text, const std::string& pw) {
  if (pw.size() < 4) return text;
  for (size_t p; (p = text.find(pw)) != std::string::npos;) text.replace(p, pw.size(), "****");
  return text;
}

// The failure just reported, in the Go driver's words.
Error lastError(const Config& cfg, bool connecting) {
  Report r = tReport;
  tReport.clear();
  std::string text;
  if (!r.server.empty()) text = std::string("mssql: ") + (connecting ? "login error: " : "") + r.server;
  else if (connecting && r.oserr) {
    std::string os = std::strerror(r.oserr);
    if (!os.empty()) os[0] = char(std::tolower(static_cast<unsigned char>(os[0])));
    std::string addr = cfg.host + ":" + std::to_string(cfg.port);
    text = "unable to open tcp connection with host '" + addr + "': dial tcp " + addr + ": " +
           (r.oserr == ETIMEDOUT ? "i/o timeout" : "connect: " + os);
  } else if (!r.dbtext.empty()) text = "mssql: " + r.dbtext;
  else text = "mssql: the server did not answer";
  return errorf(mask(text, cfg.password));
}

Value cell(DBPROCESS* p, int col) {
  int type = dbcoltype(p, col);
  BYTE* data = dbdata(p, col);
  DBINT len = dbdatlen(p, col);
  if (!data && len == 0 && type != SYBCHAR && type != SYBVARCHAR && type != SYBTEXT &&
      type != SYBBINARY && type != SYBVARBINARY && type != SYBIMAGE)
    return Value{};
  if (!data) return Value{};
  switch (type) {
    case SYBINT1: return int64_t(*reinterpret_cast<uint8_t*>(data));
    case SYBINT2: { int16_t v; std::memcpy(&v, data, 2); return int64_t(v); }
    case SYBINT4: { int32_t v; std::memcpy(&v, data, 4); return int64_t(v); }
    case SYBINT8: { int64_t v; std::memcpy(&v, data, 8); return v; }
    case SYBBIT: case SYBBITN: return *data != 0;
    case SYBFLT8: { double v; std::memcpy(&v, data, 8); return v; }
    case SYBREAL: {
      float v;
      std::memcpy(&v, data, 4);
      return sc::ParseFloat(sc::FormatFloat(v, 'g', -1, 32), 64).value;
    }
    case SYBCHAR: case SYBVARCHAR: case SYBTEXT: case SYBNVARCHAR: case SYBNTEXT:
      return std::string(reinterpret_cast<char*>(data), size_t(len));
    case SYBBINARY: case SYBVARBINARY: case SYBIMAGE:
      return Bytes{std::string(reinterpret_cast<char*>(data), size_t(len))};
    case SYBDATETIME: case SYBDATETIME4: case SYBDATETIMN: case SYBMSDATE: case SYBMSTIME:
    case SYBMSDATETIME2: case SYBMSDATETIMEOFFSET: {
      DBDATEREC2 d{};
      if (dbanydatecrack(p, &d, type, data) != SUCCEED) break;
      return time::Date(d.dateyear, d.datemonth + 1, d.datedmonth, d.datehour, d.dateminute,
                        d.datesecond, d.datensecond, time::UTC());
    }
    default: break;
  }
  // Decimals, money, unique identifiers and the rest: their text as bytes.
  std::string buf(256, '\0');
  DBINT n = dbconvert(p, type, data, len, SYBCHAR, reinterpret_cast<BYTE*>(buf.data()), DBINT(buf.size()));
  if (n < 0) return Value{};
  buf.resize(size_t(n));
  while (!buf.empty() && buf.back() == ' ') buf.pop_back();
  return Bytes{buf};
}

class TdsConn;

// A result set read as DB-Library delivers it, row by row.
class TdsRows : public Rows {
 public:
  TdsRows(TdsConn* c, DBPROCESS* p) : c_(c), p_(p) {
    int n = dbnumcols(p_);
    for (int i = 1; i <= n; i++) {
      const char* name = dbcolname(p_, i);
      cols_.push_back(name ? name : "");
    }
  }
  ~TdsRows() override { Close(); }
  const std::vector<std::string>& Columns() override { return cols_; }
  std::vector<ColumnType> ColumnTypes() override {
    std::vector<ColumnType> out;
    for (size_t i = 0; i < cols_.size(); i++) {
      const char* t = p_ ? dbprtype(dbcoltype(p_, int(i + 1))) : "";
      std::string u = t ? t : "";
      for (auto& ch : u) ch = char(std::toupper(static_cast<unsigned char>(ch)));
      out.push_back(ColumnType{cols_[i], u, {}, {}, {}});
    }
    return out;
  }
  std::optional<Error> Next(std::vector<Value>& dest) override;
  std::optional<Error> Close() override {
    if (p_) dbcancel(p_);
    p_ = nullptr;
    return std::nullopt;
  }

 private:
  TdsConn* c_;
  DBPROCESS* p_;
  std::vector<std::string> cols_;
};

class TdsStmt : public Stmt {
 public:
  TdsStmt(TdsConn* c, std::string query, int numInput) : c_(c), q_(std::move(query)), n_(numInput) {}
  int NumInput() override { return n_; }
  Result<ExecResult> Exec(const Args& args) override;
  Result<std::unique_ptr<Rows>> Query(const Args& args) override;

 private:
  TdsConn* c_;
  std::string q_;
  int n_;
};

class TdsConn : public Conn {
 public:
  TdsConn(DBPROCESS* p, Config cfg, bool legacy) : p_(p), cfg_(std::move(cfg)), legacy_(legacy) {}
  ~TdsConn() override { Close(); }
  const Config& cfg() const { return cfg_; }
  Error error() { return lastError(cfg_, false); }

  // Sends the text, with the arguments as sp_executesql parameters when there are any, and
  // waits for the first result.
  std::optional<Error> send(const std::string& query, const Args& args) {
    tReport.clear();
    if (args.empty()) {
      if (dbcmd(p_, query.c_str()) != SUCCEED || dbsqlexec(p_) != SUCCEED) return error();
      return std::nullopt;
    }
    std::string decl = mssql::paramDecl(args);
    std::vector<std::string> keep;
    std::vector<int64_t> ints(args.size());
    std::vector<double> dbls(args.size());
    std::vector<BYTE> bits(args.size());
    if (dbrpcinit(p_, const_cast<char*>("sp_executesql"), 0) != SUCCEED) return error();
    auto text = [&](const char* name, const std::string& s) {
      return dbrpcparam(p_, name, 0, s.size() > 8000 ? SYBNTEXT : SYBNVARCHAR, -1, DBINT(s.size()),
                        reinterpret_cast<BYTE*>(const_cast<char*>(s.data())));
    };
    if (text(nullptr, query) != SUCCEED || text(nullptr, decl) != SUCCEED) return error();
    keep.reserve(args.size());
    for (size_t i = 0; i < args.size(); i++) {
      std::string name = "@p" + std::to_string(i + 1);
      const Value& v = args[i];
      RETCODE rc = FAIL;
      switch (v.index()) {
        case VNil: rc = dbrpcparam(p_, name.c_str(), 0, SYBVARCHAR, -1, 0, nullptr); break;
        case VInt64:
          ints[i] = std::get<int64_t>(v);
          rc = dbrpcparam(p_, name.c_str(), 0, SYBINT8, -1, -1, reinterpret_cast<BYTE*>(&ints[i]));
          break;
        case VFloat64:
          dbls[i] = std::get<double>(v);
          rc = dbrpcparam(p_, name.c_str(), 0, SYBFLT8, -1, -1, reinterpret_cast<BYTE*>(&dbls[i]));
          break;
        case VBool:
          bits[i] = std::get<bool>(v) ? 1 : 0;
          rc = dbrpcparam(p_, name.c_str(), 0, SYBBIT, -1, -1, &bits[i]);
          break;
        case VBytes: {
          const auto& b = std::get<Bytes>(v).data;
          keep.push_back(b);
          rc = dbrpcparam(p_, name.c_str(), 0, b.size() > 8000 ? SYBIMAGE : SYBVARBINARY, -1, DBINT(b.size()),
                          reinterpret_cast<BYTE*>(keep.back().data()));
          break;
        }
        case VString:
          keep.push_back(std::get<std::string>(v));
          rc = text(name.c_str(), keep.back());
          break;
        case VTime:
          keep.push_back(std::get<time::Time>(v).Format("2006-01-02T15:04:05.9999999Z07:00"));
          rc = text(name.c_str(), keep.back());
          break;
      }
      if (rc != SUCCEED) return error();
    }
    if (dbrpcsend(p_) != SUCCEED || dbsqlok(p_) != SUCCEED) return error();
    return std::nullopt;
  }

  std::string rewrite(std::string_view q, int* count) {
    auto r = mssql::rewritePlaceholders(q, legacy_);
    if (count) *count = r.count;
    return r.query;
  }

  Result<ExecResult> run(const std::string& query, const Args& args) {
    if (auto e = send(query, args)) return {{}, e};
    int64_t affected = 0;
    RETCODE rc;
    while ((rc = dbresults(p_)) != NO_MORE_RESULTS) {
      if (rc == FAIL) return {{}, error()};
      while (dbnextrow(p_) != NO_MORE_ROWS) {}
      if (DBCOUNT(p_) >= 0) affected = DBCOUNT(p_);
    }
    return {{{0, errorf("LastInsertId is not supported. Please use the OUTPUT clause or add `select ID = "
                        "convert(bigint, SCOPE_IDENTITY())` to the end of your query.")},
             {affected, std::nullopt}},
            std::nullopt};
  }

  Result<std::unique_ptr<Rows>> rows(const std::string& query, const Args& args) {
    if (auto e = send(query, args)) return {nullptr, e};
    // The first result that has columns; statements before it give only counts.
    RETCODE rc;
    while ((rc = dbresults(p_)) != NO_MORE_RESULTS) {
      if (rc == FAIL) return {nullptr, error()};
      if (dbnumcols(p_) > 0) return {std::make_unique<TdsRows>(this, p_), std::nullopt};
    }
    return {std::make_unique<TdsRows>(this, nullptr), std::nullopt};
  }

  Result<std::shared_ptr<Stmt>> Prepare(std::string_view query) override {
    int n = -1;
    std::string q = rewrite(query, &n);
    return {std::make_shared<TdsStmt>(this, q, n), std::nullopt};
  }
  Result<ExecResult> Exec(std::string_view query, const Args& args) override { return run(rewrite(query, nullptr), args); }
  Result<std::unique_ptr<Rows>> Query(std::string_view query, const Args& args) override {
    return rows(rewrite(query, nullptr), args);
  }
  std::optional<Error> simple(const char* q) { return run(q, {}).err; }
  std::optional<Error> Begin() override { return simple("BEGIN TRANSACTION"); }
  std::optional<Error> Commit() override { return simple("COMMIT TRANSACTION"); }
  std::optional<Error> Rollback() override { return simple("ROLLBACK TRANSACTION"); }
  std::optional<Error> Ping() override {
    auto r = run("SELECT 1", {});
    if (r.err && dbdead(p_)) return Error{Error::BadConn, "driver: bad connection"};
    return r.err;
  }
  std::optional<Error> ResetSession() override {
    if (dbdead(p_)) return Error{Error::BadConn, "driver: bad connection"};
    return std::nullopt;
  }
  void Close() override {
    if (p_) dbclose(p_);
    p_ = nullptr;
  }
  DBPROCESS* raw() const { return p_; }

 private:
  DBPROCESS* p_;
  Config cfg_;
  bool legacy_;
};

std::optional<Error> TdsRows::Next(std::vector<Value>& dest) {
  if (!p_) return Error{Error::End, "EOF"};
  tReport.clear();
  RETCODE rc = dbnextrow(p_);
  if (rc == NO_MORE_ROWS) {
    // Drain what follows so the connection is ready for the next command.
    while (dbresults(p_) != NO_MORE_RESULTS)
      while (dbnextrow(p_) != NO_MORE_ROWS) {}
    p_ = nullptr;
    return Error{Error::End, "EOF"};
  }
  if (rc == FAIL) return c_->error();
  for (size_t i = 0; i < dest.size(); i++) dest[i] = cell(p_, int(i + 1));
  return std::nullopt;
}

Result<ExecResult> TdsStmt::Exec(const Args& args) { return c_->run(q_, args); }
Result<std::unique_ptr<Rows>> TdsStmt::Query(const Args& args) { return c_->rows(q_, args); }

class TdsConnector : public Connector {
 public:
  TdsConnector(Config cfg, bool legacy) : cfg_(std::move(cfg)), legacy_(legacy) {}
  Result<std::unique_ptr<Conn>> Connect() override {
    initOnce();
    tReport.clear();
    LOGINREC* login = dblogin();
    if (!login) return {nullptr, errorf("mssql: out of memory")};
    DBSETLUSER(login, cfg_.user.c_str());
    DBSETLPWD(login, cfg_.password.c_str());
    DBSETLAPP(login, cfg_.appName.c_str());
    DBSETLCHARSET(login, "UTF-8");
    DBSETLVERSION(login, DBVERSION_74);
    if (!cfg_.database.empty()) DBSETLDBNAME(login, cfg_.database.c_str());
    if (!cfg_.workstation.empty()) DBSETLHOST(login, cfg_.workstation.c_str());
    if (cfg_.encrypt == "true") DBSETLENCRYPT(login, 1);
    dbsetlogintime(int(cfg_.connTimeout > 0 ? cfg_.connTimeout : cfg_.dialTimeout));
    // A named instance is found by the server's browser; otherwise host and port.
    std::string server = cfg_.instance.empty() ? cfg_.host + ":" + std::to_string(cfg_.port)
                                               : cfg_.host + "\\" + cfg_.instance;
    DBPROCESS* p = dbopen(login, server.c_str());
    dbloginfree(login);
    if (!p) return {nullptr, lastError(cfg_, true)};
    return {std::make_unique<TdsConn>(p, cfg_, legacy_), std::nullopt};
  }

 private:
  Config cfg_;
  bool legacy_;
};

class TdsDriver : public Driver {
 public:
  explicit TdsDriver(bool legacy) : legacy_(legacy) {}
  Result<std::unique_ptr<Connector>> OpenConnector(std::string_view dsn) override {
    auto cfg = mssql::Parse(dsn);
    if (!cfg.ok()) return {nullptr, cfg.err};
    return {std::make_unique<TdsConnector>(std::move(cfg.value), legacy_), std::nullopt};
  }

 private:
  bool legacy_;
};

}  // namespace

std::shared_ptr<Driver> newMSSQLDriver(bool legacyPlaceholders) {
  return std::make_shared<TdsDriver>(legacyPlaceholders);
}

}  // namespace zerl::gostd::sql::driver
