// Driver "mysql" over MariaDB Connector/C. As the Go driver does: a query without arguments
// goes as text and gives every value as []byte; with arguments it is prepared on the server and
// the values come typed (int64, float64, []byte for texts). parseTime turns DATE, DATETIME and
// TIMESTAMP into time.Time in the DSN's loc.
#include <errmsg.h>
#include <mysql.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>

#include "stdlib/database/sql/drivers.h"
#include "stdlib/database/sql/mysql_dsn.h"
#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::sql::driver {

namespace {

using mysql::Config;
namespace sc = zerl::gostd::strconv;

// The password never appears in a message, even when the server echoes it.
std::string mask(std::string text, const std::string& passwd) {
  if (passwd.size() < 4) return text;
  for (size_t p; (p = text.find(passwd)) != std::string::npos;) text.replace(p, passwd.size(), "****");
  return text;
}

std::string lowerFirst(std::string s) {
  if (!s.empty()) s[0] = char(std::tolower(static_cast<unsigned char>(s[0])));
  return s;
}

// The errno of a fresh connection attempt to the DSN's address, 0 when it connects now.
// Connector/C's own message does not tell a refused connection reliably.
int probeErrno(const Config& cfg) {
  int fd = -1, err = 0;
  if (cfg.net == "unix") {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, cfg.addr.c_str(), sizeof a.sun_path - 1);
    fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    err = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? 0 : errno;
    ::close(fd);
    return err;
  }
  auto [host, port] = mysql::splitHostPort(cfg.addr);
  addrinfo hints{}, *res = nullptr;
  hints.ai_socktype = SOCK_STREAM;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0) return -1;
  err = ECONNREFUSED;
  for (addrinfo* ai = res; ai; ai = ai->ai_next) {
    fd = ::socket(ai->ai_family, ai->ai_socktype, ai->ai_protocol);
    if (fd < 0) continue;
    timeval tv{cfg.timeout > 0 ? cfg.timeout / 1000000000 : 5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    err = ::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0 ? 0 : errno;
    ::close(fd);
    if (err == 0) break;
  }
  ::freeaddrinfo(res);
  return err;
}

// Go's texts for a failed dial: "dial tcp 127.0.0.1:1: connect: connection refused".
std::optional<std::string> dialError(const Config& cfg, unsigned code) {
  if (code != CR_CONNECTION_ERROR && code != CR_CONN_HOST_ERROR && code != CR_UNKNOWN_HOST)
    return std::nullopt;
  int e = probeErrno(cfg);
  if (e < 0) {
    auto [host, port] = mysql::splitHostPort(cfg.addr);
    (void)port;
    return "dial tcp: lookup " + host + ": no such host";
  }
  if (e == 0) return std::nullopt;
  std::string what = e == ETIMEDOUT || e == EINPROGRESS || e == EAGAIN
                         ? "i/o timeout"
                         : "connect: " + lowerFirst(std::strerror(e));
  return "dial " + cfg.net + " " + cfg.addr + ": " + what;
}

Error mapError(const Config& cfg, unsigned code, const char* state, const char* msg) {
  std::string m = msg ? msg : "";
  if (code >= 2000 && code < 3000) {
    if (auto d = dialError(cfg, code)) return errorf(mask(*d, cfg.passwd));
    if (code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST) return errorf("invalid connection");
    return errorf(mask(m, cfg.passwd));
  }
  std::string s = state ? state : "";
  std::string text = "Error " + std::to_string(code);
  if (!s.empty() && s != "00000") text += " (" + s + ")";
  return errorf(mask(text + ": " + m, cfg.passwd));
}

std::string two(int v) { return std::string(1, char('0' + v / 10)) + char('0' + v % 10); }

// "2006-01-02 15:04:05[.ffffff]" with the column's count of fraction digits.
std::string formatDateTime(const MYSQL_TIME& t, enum_field_types type, unsigned decimals) {
  std::string s;
  if (type != MYSQL_TYPE_TIME) {
    std::string y = std::to_string(t.year);
    s = std::string(4 - std::min<size_t>(4, y.size()), '0') + y + "-" + two(int(t.month)) + "-" + two(int(t.day));
    if (type == MYSQL_TYPE_DATE || type == MYSQL_TYPE_NEWDATE) return s;
    s += ' ';
  } else if (t.neg) {
    s = "-";
  }
  unsigned hours = type == MYSQL_TYPE_TIME ? t.day * 24 + t.hour : t.hour;
  s += (hours < 10 ? "0" : "") + std::to_string(hours) + ":" + two(int(t.minute)) + ":" + two(int(t.second));
  if (decimals > 0 && decimals <= 6) {
    std::string f = std::to_string(t.second_part);
    f = std::string(6 - std::min<size_t>(6, f.size()), '0') + f;
    s += "." + f.substr(0, decimals);
  }
  return s;
}

