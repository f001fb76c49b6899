/*
 * Runs SQL over a pool of driver connections. A call on DB takes a connection with acquire, runs
 * under that connection's mutex and gives it back with release; Rows and Tx keep theirs until they
 * are closed or ended, and Conn until its Close. withRetry repeats pool calls whose connection
 * turns out dead. Locks nest in one direction: RowsState::mu, then the pool's mutex, then
 * PooledConn::mu, then StmtState::mu, and taking them the other way round can deadlock. release
 * locks the connection itself and must be called with PooledConn::mu free.
 */
#include "stdlib/database/sql/sql.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>

#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::sql {

Error ErrNoRows() { return {Error::NoRows, "sql: no rows in result set"}; }
Error ErrTxDone() { return {Error::TxDone, "sql: transaction has already been committed or rolled back"}; }
Error ErrConnDone() { return {Error::ConnDone, "sql: connection is already closed"}; }

namespace {

const Error kDBClosed{Error::Other, "sql: database is closed"};
const Error kRowsClosed{Error::Other, "sql: Rows are closed"};
const Error kStmtClosed{Error::Other, "sql: statement is closed"};
constexpr int kMaxBadConnRetries = 2;

int64_t monoNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool isBadConn(const std::optional<Error>& e) { return e && e->kind == Error::BadConn; }
template <class T>
bool isBadConn(const Result<T>& r) { return isBadConn(r.err); }

// Go's database/sql retries twice on a cached or new connection, then once on a new one.
template <class F>
auto withRetry(F f) {
  // f must take and give back its own connection on each call, since a retry runs it whole again.
  // Only BadConn is retried: with two dead idle connections both passes of the loop fail, and the
  // last call skips the idle list and dials. Any other error returns at once.
  for (int i = 0; i < kMaxBadConnRetries; i++) {
    auto r = f(DB::CachedOrNew);
    if (!isBadConn(r)) return r;
  }
  return f(DB::AlwaysNew);
}

std::optional<Error> checkArgs(driver::Stmt& st, const Args& args) {
  int want = st.NumInput();
  if (want != -1 && size_t(want) != args.size())
    return errorf("sql: expected " + std::to_string(want) + " arguments, got " +
                  std::to_string(args.size()));
  return std::nullopt;
}

using ReleaseFn = std::function<void(const std::optional<Error>&)>;

}  // namespace

struct PooledConn {
  std::unique_ptr<driver::Conn> ci;
  std::mutex mu;  // held across every driver call on ci
  // Once set it stays set, and release then closes the connection instead of pooling it.
  bool bad = false;
  bool closed = false;
  int64_t createdAt = 0, returnedAt = 0;
  // Statements of DB.Prepare prepared on this connection, by statement id.
  struct Cached {
    // Weak, because StmtState holds the DB and the DB's pool holds this connection: a strong
    // pointer would close the cycle and keep all of them alive.
    std::weak_ptr<StmtState> owner;
    std::shared_ptr<driver::Stmt> si;
  };
  std::map<uint64_t, Cached> stmts;

  // The caller holds mu. Cached statements go first, while the connection they were prepared on is
  // still open; the flag keeps a second call from closing the driver connection again.
  void closeLocked() {
    stmts.clear();
    if (!closed) ci->Close();
    closed = true;
  }
};

// Shared state of a Stmt, in one of two forms. From DB::Prepare it has an id and is prepared per
// connection through the cache in PooledConn; from a Tx or Conn it has fixedConn and si, and id
// stays 0.
struct StmtState {
  std::shared_ptr<DB> db;
  std::string query;
  uint64_t id = 0;
  std::mutex mu;
  bool closed = false;
  // A statement of a Tx or a Conn: its one connection and driver statement.
  std::function<Result<std::shared_ptr<PooledConn>>()> fixedConn;
  std::shared_ptr<driver::Stmt> si;
  std::weak_ptr<TxState> tx;

  bool isClosed() {
    std::lock_guard<std::mutex> g(mu);
    return closed;
  }
};

// State behind Rows, kept apart so that a Tx can hold weak pointers to it and close rows the
// caller still has. closeLocked resets ri, so closed must be checked before ri is used.
struct RowsState {
  std::mutex mu;
  std::shared_ptr<PooledConn> pc;
  std::shared_ptr<driver::Stmt> stmt;  // keeps the statement the rows come from alive
  std::unique_ptr<driver::Rows> ri;
  ReleaseFn release;
  std::vector<Value> lastcols;
  bool started = false;  // Next was called: lastcols is sized
  bool closed = false;
  std::optional<Error> lasterr;

