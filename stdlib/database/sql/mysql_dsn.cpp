/*
 * Turns a driver connection string into a filled-in Config and later splits a stored address into
 * host and port. ParseDSN cuts the string at its delimiters, hands the query part to parseParams,
 * and then fills in defaults for network and address. Fields are written as parsing goes, so a
 * Config returned with an error may be only partly filled. ensureHavePort gives tcp addresses a
 * port, which splitHostPort then separates again.
 */
#include "stdlib/database/sql/mysql_dsn.h"

#include <algorithm>
#include <cctype>

#include "stdlib/database/sql/urlquery.h"
#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::sql::mysql {

namespace {

// Only these exact spellings count, so "tRUE" gives nullopt. Callers treat nullopt differently: a
// boolean option reports an error, while "tls" goes on to read the value as a mode or config name.
std::optional<bool> readBool(std::string_view v) {
  if (v == "1" || v == "true" || v == "TRUE" || v == "True") return true;
  if (v == "0" || v == "false" || v == "FALSE" || v == "False") return false;
  return std::nullopt;
}

// net.SplitHostPort succeeds, or net.JoinHostPort(addr, "3306").
std::string ensureHavePort(const std::string& addr) {
  // The address must not be empty, since its first character is read; ParseDSN replaces an empty
  // one beforehand. "db" becomes "db:3306", "db:3307" is returned unchanged, and "::1" has more
  // than one colon, so it is bracketed into "[::1]:3306".
  bool ok;
  if (addr[0] == '[') {
    size_t close = addr.find(']');
    ok = close != std::string::npos && close + 1 < addr.size() && addr[close + 1] == ':';
  } else {
    ok = std::count(addr.begin(), addr.end(), ':') == 1;
  }
  if (ok) return addr;
  if (addr.find(':') != std::string::npos) return "[" + addr + "]:3306";
  return addr + ":3306";
}

// Applies the pairs from left to right and stops at the first error, leaving earlier ones applied.
// A repeated option overwrites its field, whereas repeated unrecognized keys are all appended to
// cfg.params.
std::optional<Error> parseParams(Config& cfg, std::string_view params) {
  while (true) {
    size_t amp = params.find('&');
    std::string_view p = params.substr(0, amp);
    size_t eq = p.find('=');
    // A piece without '=' is skipped silently, which also covers an empty query or a doubled '&'.
    // The split is at the first '=', so a value may itself contain '='.
    if (eq != std::string_view::npos) {
      std::string key(p.substr(0, eq)), value(p.substr(eq + 1));
      auto boolParam = [&](bool& field) -> std::optional<Error> {
        auto b = readBool(value);
        if (!b) return errorf("invalid bool value: " + value);
        field = *b;
        return std::nullopt;
      };
      auto duration = [&](int64_t& field) -> std::optional<Error> {
        auto d = time::ParseDuration(value);
        if (!d.ok()) return errorf(*d.err);
        field = d.value;
        return std::nullopt;
      };
      std::optional<Error> err;
      if (key == "allowAllFiles") err = boolParam(cfg.allowAllFiles);
      else if (key == "allowCleartextPasswords") err = boolParam(cfg.allowCleartextPasswords);
      else if (key == "allowNativePasswords") err = boolParam(cfg.allowNativePasswords);
      else if (key == "allowOldPasswords") err = boolParam(cfg.allowOldPasswords);
      else if (key == "checkConnLiveness") err = boolParam(cfg.checkConnLiveness);
      else if (key == "clientFoundRows") err = boolParam(cfg.clientFoundRows);
      else if (key == "columnsWithAlias") err = boolParam(cfg.columnsWithAlias);
      else if (key == "interpolateParams") err = boolParam(cfg.interpolateParams);
      else if (key == "multiStatements") err = boolParam(cfg.multiStatements);
      else if (key == "parseTime") err = boolParam(cfg.parseTime);
      else if (key == "rejectReadOnly") err = boolParam(cfg.rejectReadOnly);
      else if (key == "collation") cfg.collation = value;
      else if (key == "compress") err = errorf("compression not implemented yet");
      else if (key == "strict") err = errorf("strict mode has been removed. See https://github.com/go-sql-driver/mysql/wiki/strict-mode");
      else if (key == "timeout") err = duration(cfg.timeout);
      else if (key == "readTimeout") err = duration(cfg.readTimeout);
      else if (key == "writeTimeout") err = duration(cfg.writeTimeout);
      else if (key == "maxAllowedPacket") {
        auto n = strconv::Atoi(value);
        if (!n.ok()) err = errorf(n.err->Error());
        else cfg.maxAllowedPacket = n.value;
      } else if (key == "loc") {
        auto v = driver::unescape(value, true);
        if (!v.ok()) return v.err;
        auto l = time::LoadLocation(v.value);
        if (!l.ok()) return errorf(*l.err);
        // UTC is stored as nullptr, the same as the default, so code using loc has one
        // representation of it to handle.
        cfg.loc = l.value == time::UTC() ? nullptr : l.value;
      } else if (key == "serverPubKey") {
        auto v = driver::unescape(value, true);
        if (!v.ok()) return errorf("invalid value for server pub key name: " + v.err->text);
        cfg.serverPubKey = v.value;
      } else if (key == "tls") {
        // Boolean spellings are folded to "true" or "false", so tls=1 is stored as "true" and the
        // check in ParseDSN needs to compare just those two.
        if (auto b = readBool(value)) cfg.tls = *b ? "true" : "false";
        else {
          std::string lower;
          // The cast matters because tolower is undefined for negative char values other than EOF.
          for (char c : value) lower += char(std::tolower(static_cast<unsigned char>(c)));
          if (lower == "skip-verify" || lower == "preferred") cfg.tls = lower;
          else {
            // Any other name is unescaped from the original value, not the lowercased copy, so its
            // case survives.
            auto v = driver::unescape(value, true);
            if (!v.ok()) return errorf("invalid value for TLS config name: " + v.err->text);
            cfg.tls = v.value;
          }
        }
      } else {
        auto v = driver::unescape(value, true);
        if (!v.ok()) return v.err;
        cfg.params.emplace_back(key, v.value);
      }
      if (err) return err;
    }
    // This exit must come before the next substr: npos + 1 wraps to 0, which would parse the same
    // text again forever.
    if (amp == std::string_view::npos) break;
    params = params.substr(amp + 1);
  }
  return std::nullopt;
}

}  // namespace