Value timeValue(const MYSQL_TIME& t, const time::Location* loc) {
  if (t.year == 0 && t.month == 0 && t.day == 0 && t.hour == 0 && t.minute == 0 && t.second == 0 &&
      t.second_part == 0)
    return time::Time{};
  return time::Date(t.year, t.month, t.day, t.hour, t.minute, t.second, int64_t(t.second_part) * 1000,
                    loc ? loc : time::UTC());
}

// The text protocol's DATE/DATETIME bytes as a time: "0000-00-00..." is the zero time.
Value parseDateTime(std::string_view b, const time::Location* loc) {
  MYSQL_TIME t{};
  auto num = [&](size_t at, size_t n) {
    unsigned v = 0;
    for (size_t i = at; i < at + n && i < b.size(); i++) v = v * 10 + unsigned(b[i] - '0');
    return v;
  };
  t.year = num(0, 4), t.month = num(5, 2), t.day = num(8, 2);
  if (b.size() >= 19) t.hour = num(11, 2), t.minute = num(14, 2), t.second = num(17, 2);
  if (b.size() > 20) {
    std::string f(b.substr(20));
    f.resize(6, '0');
    for (char c : f) t.second_part = t.second_part * 10 + unsigned(c - '0');
  }
  return timeValue(t, loc);
}

bool isDateType(enum_field_types t) {
  return t == MYSQL_TYPE_DATE || t == MYSQL_TYPE_NEWDATE || t == MYSQL_TYPE_DATETIME ||
         t == MYSQL_TYPE_TIMESTAMP;
}

std::string typeName(const MYSQL_FIELD& f) {
  bool bin = f.charsetnr == 63;
  bool uns = f.flags & UNSIGNED_FLAG;
  auto u = [&](const char* n) { return std::string(uns ? "UNSIGNED " : "") + n; };
  switch (f.type) {
    case MYSQL_TYPE_BIT: return "BIT";
    case MYSQL_TYPE_TINY_BLOB: return bin ? "TINYBLOB" : "TINYTEXT";
    case MYSQL_TYPE_MEDIUM_BLOB: return bin ? "MEDIUMBLOB" : "MEDIUMTEXT";
    case MYSQL_TYPE_LONG_BLOB: return bin ? "LONGBLOB" : "LONGTEXT";
    case MYSQL_TYPE_BLOB: return bin ? "BLOB" : "TEXT";
    case MYSQL_TYPE_DATE: case MYSQL_TYPE_NEWDATE: return "DATE";
    case MYSQL_TYPE_DATETIME: return "DATETIME";
    case MYSQL_TYPE_DECIMAL: case MYSQL_TYPE_NEWDECIMAL: return "DECIMAL";
    case MYSQL_TYPE_DOUBLE: return "DOUBLE";
    case MYSQL_TYPE_ENUM: return "ENUM";
    case MYSQL_TYPE_FLOAT: return "FLOAT";
    case MYSQL_TYPE_GEOMETRY: return "GEOMETRY";
    case MYSQL_TYPE_INT24: return u("MEDIUMINT");
    case MYSQL_TYPE_JSON: return "JSON";
    case MYSQL_TYPE_LONG: return u("INT");
    case MYSQL_TYPE_LONGLONG: return u("BIGINT");
    case MYSQL_TYPE_NULL: return "NULL";
    case MYSQL_TYPE_SET: return "SET";
    case MYSQL_TYPE_SHORT: return u("SMALLINT");
    case MYSQL_TYPE_STRING: return bin ? "BINARY" : "CHAR";
    case MYSQL_TYPE_TIME: return "TIME";
    case MYSQL_TYPE_TIMESTAMP: return "TIMESTAMP";
    case MYSQL_TYPE_TINY: return u("TINYINT");
    case MYSQL_TYPE_VARCHAR: case MYSQL_TYPE_VAR_STRING: return bin ? "VARBINARY" : "VARCHAR";
    case MYSQL_TYPE_YEAR: return "YEAR";
    default: return "";
  }
}