  std::optional<Error> lasterrOr(const std::optional<Error>& e) {
    if (lasterr && lasterr->kind != Error::End) return lasterr;
    return e;
  }
  // The caller holds mu. ri is closed and freed before stmt, the statement it reads from, and both
  // under the connection's mutex. That mutex is dropped before release, which locks it again and
  // would deadlock. An error already in lasterr wins over why, and a second call does nothing.
  std::optional<Error> closeLocked(const std::optional<Error>& why) {
    if (closed) return std::nullopt;
    closed = true;
    if (!lasterr) lasterr = why;
    std::optional<Error> err;
    {
      std::lock_guard<std::mutex> g(pc->mu);
      err = ri->Close();
      ri.reset();
      stmt.reset();
    }
    if (release) release(err);
    release = nullptr;
    return err;
  }
  std::optional<Error> close(const std::optional<Error>& why) {
    std::lock_guard<std::mutex> g(mu);
    return closeLocked(why);
  }
};

// release is empty for a transaction begun on a Conn, which keeps the connection afterwards. The
// lists hold weak pointers, so rows and statements the caller drops aren't kept alive by the
// transaction.
struct TxState {
  std::shared_ptr<DB> db;
  std::shared_ptr<PooledConn> pc;
  ReleaseFn release;
  std::mutex mu;
  bool done = false;
  std::vector<std::weak_ptr<RowsState>> rows;
  std::vector<std::weak_ptr<StmtState>> stmts;

  std::shared_ptr<PooledConn> grab() {
    std::lock_guard<std::mutex> g(mu);
    return done ? nullptr : pc;
  }
  std::optional<Error> end(bool commit);
};

// ---- running statements on one connection ----

namespace {

// Error::Skip from the driver means that the query has to be prepared first: the statement is then
// prepared, run and dropped inside this call, with the connection locked throughout.
Result<ExecResult> execOn(PooledConn& pc, std::string_view query, const Args& args) {
  std::lock_guard<std::mutex> g(pc.mu);
  auto r = pc.ci->Exec(query, args);
  if (r.err && r.err->kind == Error::Skip) {
    auto st = pc.ci->Prepare(query);
    if (!st.ok()) return {{}, st.err};
    if (auto e = checkArgs(*st.value, args)) return {{}, e};
    r = st.value->Exec(args);
  }
  if (isBadConn(r)) pc.bad = true;
  return r;
}

// Runs a query and wraps its rows; on failure the connection goes back through release.
Result<std::shared_ptr<Rows>> queryOn(const std::shared_ptr<PooledConn>& pc,
                                      std::shared_ptr<driver::Stmt> si, std::string_view query,
                                      const Args& args, ReleaseFn release) {
  Result<std::unique_ptr<driver::Rows>> r;
  {
    std::lock_guard<std::mutex> g(pc->mu);
    if (si) {
      if (auto e = checkArgs(*si, args)) r.err = e;
      else r = si->Query(args);
    } else {
      r = pc->ci->Query(query, args);
      if (r.err && r.err->kind == Error::Skip) {
        auto st = pc->ci->Prepare(query);
        if (!st.ok()) r = {nullptr, st.err};
        else if (auto e = checkArgs(*st.value, args)) r = {nullptr, e};
        else {
          // Handing the temporary statement to si moves it into RowsState below; as a local it
          // would be gone while the rows are still being read.
          si = st.value;
          r = si->Query(args);
        }
      }
    }
    if (isBadConn(r)) pc->bad = true;
  }
  if (!r.ok()) {
    // No Rows exists to give the connection back, so it happens here, outside the lock that
    // release takes itself. Tx and Conn pass no release, as they keep their connection.
    if (release) release(r.err);
    return {nullptr, r.err};
  }
  auto s = std::make_shared<RowsState>();
  s->pc = pc;
  s->stmt = std::move(si);
  s->ri = std::move(r.value);
  s->release = std::move(release);
  return {std::make_shared<Rows>(std::move(s)), std::nullopt};
}

Row rowOf(Result<std::shared_ptr<Rows>> r) { return Row(r.err, r.value); }

}  // namespace

// ---- Rows ----

Rows::~Rows() { Close(); }

// Reads one row into lastcols, which is sized from the column count on the first call. Any error,
// the normal end included, closes the rows at once, so reading to the end returns the connection
// without a call to Close. The connection's lock has to end before closeLocked, which takes it
// again.
bool Rows::Next() {
  auto& s = *s_;
  std::lock_guard<std::mutex> g(s.mu);
  if (s.closed) return false;
  {
    std::lock_guard<std::mutex> c(s.pc->mu);
    if (!s.started) {
      s.lastcols.assign(s.ri->Columns().size(), Value{});
      s.started = true;
    }
    s.lasterr = s.ri->Next(s.lastcols);
    if (isBadConn(s.lasterr)) s.pc->bad = true;
  }
  if (!s.lasterr) return true;
  s.closeLocked(std::nullopt);
  return false;
}