Result<Config> ParseDSN(std::string_view dsn) {
  Config cfg;
  // The last '/' separates the database name: the password or the address may hold one.
  size_t i = dsn.rfind('/');
  if (i == std::string_view::npos) {
    if (!dsn.empty()) return {cfg, errorf("invalid DSN: missing the slash separating the database name")};
  } else {
    if (i > 0) {
      // [user[:password]@][net[(addr)]]: the last '@' before the slash ends the credentials.
      size_t at = dsn.substr(0, i).rfind('@');
      size_t netStart = 0;
      if (at != std::string_view::npos) {
        std::string_view cred = dsn.substr(0, at);
        // The user name ends at the first colon, so "a:b:c@" gives user "a" and password "b:c".
        // Without a colon the whole text is the user and the password stays empty.
        size_t colon = cred.find(':');
        cfg.user = std::string(cred.substr(0, colon));
        if (colon != std::string_view::npos) cfg.passwd = std::string(cred.substr(colon + 1));
        netStart = at + 1;
      }
      std::string_view net = dsn.substr(netStart, i - netStart);
      size_t paren = net.find('(');
      if (paren != std::string_view::npos) {
        if (dsn[i - 1] != ')') {
          // A ')' that is present but not last suggests the chosen slash was too far right. In
          // "tcp(db)/x?loc=Europe/Paris" the last slash lies inside the parameter value, hence the
          // hint about escaping.
          if (dsn.substr(netStart + paren + 1, i - netStart - paren - 1).find(')') != std::string_view::npos)
            return {cfg, errorf("invalid DSN: did you forget to escape a param value?")};
          return {cfg, errorf("invalid DSN: network address not terminated (missing closing brace)")};
        }
        // The 2 removes both parentheses: "tcp(db:3307)" has 12 characters with '(' at 3, so 12 -
        // 3 - 2 = 7 characters, "db:3307", are taken.
        cfg.addr = std::string(net.substr(paren + 1, net.size() - paren - 2));
        net = net.substr(0, paren);
      }
      // This may overwrite the "tcp" default with an empty string, as in "user@/shop", which is
      // why the default is set again below.
      cfg.net = std::string(net);
    }
    std::string_view rest = dsn.substr(i + 1);
    size_t q = rest.find('?');
    // Parameters are parsed before the database name, so a parameter error is the one reported
    // when both are bad.
    if (q != std::string_view::npos)
      if (auto e = parseParams(cfg, rest.substr(q + 1))) return {cfg, e};
    auto name = driver::unescape(rest.substr(0, q), false);
    if (!name.ok()) return {cfg, name.err};
    cfg.dbName = name.value;
  }
  // normalize
  if (cfg.net.empty()) cfg.net = "tcp";
  // Only tcp and unix have a default address. Another network name is accepted if an address comes
  // with it, and just tcp addresses are given a port.
  if (cfg.addr.empty()) {
    if (cfg.net == "tcp") cfg.addr = "127.0.0.1:3306";
    else if (cfg.net == "unix") cfg.addr = "/tmp/mysql.sock";
    else return {cfg, errorf("default addr for network '" + cfg.net + "' unknown")};
  } else if (cfg.net == "tcp") {
    cfg.addr = ensureHavePort(cfg.addr);
  }
  if (!cfg.tls.empty() && cfg.tls != "true" && cfg.tls != "false" && cfg.tls != "skip-verify" &&
      cfg.tls != "preferred")
    return {cfg, errorf("invalid value / unknown config name: " + cfg.tls)};
  if (!cfg.serverPubKey.empty())
    return {cfg, errorf("invalid value / unknown server pub key name: " + cfg.serverPubKey)};
  return {cfg, std::nullopt};
}

std::pair<std::string, unsigned> splitHostPort(const std::string& addr) {
  // Searching from the right keeps the colons of an IPv6 host together: "[::1]:3307" gives "::1"
  // and 3307 once the brackets are stripped.
  size_t colon = addr.rfind(':');
  std::string host = addr.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  unsigned port = 3306;
  if (colon != std::string::npos) {
    // The 16-bit limit caps the port at 65535; text that does not parse leaves 3306 in place.
    auto p = strconv::ParseUint(addr.substr(colon + 1), 10, 16);
    if (p.ok()) port = unsigned(p.value);
  }
  return {host, port};
}

}  // namespace zerl::gostd::sql::mysql