struct Fields {
  std::vector<std::string> names;
  std::vector<ColumnType> types;
  void take(MYSQL_FIELD* f, unsigned n, bool withAlias) {
    for (unsigned i = 0; i < n; i++) {
      std::string name = f[i].name ? f[i].name : "";
      if (withAlias && f[i].table && *f[i].table) name = std::string(f[i].table) + "." + name;
      names.push_back(name);
      ColumnType ct{name, typeName(f[i]), {}, !(f[i].flags & NOT_NULL_FLAG), {}};
      if (f[i].type == MYSQL_TYPE_DECIMAL || f[i].type == MYSQL_TYPE_NEWDECIMAL)
        ct.decimalSize = std::make_pair(int64_t(f[i].length) - (f[i].decimals ? 2 : 1), int64_t(f[i].decimals));
      types.push_back(std::move(ct));
    }
  }
};

class MyConn;

class TextRows : public Rows {
 public:
  TextRows(MyConn* c, MYSQL_RES* res);
  ~TextRows() override { Close(); }
  const std::vector<std::string>& Columns() override { return f_.names; }
  std::vector<ColumnType> ColumnTypes() override { return f_.types; }
  std::optional<Error> Next(std::vector<Value>& dest) override;
  std::optional<Error> Close() override;

 private:
  MyConn* c_;
  MYSQL_RES* res_;
  MYSQL_FIELD* fields_ = nullptr;
  Fields f_;
};

class MyStmt;

class BinaryRows : public Rows {
 public:
  BinaryRows(std::shared_ptr<MyStmt> st, MYSQL_RES* meta);
  ~BinaryRows() override { Close(); }
  const std::vector<std::string>& Columns() override { return f_.names; }
  std::vector<ColumnType> ColumnTypes() override { return f_.types; }
  std::optional<Error> Next(std::vector<Value>& dest) override;
  std::optional<Error> Close() override;

 private:
  struct Col {
    int64_t i = 0;
    float f = 0;
    double d = 0;
    MYSQL_TIME t{};
    std::string buf;
    unsigned long length = 0;
    my_bool isNull = 0, error = 0;
  };
  std::shared_ptr<MyStmt> st_;
  MYSQL_RES* meta_;
  MYSQL_FIELD* fields_ = nullptr;
  std::vector<Col> cols_;
  std::vector<MYSQL_BIND> binds_;
  Fields f_;
};

class MyStmt : public Stmt, public std::enable_shared_from_this<MyStmt> {
 public:
  MyStmt(MyConn* c, MYSQL_STMT* s) : c_(c), s_(s) {}
  ~MyStmt() override { mysql_stmt_close(s_); }
  int NumInput() override { return int(mysql_stmt_param_count(s_)); }
  Result<ExecResult> Exec(const Args& args) override;
  Result<std::unique_ptr<Rows>> Query(const Args& args) override;
  MYSQL_STMT* raw() const { return s_; }
  MyConn* conn() const { return c_; }
  Error error();

 private:
  std::optional<Error> execute(const Args& args);
  MyConn* c_;
  MYSQL_STMT* s_;
};

class MyConn : public Conn {
 public:
  MyConn(MYSQL* m, Config cfg) : m_(m), cfg_(std::move(cfg)) {}
  ~MyConn() override { Close(); }
  MYSQL* raw() const { return m_; }
  const Config& cfg() const { return cfg_; }
  Error error() { return mapError(cfg_, mysql_errno(m_), mysql_sqlstate(m_), mysql_error(m_)); }

  Result<std::shared_ptr<Stmt>> Prepare(std::string_view query) override {
    MYSQL_STMT* s = mysql_stmt_init(m_);
    if (!s) return {nullptr, error()};
    if (mysql_stmt_prepare(s, query.data(), query.size()) != 0) {
      Error e = mapError(cfg_, mysql_stmt_errno(s), mysql_stmt_sqlstate(s), mysql_stmt_error(s));
      mysql_stmt_close(s);
      return {nullptr, e};
    }
    return {std::make_shared<MyStmt>(this, s), std::nullopt};
  }