std::optional<Error> Rows::Scan(const std::vector<Dest>& dest) {
  auto& s = *s_;
  std::lock_guard<std::mutex> g(s.mu);
  if (s.lasterr && s.lasterr->kind != Error::End) return s.lasterr;
  if (s.closed) return s.lasterrOr(kRowsClosed);
  if (!s.started) return errorf("sql: Scan called without calling Next");
  if (dest.size() != s.lastcols.size())
    return errorf("sql: expected " + std::to_string(s.lastcols.size()) +
                  " destination arguments in Scan, not " + std::to_string(dest.size()));
  for (size_t i = 0; i < dest.size(); i++) {
    // Destinations before the failing column have already been written when the error returns.
    if (auto e = convertAssign(dest[i], s.lastcols[i])) {
      std::string name;
      {
        std::lock_guard<std::mutex> c(s.pc->mu);
        name = s.ri->Columns()[i];
      }
      return errorf("sql: Scan error on column index " + std::to_string(i) + ", name " +
                    strconv::Quote(name) + ": " + e->text);
    }
  }
  return std::nullopt;
}

// Works before the first Next, but not after the last one: reaching the end closes the rows and
// frees ri.
Result<std::vector<std::string>> Rows::Columns() {
  auto& s = *s_;
  std::lock_guard<std::mutex> g(s.mu);
  if (s.closed) return {{}, s.lasterrOr(kRowsClosed)};
  std::lock_guard<std::mutex> c(s.pc->mu);
  return {s.ri->Columns(), std::nullopt};
}

Result<std::vector<ColumnType>> Rows::ColumnTypes() {
  auto& s = *s_;
  std::lock_guard<std::mutex> g(s.mu);
  if (s.closed) return {{}, s.lasterrOr(kRowsClosed)};
  std::lock_guard<std::mutex> c(s.pc->mu);
  return {s.ri->ColumnTypes(), std::nullopt};
}

std::optional<Error> Rows::Err() {
  std::lock_guard<std::mutex> g(s_->mu);
  return s_->lasterrOr(std::nullopt);
}

std::optional<Error> Rows::Close() { return s_->close(std::nullopt); }

// ---- Row ----

std::optional<Error> Row::Scan(const std::vector<Dest>& dest) {
  if (err_) return err_;
  for (const auto& d : dest)
    if (d.kind == Dest::RawBytes) {
      rows_->Close();
      return errorf("sql: RawBytes isn't allowed on Row.Scan");
    }
  // Next has closed the rows when it returns false, so neither return below needs Close. Err tells
  // a failed read from an empty result.
  if (!rows_->Next()) {
    if (auto e = rows_->Err()) return e;
    return ErrNoRows();
  }
  if (auto e = rows_->Scan(dest)) {
    rows_->Close();
    return e;
  }
  return rows_->Close();
}

// ---- Stmt ----

Stmt::~Stmt() { Close(); }

namespace {

// The driver statement of s on pc, prepared there when it is not yet; under pc->mu.
Result<std::shared_ptr<driver::Stmt>> stmtOn(const std::shared_ptr<StmtState>& s, PooledConn& pc) {
  // A statement is prepared once per connection and then reused: run on three pooled connections,
  // the same Stmt ends up with three driver statements.
  auto it = pc.stmts.find(s->id);
  if (it != pc.stmts.end()) return {it->second.si, std::nullopt};
  auto r = pc.ci->Prepare(s->query);
  if (!r.ok()) {
    if (isBadConn(r.err)) pc.bad = true;
    return {nullptr, r.err};
  }
  pc.stmts[s->id] = {s, r.value};
  return {r.value, std::nullopt};
}

}  // namespace

Result<ExecResult> Stmt::Exec(const Args& args) {
  auto s = s_;
  if (s->isClosed()) return {{}, kStmtClosed};
  if (s->fixedConn) {
    auto pc = s->fixedConn();
    if (!pc.ok()) return {{}, pc.err};
    std::lock_guard<std::mutex> g(pc.value->mu);
    if (auto e = checkArgs(*s->si, args)) return {{}, e};
    return s->si->Exec(args);
  }
  return withRetry([&](DB::Strategy strat) -> Result<ExecResult> {
    auto pc = s->db->acquire(strat);
    if (!pc.ok()) return {{}, pc.err};
    Result<ExecResult> r;
    {
      std::lock_guard<std::mutex> g(pc.value->mu);
      auto si = stmtOn(s, *pc.value);
      if (!si.ok()) r.err = si.err;
      else if (auto e = checkArgs(*si.value, args)) r.err = e;
      else r = si.value->Exec(args);
      if (isBadConn(r)) pc.value->bad = true;
    }
    s->db->release(pc.value, r.err);
    return r;
  });
}

Result<std::shared_ptr<Rows>> Stmt::Query(const Args& args) {
  auto s = s_;
  if (s->isClosed()) return {nullptr, kStmtClosed};
  if (s->fixedConn) {
    auto pc = s->fixedConn();
    if (!pc.ok()) return {nullptr, pc.err};
    auto r = queryOn(pc.value, s->si, s->query, args, nullptr);
    // The transaction closes its rows before it commits or rolls back, so it has to know them. For
    // a Conn, tx is unset and nothing is recorded.
    if (r.ok())
      if (auto tx = s->tx.lock()) {
        std::lock_guard<std::mutex> g(tx->mu);
        tx->rows.push_back(r.value->s_);
      }
    return r;
  }
  return withRetry([&](DB::Strategy strat) -> Result<std::shared_ptr<Rows>> {
    auto pc = s->db->acquire(strat);
    if (!pc.ok()) return {nullptr, pc.err};
    Result<std::shared_ptr<driver::Stmt>> si;
    {
      std::lock_guard<std::mutex> g(pc.value->mu);
      si = stmtOn(s, *pc.value);
    }
    auto db = s->db;
    auto conn = pc.value;
    if (!si.ok()) {
      db->release(conn, si.err);
      return {nullptr, si.err};
    }
    // From here the rows own the connection: the lambda runs when they close, or inside queryOn if
    // the query fails, which lets withRetry try again with nothing left checked out.
    return queryOn(conn, si.value, s->query, args,
                   [db, conn](const std::optional<Error>& e) { db->release(conn, e); });
  });
}

Row Stmt::QueryRow(const Args& args) { return rowOf(Query(args)); }

std::optional<Error> Stmt::Close() {
  auto s = s_;
  {
    std::lock_guard<std::mutex> g(s->mu);
    if (s->closed) return std::nullopt;
    s->closed = true;
  }
  if (s->fixedConn) {
    if (auto pc = s->fixedConn(); pc.ok()) {
      std::lock_guard<std::mutex> g(pc.value->mu);
      s->si.reset();
    }
    return std::nullopt;
  }
  // Driver statements on idle connections go now; one on a connection in use goes when release
  // purges it.
  s->db->purgeStatements();
  return std::nullopt;
}

// ---- Tx ----

std::optional<Error> TxState::end(bool commit) {
  std::vector<std::weak_ptr<RowsState>> rs;
  std::vector<std::weak_ptr<StmtState>> ss;
  {
    // Setting done under mu lets one caller through; a second Commit or Rollback gets ErrTxDone.
    // The lists are swapped out so that mu is free while rows and statements are closed under
    // their own locks.
    std::lock_guard<std::mutex> g(mu);
    if (done) return ErrTxDone();
    done = true;
    rs.swap(rows);
    ss.swap(stmts);
  }
  // Rows still open use the same connection as the commit, so they are closed first; their Err
  // then gives "context canceled".
  for (auto& w : rs)
    if (auto r = w.lock()) r->close(errorf("context canceled"));
  for (auto& w : ss)
    if (auto s = w.lock()) {
      std::lock_guard<std::mutex> g(s->mu);
      s->closed = true;
    }
  std::optional<Error> err;
  {
    // The driver statements are dropped under the connection's lock, before release can hand the
    // connection to someone else.
    std::lock_guard<std::mutex> g(pc->mu);
    for (auto& w : ss)
      if (auto s = w.lock()) s->si.reset();
    err = commit ? pc->ci->Commit() : pc->ci->Rollback();
    if (isBadConn(err)) pc->bad = true;
  }
  if (release) release(err);
  pc.reset();
  return err;
}

// A transaction dropped without Commit or Rollback is rolled back. The flag is read in its own
// block because end locks mu again.
Tx::~Tx() {
  bool open;
  {
    std::lock_guard<std::mutex> g(s_->mu);
    open = !s_->done;
  }
  if (open) s_->end(false);
}

Result<ExecResult> Tx::Exec(std::string_view query, const Args& args) {
  auto pc = s_->grab();
  if (!pc) return {{}, ErrTxDone()};
  return execOn(*pc, query, args);
}