  Result<ExecResult> Exec(std::string_view query, const Args& args) override {
    if (!args.empty()) return {{}, Error{Error::Skip, "driver: skip fast-path; continue as if unimplemented"}};
    if (mysql_real_query(m_, query.data(), query.size()) != 0) return {{}, error()};
    int64_t affected = 0, id = 0;
    for (;;) {
      MYSQL_RES* r = mysql_store_result(m_);
      if (r) mysql_free_result(r);
      else if (mysql_field_count(m_) != 0) return {{}, error()};
      else affected = int64_t(mysql_affected_rows(m_)), id = int64_t(mysql_insert_id(m_));
      int next = mysql_next_result(m_);
      if (next > 0) return {{}, error()};
      if (next < 0) break;
    }
    return {{{id, std::nullopt}, {affected, std::nullopt}}, std::nullopt};
  }

  Result<std::unique_ptr<Rows>> Query(std::string_view query, const Args& args) override {
    if (!args.empty()) return {nullptr, Error{Error::Skip, "driver: skip fast-path; continue as if unimplemented"}};
    if (mysql_real_query(m_, query.data(), query.size()) != 0) return {nullptr, error()};
    MYSQL_RES* r = mysql_use_result(m_);
    if (!r && mysql_field_count(m_) != 0) return {nullptr, error()};
    return {std::make_unique<TextRows>(this, r), std::nullopt};
  }

  std::optional<Error> simple(std::string_view q) {
    if (mysql_real_query(m_, q.data(), q.size()) != 0) return error();
    return std::nullopt;
  }
  std::optional<Error> Begin() override { return simple("START TRANSACTION"); }
  std::optional<Error> Commit() override { return simple("COMMIT"); }
  std::optional<Error> Rollback() override { return simple("ROLLBACK"); }
  std::optional<Error> Ping() override {
    if (mysql_ping(m_) == 0) return std::nullopt;
    unsigned code = mysql_errno(m_);
    if (code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST) return Error{Error::BadConn, "driver: bad connection"};
    return error();
  }
  // An idle connection that the server closed reads as ready: it is given up before use.
  std::optional<Error> ResetSession() override {
    if (!cfg_.checkConnLiveness) return std::nullopt;
    pollfd p{int(mysql_get_socket(m_)), POLLIN, 0};
    if (p.fd >= 0 && ::poll(&p, 1, 0) != 0) return Error{Error::BadConn, "driver: bad connection"};
    return std::nullopt;
  }
  void Close() override {
    if (m_) mysql_close(m_);
    m_ = nullptr;
  }

 private:
  MYSQL* m_;
  Config cfg_;
};

// ---- text rows ----

TextRows::TextRows(MyConn* c, MYSQL_RES* res) : c_(c), res_(res) {
  if (res_) {
    fields_ = mysql_fetch_fields(res_);
    f_.take(fields_, mysql_num_fields(res_), c_->cfg().columnsWithAlias);
  }
}

std::optional<Error> TextRows::Next(std::vector<Value>& dest) {
  if (!res_) return Error{Error::End, "EOF"};
  MYSQL_ROW row = mysql_fetch_row(res_);
  if (!row) {
    if (mysql_errno(c_->raw())) return c_->error();
    return Error{Error::End, "EOF"};
  }
  unsigned long* len = mysql_fetch_lengths(res_);
  for (size_t i = 0; i < dest.size(); i++) {
    if (!row[i]) dest[i] = Value{};
    else if (c_->cfg().parseTime && isDateType(fields_[i].type))
      dest[i] = parseDateTime(std::string_view(row[i], len[i]), c_->cfg().loc);
    else dest[i] = Bytes{std::string(row[i], len[i])};
  }
  return std::nullopt;
}

std::optional<Error> TextRows::Close() {
  if (!c_) return std::nullopt;
  if (res_) mysql_free_result(res_);
  res_ = nullptr;
  // Further result sets (of a procedure call or several statements) are read and dropped.
  MYSQL* m = c_->raw();
  std::optional<Error> err;
  while (mysql_more_results(m)) {
    int next = mysql_next_result(m);
    if (next > 0) {
      err = c_->error();
      break;
    }
    if (next < 0) break;
    if (MYSQL_RES* r = mysql_use_result(m)) mysql_free_result(r);
  }
  c_ = nullptr;
  return err;
}

// ---- prepared statements ----

Error MyStmt::error() {
  return mapError(c_->cfg(), mysql_stmt_errno(s_), mysql_stmt_sqlstate(s_), mysql_stmt_error(s_));
}