Result<std::shared_ptr<Rows>> Tx::Query(std::string_view query, const Args& args) {
  auto pc = s_->grab();
  if (!pc) return {nullptr, ErrTxDone()};
  auto r = queryOn(pc, nullptr, query, args, nullptr);
  if (r.ok()) {
    std::lock_guard<std::mutex> g(s_->mu);
    s_->rows.push_back(r.value->s_);
  }
  return r;
}

Row Tx::QueryRow(std::string_view query, const Args& args) { return rowOf(Query(query, args)); }

namespace {

// A statement prepared on one held connection (of a Tx or a Conn).
Result<std::shared_ptr<Stmt>> prepareFixed(std::shared_ptr<DB> db,
                                           const std::shared_ptr<PooledConn>& pc,
                                           std::string_view query,
                                           std::function<Result<std::shared_ptr<PooledConn>>()> grab) {
  Result<std::shared_ptr<driver::Stmt>> si;
  {
    std::lock_guard<std::mutex> g(pc->mu);
    si = pc->ci->Prepare(query);
    if (isBadConn(si.err)) pc->bad = true;
  }
  if (!si.ok()) return {nullptr, si.err};
  auto s = std::make_shared<StmtState>();
  s->db = std::move(db);
  s->query = std::string(query);
  s->si = si.value;
  s->fixedConn = std::move(grab);
  return {std::make_shared<Stmt>(s), std::nullopt};
}

}  // namespace

Result<std::shared_ptr<Stmt>> Tx::Prepare(std::string_view query) {
  auto pc = s_->grab();
  if (!pc) return {nullptr, ErrTxDone()};
  // Weak, so that a statement outliving its transaction gets ErrTxDone and doesn't keep it alive.
  std::weak_ptr<TxState> wtx = s_;
  auto r = prepareFixed(s_->db, pc, query, [wtx]() -> Result<std::shared_ptr<PooledConn>> {
    auto tx = wtx.lock();
    auto pc = tx ? tx->grab() : nullptr;
    if (!pc) return {nullptr, ErrTxDone()};
    return {pc, std::nullopt};
  });
  if (r.ok()) {
    // The statement's state is reachable only through the Stmt; record it for Commit.
    std::lock_guard<std::mutex> g(s_->mu);
    s_->stmts.push_back(r.value->s_);
    r.value->s_->tx = s_;
  }
  return r;
}

std::optional<Error> Tx::Commit() { return s_->end(true); }
std::optional<Error> Tx::Rollback() { return s_->end(false); }

// ---- Conn ----

struct ConnHold {
  std::mutex mu;
  std::shared_ptr<PooledConn> pc;
  std::vector<std::weak_ptr<StmtState>> stmts;  // closed with the Conn
  std::shared_ptr<PooledConn> get() {
    std::lock_guard<std::mutex> g(mu);
    return pc;
  }
};

Conn::Conn(std::shared_ptr<DB> db, std::shared_ptr<PooledConn> pc)
    : db_(std::move(db)), h_(std::make_shared<ConnHold>()) {
  h_->pc = std::move(pc);
}

Conn::~Conn() { Close(); }

Result<ExecResult> Conn::Exec(std::string_view query, const Args& args) {
  auto pc = h_->get();
  if (!pc) return {{}, ErrConnDone()};
  return execOn(*pc, query, args);
}

Result<std::shared_ptr<Rows>> Conn::Query(std::string_view query, const Args& args) {
  auto pc = h_->get();
  if (!pc) return {nullptr, ErrConnDone()};
  return queryOn(pc, nullptr, query, args, nullptr);
}

Row Conn::QueryRow(std::string_view query, const Args& args) { return rowOf(Query(query, args)); }

Result<std::shared_ptr<Stmt>> Conn::Prepare(std::string_view query) {
  auto pc = h_->get();
  if (!pc) return {nullptr, ErrConnDone()};
  std::weak_ptr<ConnHold> wh = h_;
  auto r = prepareFixed(db_, pc, query, [wh, pc]() -> Result<std::shared_ptr<PooledConn>> {
    auto h = wh.lock();
    if (!h || h->get() != pc) return {nullptr, ErrConnDone()};
    return {pc, std::nullopt};
  });
  if (r.ok()) {
    std::lock_guard<std::mutex> g(h_->mu);
    h_->stmts.push_back(r.value->s_);
  }
  return r;
}

// No release is set, so ending the transaction leaves the connection with the Conn. A dead
// connection isn't retried, since a Conn stands for one particular session.
Result<std::shared_ptr<Tx>> Conn::Begin() {
  auto pc = h_->get();
  if (!pc) return {nullptr, ErrConnDone()};
  std::optional<Error> err;
  {
    std::lock_guard<std::mutex> g(pc->mu);
    err = pc->ci->Begin();
  }
  if (err) return {nullptr, err};
  auto t = std::make_shared<TxState>();
  t->db = db_;
  t->pc = pc;
  return {std::make_shared<Tx>(t), std::nullopt};
}

std::optional<Error> Conn::Ping() {
  auto pc = h_->get();
  if (!pc) return ErrConnDone();
  std::lock_guard<std::mutex> g(pc->mu);
  return pc->ci->Ping();
}

std::optional<Error> Conn::Close() {
  std::shared_ptr<PooledConn> pc;
  std::vector<std::weak_ptr<StmtState>> stmts;
  {
    std::lock_guard<std::mutex> g(h_->mu);
    // Swapping under the lock leaves null behind: a second Close finds it and returns ErrConnDone
    // instead of releasing twice.
    pc.swap(h_->pc);
    stmts.swap(h_->stmts);
  }
  if (!pc) return ErrConnDone();
  // The driver statements belong to the connection, which others may use from now on.
  for (auto& w : stmts)
    if (auto s = w.lock()) {
      std::lock_guard<std::mutex> g(s->mu);
      s->closed = true;
    }
  {
    std::lock_guard<std::mutex> g(pc->mu);
    for (auto& w : stmts)
      if (auto s = w.lock()) s->si.reset();
  }
  db_->release(pc, std::nullopt);
  return std::nullopt;
}

// ---- DB ----

struct DB::Pool {
  std::unique_ptr<driver::Connector> connector;
  std::mutex mu;
  std::condition_variable cv;
  std::deque<std::shared_ptr<PooledConn>> idle;
  // Counts idle connections, those in use and those still being dialled.
  int numOpen = 0;
  int maxOpen = 0;
  int maxIdle = 2;
  int64_t maxLifetime = 0, maxIdleTime = 0;
  bool closed = false;
  uint64_t nextStmtId = 1;

  // A limit must be exceeded, not just reached: with maxLifetime 1000 and createdAt 500, the
  // connection expires at 1501. A limit of 0 is off.
  bool expired(const PooledConn& pc, int64_t now) const {
    return (maxLifetime > 0 && now - pc.createdAt > maxLifetime) ||
           (maxIdleTime > 0 && pc.returnedAt && now - pc.returnedAt > maxIdleTime);
  }
};

DB::DB(std::string driverName, std::unique_ptr<driver::Connector> c)
    : driverName_(std::move(driverName)), p_(std::make_unique<Pool>()) {
  p_->connector = std::move(c);
}

DB::~DB() { Close(); }

// Only the data source name is checked; the first connection is dialled when a call needs one. The
// DB must live in a shared_ptr, as Query, Prepare, Begin and Conn use shared_from_this.
Result<std::shared_ptr<DB>> DB::Open(std::string_view driverName, std::string_view dsn) {
  auto d = driver::Lookup(driverName);
  if (!d)
    return {nullptr, errorf("sql: unknown driver " + strconv::Quote(driverName) +
                            " (forgotten import?)")};
  auto c = d->OpenConnector(dsn);
  if (!c.ok()) return {nullptr, c.err};
  return {std::shared_ptr<DB>(new DB(std::string(driverName), std::move(c.value))), std::nullopt};
}

// Returns a connection that belongs to the caller until release. Idle ones are taken from the
// front, the longest returned first; p.mu is dropped around the driver calls so that a slow server
// doesn't block the other users of the pool.
Result<std::shared_ptr<PooledConn>> DB::acquire(Strategy strat) {
  auto& p = *p_;
  std::unique_lock<std::mutex> lk(p.mu);
  for (;;) {
    if (p.closed) return {nullptr, kDBClosed};
    if (strat == CachedOrNew && !p.idle.empty()) {
      auto pc = p.idle.front();
      p.idle.pop_front();
      if (p.expired(*pc, monoNow())) {
        p.numOpen--;
        lk.unlock();
        {
          std::lock_guard<std::mutex> g(pc->mu);
          pc->closeLocked();
        }
        lk.lock();
        continue;
      }
      lk.unlock();
      std::optional<Error> err;
      {
        std::lock_guard<std::mutex> g(pc->mu);
        err = pc->ci->ResetSession();
        if (isBadConn(err)) pc->closeLocked();
      }
      // The dead connection is already closed, so only its slot is given back. BadConn goes to the
      // caller, whose withRetry then asks again.
      if (isBadConn(err)) {
        lk.lock();
        p.numOpen--;
        p.cv.notify_all();
        return {nullptr, err};
      }
      return {pc, std::nullopt};
    }
    if (p.maxOpen > 0 && p.numOpen >= p.maxOpen) {
      // Woken by release, Close or a failed dial, among others; the loop then checks closed, the
      // idle list and the limit anew.
      p.cv.wait(lk);
      continue;
    }
    // The slot is taken before dialling without the lock. With maxOpen 1 and two callers at once,
    // the second sees numOpen 1 and waits instead of dialling too; a failed dial returns the slot.
    p.numOpen++;
    lk.unlock();
    auto c = p.connector->Connect();
    if (!c.ok()) {
      lk.lock();
      p.numOpen--;
      p.cv.notify_all();
      return {nullptr, c.err};
    }
    auto pc = std::make_shared<PooledConn>();
    pc->ci = std::move(c.value);
    pc->createdAt = monoNow();
    return {pc, std::nullopt};
  }
}