std::optional<Error> MyStmt::execute(const Args& args) {
  size_t n = args.size();
  std::vector<MYSQL_BIND> b(n);
  std::vector<int64_t> ints(n);
  std::vector<double> dbls(n);
  std::vector<char> bools(n);
  std::vector<std::string> texts(n);
  for (size_t i = 0; i < n; i++) {
    std::memset(&b[i], 0, sizeof(MYSQL_BIND));
    const Value& v = args[i];
    switch (v.index()) {
      case VNil: b[i].buffer_type = MYSQL_TYPE_NULL; break;
      case VInt64:
        ints[i] = std::get<int64_t>(v);
        b[i].buffer_type = MYSQL_TYPE_LONGLONG, b[i].buffer = &ints[i];
        break;
      case VFloat64:
        dbls[i] = std::get<double>(v);
        b[i].buffer_type = MYSQL_TYPE_DOUBLE, b[i].buffer = &dbls[i];
        break;
      case VBool:
        bools[i] = std::get<bool>(v) ? 1 : 0;
        b[i].buffer_type = MYSQL_TYPE_TINY, b[i].buffer = &bools[i];
        break;
      case VBytes:
        if (std::get<Bytes>(v).nil) {
          b[i].buffer_type = MYSQL_TYPE_NULL;
          break;
        }
        texts[i] = std::get<Bytes>(v).data;
        b[i].buffer_type = MYSQL_TYPE_STRING;
        break;
      case VString:
        texts[i] = std::get<std::string>(v);
        b[i].buffer_type = MYSQL_TYPE_STRING;
        break;
      case VTime: {
        const auto& t = std::get<time::Time>(v);
        if (t.IsZero()) texts[i] = "0000-00-00";
        else {
          time::Time lt = t.In(c_->cfg().loc ? c_->cfg().loc : time::UTC());
          texts[i] = lt.Format(lt.Nanosecond() ? "2006-01-02 15:04:05.999999" : "2006-01-02 15:04:05");
        }
        b[i].buffer_type = MYSQL_TYPE_STRING;
        break;
      }
    }
    if (b[i].buffer_type == MYSQL_TYPE_STRING) {
      b[i].buffer = texts[i].data();
      b[i].buffer_length = texts[i].size();
    }
  }
  if (n && mysql_stmt_bind_param(s_, b.data())) return error();
  if (mysql_stmt_execute(s_)) return error();
  return std::nullopt;
}

Result<ExecResult> MyStmt::Exec(const Args& args) {
  if (auto e = execute(args)) return {{}, e};
  if (MYSQL_RES* meta = mysql_stmt_result_metadata(s_)) {
    mysql_free_result(meta);
    mysql_stmt_store_result(s_);
    mysql_stmt_free_result(s_);
  }
  return {{{int64_t(mysql_stmt_insert_id(s_)), std::nullopt},
           {int64_t(mysql_stmt_affected_rows(s_)), std::nullopt}},
          std::nullopt};
}

Result<std::unique_ptr<Rows>> MyStmt::Query(const Args& args) {
  if (auto e = execute(args)) return {nullptr, e};
  MYSQL_RES* meta = mysql_stmt_result_metadata(s_);
  auto rows = std::make_unique<BinaryRows>(shared_from_this(), meta);
  return {std::move(rows), std::nullopt};
}

// ---- binary rows ----

BinaryRows::BinaryRows(std::shared_ptr<MyStmt> st, MYSQL_RES* meta) : st_(std::move(st)), meta_(meta) {
  if (!meta_) return;
  unsigned n = mysql_num_fields(meta_);
  fields_ = mysql_fetch_fields(meta_);
  f_.take(fields_, n, st_->conn()->cfg().columnsWithAlias);
  cols_.resize(n);
  binds_.resize(n);
  for (unsigned i = 0; i < n; i++) {
    MYSQL_BIND& b = binds_[i];
    Col& c = cols_[i];
    std::memset(&b, 0, sizeof b);
    b.is_null = &c.isNull;
    b.error = &c.error;
    b.length = &c.length;
    b.is_unsigned = (fields_[i].flags & UNSIGNED_FLAG) ? 1 : 0;
    switch (fields_[i].type) {
      case MYSQL_TYPE_TINY: case MYSQL_TYPE_SHORT: case MYSQL_TYPE_INT24: case MYSQL_TYPE_LONG:
      case MYSQL_TYPE_LONGLONG: case MYSQL_TYPE_YEAR:
        b.buffer_type = MYSQL_TYPE_LONGLONG, b.buffer = &c.i;
        break;
      case MYSQL_TYPE_FLOAT: b.buffer_type = MYSQL_TYPE_FLOAT, b.buffer = &c.f; break;
      case MYSQL_TYPE_DOUBLE: b.buffer_type = MYSQL_TYPE_DOUBLE, b.buffer = &c.d; break;
      case MYSQL_TYPE_DATE: case MYSQL_TYPE_NEWDATE: case MYSQL_TYPE_DATETIME: case MYSQL_TYPE_TIMESTAMP:
        b.buffer_type = MYSQL_TYPE_DATETIME, b.buffer = &c.t;
        break;
      case MYSQL_TYPE_TIME: b.buffer_type = MYSQL_TYPE_TIME, b.buffer = &c.t; break;
      default:
        c.buf.resize(256);
        b.buffer_type = MYSQL_TYPE_BLOB, b.buffer = c.buf.data(), b.buffer_length = c.buf.size();
        break;
    }
  }
  mysql_stmt_bind_result(st_->raw(), binds_.data());
}

std::optional<Error> BinaryRows::Next(std::vector<Value>& dest) {
  if (!meta_) return Error{Error::End, "EOF"};
  MYSQL_STMT* s = st_->raw();
  int rc = mysql_stmt_fetch(s);
  if (rc == MYSQL_NO_DATA) return Error{Error::End, "EOF"};
  if (rc == 1) return st_->error();
  const Config& cfg = st_->conn()->cfg();
  for (size_t i = 0; i < dest.size() && i < cols_.size(); i++) {
    Col& c = cols_[i];
    const MYSQL_FIELD& f = fields_[i];
    if (c.isNull) {
      dest[i] = Value{};
      continue;
    }
    MYSQL_BIND& b = binds_[i];
    switch (b.buffer_type) {
      case MYSQL_TYPE_LONGLONG:
        if (b.is_unsigned && uint64_t(c.i) > uint64_t(INT64_MAX)) dest[i] = Bytes{sc::FormatUint(uint64_t(c.i), 10)};
        else dest[i] = c.i;
        break;
      case MYSQL_TYPE_FLOAT:
        // A float32 as the shortest decimal that reads back as it, as Go prints a float32.
        dest[i] = sc::ParseFloat(sc::FormatFloat(c.f, 'g', -1, 32), 64).value;
        break;
      case MYSQL_TYPE_DOUBLE: dest[i] = c.d; break;
      case MYSQL_TYPE_DATETIME:
        if (cfg.parseTime) dest[i] = timeValue(c.t, cfg.loc);
        else dest[i] = Bytes{formatDateTime(c.t, f.type, f.decimals)};
        break;
      case MYSQL_TYPE_TIME: dest[i] = Bytes{formatDateTime(c.t, f.type, f.decimals)}; break;
      default: {
        if (c.length > c.buf.size()) {
          std::string big(c.length, '\0');
          MYSQL_BIND one;
          std::memset(&one, 0, sizeof one);
          unsigned long len = 0;
          one.buffer_type = MYSQL_TYPE_BLOB, one.buffer = big.data(), one.buffer_length = big.size();
          one.length = &len;
          if (mysql_stmt_fetch_column(s, &one, unsigned(i), 0)) return st_->error();
          dest[i] = Bytes{std::move(big)};
        } else {
          dest[i] = Bytes{c.buf.substr(0, c.length)};
        }
      }
    }
  }
  return std::nullopt;
}

std::optional<Error> BinaryRows::Close() {
  if (!st_) return std::nullopt;
  MYSQL_STMT* s = st_->raw();
  if (meta_) {
    while (true) {
      int rc = mysql_stmt_fetch(s);
      if (rc == MYSQL_NO_DATA || rc == 1) break;
    }
    mysql_free_result(meta_);
    meta_ = nullptr;
  }
  mysql_stmt_free_result(s);
  while (mysql_stmt_more_results(s) && mysql_stmt_next_result(s) == 0) mysql_stmt_free_result(s);
  st_.reset();
  return std::nullopt;
}

// ---- connecting ----