namespace {

void purge(PooledConn& c) {
  for (auto it = c.stmts.begin(); it != c.stmts.end();) {
    auto owner = it->second.owner.lock();
    if (!owner || owner->isClosed()) it = c.stmts.erase(it);
    else ++it;
  }
}

}  // namespace

// Holds the pool's mutex while locking each connection, so code that holds a connection's mutex
// must not ask for the pool's.
void DB::purgeStatements() {
  std::lock_guard<std::mutex> lk(p_->mu);
  for (auto& c : p_->idle) {
    std::lock_guard<std::mutex> g(c->mu);
    purge(*c);
  }
}

// Ends a caller's use of pc: it goes back to the idle list, or is closed when it is bad, expired
// or surplus, or when the DB is closed. With the default maxIdle of 2, a third connection returned
// while two are idle is closed.
void DB::release(const std::shared_ptr<PooledConn>& pc, const std::optional<Error>& err) {
  auto& p = *p_;
  {
    std::lock_guard<std::mutex> g(pc->mu);
    if (isBadConn(err)) pc->bad = true;
    purge(*pc);
  }
  std::unique_lock<std::mutex> lk(p.mu);
  int64_t now = monoNow();
  if (pc->bad || p.closed || p.expired(*pc, now) || int(p.idle.size()) >= p.maxIdle) {
    p.numOpen--;
    p.cv.notify_all();
    // Closing may talk to the server, so the pool is unlocked first. The slot is already free and
    // a waiter may dial meanwhile.
    lk.unlock();
    std::lock_guard<std::mutex> g(pc->mu);
    pc->closeLocked();
    return;
  }
  pc->returnedAt = now;
  p.idle.push_back(pc);
  p.cv.notify_all();
}

std::optional<Error> DB::Ping() {
  return withRetry([&](Strategy s) -> std::optional<Error> {
    auto pc = acquire(s);
    if (!pc.ok()) return pc.err;
    std::optional<Error> err;
    {
      std::lock_guard<std::mutex> g(pc.value->mu);
      err = pc.value->ci->Ping();
    }
    release(pc.value, err);
    return err;
  });
}

// Connections in use aren't touched; release closes them when they come back, since closed is set.
// Waiters in acquire wake up and return the closed error.
std::optional<Error> DB::Close() {
  std::deque<std::shared_ptr<PooledConn>> idle;
  {
    std::lock_guard<std::mutex> lk(p_->mu);
    p_->closed = true;
    idle.swap(p_->idle);
    p_->numOpen -= int(idle.size());
    p_->cv.notify_all();
  }
  for (auto& pc : idle) {
    std::lock_guard<std::mutex> g(pc->mu);
    pc->closeLocked();
  }
  return std::nullopt;
}

Result<ExecResult> DB::Exec(std::string_view query, const Args& args) {
  return withRetry([&](Strategy s) -> Result<ExecResult> {
    auto pc = acquire(s);
    if (!pc.ok()) return {{}, pc.err};
    auto r = execOn(*pc.value, query, args);
    release(pc.value, r.err);
    return r;
  });
}

Result<std::shared_ptr<Rows>> DB::Query(std::string_view query, const Args& args) {
  // The release function keeps the DB alive, so rows may outlive the caller's last pointer to it.
  // Until they are closed they hold a connection: with one allowed, the next query on the DB
  // waits.
  auto self = shared_from_this();
  return withRetry([&](Strategy s) -> Result<std::shared_ptr<Rows>> {
    auto pc = acquire(s);
    if (!pc.ok()) return {nullptr, pc.err};
    auto conn = pc.value;
    return queryOn(conn, nullptr, query, args,
                   [self, conn](const std::optional<Error>& e) { self->release(conn, e); });
  });
}