class MyConnector : public Connector {
 public:
  explicit MyConnector(Config cfg) : cfg_(std::move(cfg)) {}
  Result<std::unique_ptr<Conn>> Connect() override {
    static std::once_flag init;
    std::call_once(init, [] { mysql_library_init(0, nullptr, nullptr); });
    if (cfg_.net != "tcp" && cfg_.net != "unix")
      return {nullptr, errorf("dial " + cfg_.net + ": unknown network " + cfg_.net)};
    MYSQL* m = mysql_init(nullptr);
    if (!m) return {nullptr, errorf("out of memory")};
    unsigned proto = cfg_.net == "unix" ? MYSQL_PROTOCOL_SOCKET : MYSQL_PROTOCOL_TCP;
    mysql_optionsv(m, MYSQL_OPT_PROTOCOL, &proto);
    auto seconds = [](int64_t ns) { return unsigned((ns + 999999999) / 1000000000); };
    if (cfg_.timeout > 0) {
      unsigned s = seconds(cfg_.timeout);
      mysql_optionsv(m, MYSQL_OPT_CONNECT_TIMEOUT, &s);
    }
    if (cfg_.readTimeout > 0) {
      unsigned s = seconds(cfg_.readTimeout);
      mysql_optionsv(m, MYSQL_OPT_READ_TIMEOUT, &s);
    }
    if (cfg_.writeTimeout > 0) {
      unsigned s = seconds(cfg_.writeTimeout);
      mysql_optionsv(m, MYSQL_OPT_WRITE_TIMEOUT, &s);
    }
    std::string charset = cfg_.collation.substr(0, cfg_.collation.find('_'));
    mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, charset.c_str());
    my_bool infile = cfg_.allowAllFiles ? 1 : 0;
    mysql_optionsv(m, MYSQL_OPT_LOCAL_INFILE, &infile);
    unsigned long packet = (unsigned long)cfg_.maxAllowedPacket;
    mysql_optionsv(m, MYSQL_OPT_MAX_ALLOWED_PACKET, &packet);
    if (cfg_.tls == "true" || cfg_.tls == "skip-verify") {
      my_bool on = 1, verify = cfg_.tls == "true" ? 1 : 0;
      mysql_optionsv(m, MYSQL_OPT_SSL_ENFORCE, &on);
      mysql_optionsv(m, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verify);
    } else if (cfg_.tls == "preferred") {
      mysql_ssl_set(m, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    unsigned long flags = CLIENT_MULTI_RESULTS;
    if (cfg_.clientFoundRows) flags |= CLIENT_FOUND_ROWS;
    if (cfg_.multiStatements) flags |= CLIENT_MULTI_STATEMENTS;
    std::string host, socket;
    unsigned port = 0;
    if (cfg_.net == "tcp") std::tie(host, port) = mysql::splitHostPort(cfg_.addr);
    else socket = cfg_.addr;
    if (!mysql_real_connect(m, host.empty() ? nullptr : host.c_str(), cfg_.user.c_str(), cfg_.passwd.c_str(),
                            cfg_.dbName.empty() ? nullptr : cfg_.dbName.c_str(), port,
                            socket.empty() ? nullptr : socket.c_str(), flags)) {
      Error e = mapError(cfg_, mysql_errno(m), mysql_sqlstate(m), mysql_error(m));
      mysql_close(m);
      return {nullptr, e};
    }
    auto c = std::make_unique<MyConn>(m, cfg_);
    if (cfg_.collation != "utf8mb4_general_ci")
      if (auto e = c->simple("SET NAMES " + charset + " COLLATE " + cfg_.collation)) return {nullptr, e};
    for (const auto& [k, v] : cfg_.params) {
      std::optional<Error> e;
      if (k == "charset") {
        // The first of the listed character sets that the server knows.
        std::string_view list = v;
        while (true) {
          size_t comma = list.find(',');
          e = c->simple("SET NAMES " + std::string(list.substr(0, comma)));
          if (!e || comma == std::string_view::npos) break;
          list = list.substr(comma + 1);
        }
      } else {
        e = c->simple("SET " + k + "=" + v);
      }
      if (e) return {nullptr, e};
    }
    return {std::move(c), std::nullopt};
  }

 private:
  Config cfg_;
};

class MyDriver : public Driver {
 public:
  Result<std::unique_ptr<Connector>> OpenConnector(std::string_view dsn) override {
    auto cfg = mysql::ParseDSN(dsn);
    if (!cfg.ok()) return {nullptr, cfg.err};
    return {std::make_unique<MyConnector>(std::move(cfg.value)), std::nullopt};
  }
};

}  // namespace

std::shared_ptr<Driver> newMySQLDriver() { return std::make_shared<MyDriver>(); }

}  // namespace zerl::gostd::sql::driver