Row DB::QueryRow(std::string_view query, const Args& args) { return rowOf(Query(query, args)); }

Result<std::shared_ptr<Stmt>> DB::Prepare(std::string_view query) {
  auto s = std::make_shared<StmtState>();
  s->db = shared_from_this();
  s->query = std::string(query);
  {
    std::lock_guard<std::mutex> lk(p_->mu);
    s->id = p_->nextStmtId++;
  }
  // Preparing on one connection right away reports a bad statement here; other connections prepare
  // it when they first run it. The driver statement stays in that connection's cache.
  auto r = withRetry([&](Strategy strat) -> std::optional<Error> {
    auto pc = acquire(strat);
    if (!pc.ok()) return pc.err;
    Result<std::shared_ptr<driver::Stmt>> si;
    {
      std::lock_guard<std::mutex> g(pc.value->mu);
      si = stmtOn(s, *pc.value);
    }
    release(pc.value, si.err);
    return si.err;
  });
  if (r) return {nullptr, r};
  return {std::make_shared<Stmt>(s), std::nullopt};
}

Result<std::shared_ptr<Tx>> DB::Begin() {
  auto self = shared_from_this();
  return withRetry([&](Strategy strat) -> Result<std::shared_ptr<Tx>> {
    auto pc = acquire(strat);
    if (!pc.ok()) return {nullptr, pc.err};
    std::optional<Error> err;
    {
      std::lock_guard<std::mutex> g(pc.value->mu);
      err = pc.value->ci->Begin();
    }
    if (err) {
      release(pc.value, err);
      return {nullptr, err};
    }
    auto t = std::make_shared<TxState>();
    t->db = self;
    t->pc = pc.value;
    auto conn = pc.value;
    // Set only after the driver's Begin has worked; a failure above has released the connection
    // already.
    t->release = [self, conn](const std::optional<Error>& e) { self->release(conn, e); };
    return {std::make_shared<Tx>(t), std::nullopt};
  });
}

Result<std::shared_ptr<sql::Conn>> DB::Conn() {
  auto self = shared_from_this();
  return withRetry([&](Strategy strat) -> Result<std::shared_ptr<sql::Conn>> {
    auto pc = acquire(strat);
    if (!pc.ok()) return {nullptr, pc.err};
    return {std::make_shared<sql::Conn>(self, pc.value), std::nullopt};
  });
}

void DB::SetMaxOpenConns(int n) {
  int idle;
  {
    std::lock_guard<std::mutex> lk(p_->mu);
    p_->maxOpen = n < 0 ? 0 : n;
    idle = p_->maxIdle;
    p_->cv.notify_all();
  }
  // Keeps maxIdle within maxOpen: SetMaxOpenConns(1) lowers the default 2 to 1. It runs after the
  // block since SetMaxIdleConns locks the pool itself.
  if (n > 0 && idle > n) SetMaxIdleConns(n);
}

void DB::SetMaxIdleConns(int n) {
  std::deque<std::shared_ptr<PooledConn>> extra;
  {
    std::lock_guard<std::mutex> lk(p_->mu);
    if (n < 0) n = 0;
    if (p_->maxOpen > 0 && n > p_->maxOpen) n = p_->maxOpen;
    p_->maxIdle = n;
    // Surplus connections are taken from the back, the latest returned, and closed below without
    // the pool's lock.
    while (int(p_->idle.size()) > n) {
      extra.push_back(p_->idle.back());
      p_->idle.pop_back();
      p_->numOpen--;
    }
  }
  for (auto& pc : extra) {
    std::lock_guard<std::mutex> g(pc->mu);
    pc->closeLocked();
  }
}

// Ages are checked only in acquire and release; an expired connection can sit idle until then.
void DB::SetConnMaxLifetime(int64_t ns) {
  std::lock_guard<std::mutex> lk(p_->mu);
  p_->maxLifetime = ns < 0 ? 0 : ns;
}

void DB::SetConnMaxIdleTime(int64_t ns) {
  std::lock_guard<std::mutex> lk(p_->mu);
  p_->maxIdleTime = ns < 0 ? 0 : ns;
}

DBStats DB::Stats() {
  std::lock_guard<std::mutex> lk(p_->mu);
  DBStats s;
  s.MaxOpenConnections = p_->maxOpen;
  s.OpenConnections = p_->numOpen;
  s.Idle = int(p_->idle.size());
  // A connection still being dialled counts as in use.
  s.InUse = s.OpenConnections - s.Idle;
  return s;
}

}  // namespace zerl::gostd::sql
