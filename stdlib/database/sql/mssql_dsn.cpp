#include "stdlib/database/sql/mssql_dsn.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "stdlib/database/sql/urlquery.h"
#include "stdlib/strconv/strconv.h"

namespace zerl::gostd::sql::mssql {

namespace sc = zerl::gostd::strconv;

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) a++;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) b--;
  return std::string(s.substr(a, b - a));
}

const std::map<std::string, std::string> kSynonyms = {
    {"application name", "app name"}, {"data source", "server"}, {"address", "server"},
    {"network address", "server"},    {"addr", "server"},        {"user", "user id"},
    {"uid", "user id"},               {"pwd", "password"},       {"initial catalog", "database"},
};

using Params = std::map<std::string, std::string>;

Result<Params> splitURL(std::string_view dsn) {
  Params p;
  std::string_view rest = dsn.substr(std::string_view("sqlserver://").size());
  std::string_view query;
  if (size_t q = rest.find('?'); q != std::string_view::npos) query = rest.substr(q + 1), rest = rest.substr(0, q);
  std::string_view path;
  if (size_t sl = rest.find('/'); sl != std::string_view::npos) path = rest.substr(sl + 1), rest = rest.substr(0, sl);
  if (size_t at = rest.rfind('@'); at != std::string_view::npos) {
    std::string_view cred = rest.substr(0, at);
    rest = rest.substr(at + 1);
    size_t colon = cred.find(':');
    auto user = driver::unescape(cred.substr(0, colon), false);
    if (!user.ok()) return {p, user.err};
    p["user id"] = user.value;
    if (colon != std::string_view::npos) {
      auto pw = driver::unescape(cred.substr(colon + 1), false);
      if (!pw.ok()) return {p, errorf("invalid password escape in connection URL")};
      p["password"] = pw.value;
    }
  }
  std::string host(rest), port;
  if (!host.empty() && host[0] == '[') {
    size_t close = host.find(']');
    if (close != std::string::npos && close + 1 < host.size() && host[close + 1] == ':')
      port = host.substr(close + 2);
    host = host.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  } else if (size_t colon = host.rfind(':'); colon != std::string::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
  }
  p["server"] = path.empty() ? host : host + "\\" + std::string(path);
  if (!port.empty()) p["port"] = port;
  auto q = driver::parseQuery(query);
  if (!q.ok()) return {p, q.err};
  for (const auto& [k, v] : q.value) p.emplace(k, v);
  return {p, std::nullopt};
}

Params splitADO(std::string_view dsn) {
  Params p;
  while (!dsn.empty()) {
    size_t semi = dsn.find(';');
    std::string_view part = dsn.substr(0, semi);
    dsn = semi == std::string_view::npos ? std::string_view() : dsn.substr(semi + 1);
    size_t eq = part.find('=');
    std::string name = lower(trim(part.substr(0, eq)));
    if (name.empty()) continue;
    if (auto s = kSynonyms.find(name); s != kSynonyms.end()) name = s->second;
    p[name] = eq == std::string_view::npos ? "" : trim(part.substr(eq + 1));
  }
  return p;
}

std::optional<bool> parseBool(const std::string& v) {
  auto b = sc::ParseBool(v);
  if (!b.ok()) return std::nullopt;
  return b.value;
}

}  // namespace

Result<Config> Parse(std::string_view dsn) {
  Config c;
  Params p;
  if (dsn.substr(0, 12) == "sqlserver://") {
    auto r = splitURL(dsn);
    if (!r.ok()) return {c, r.err};
    p = std::move(r.value);
  } else {
    p = splitADO(dsn);
  }
  auto get = [&](const char* k) -> const std::string* {
    auto it = p.find(k);
    return it == p.end() ? nullptr : &it->second;
  };
  if (auto v = get("user id")) c.user = *v;
  if (auto v = get("password")) c.password = *v;
  if (auto v = get("database")) c.database = *v;
  if (auto v = get("app name")) c.appName = *v;
  if (auto v = get("workstation id")) c.workstation = *v;
  if (auto v = get("server")) {
    std::string server = *v;
    if (size_t comma = server.find(','); comma != std::string::npos) {
      if (!get("port")) p["port"] = trim(server.substr(comma + 1));
      server = server.substr(0, comma);
    }
    size_t bs = server.find('\\');
    c.host = server.substr(0, bs);
    if (bs != std::string::npos) c.instance = server.substr(bs + 1);
    if (c.host.empty() || c.host == "." || lower(c.host) == "(local)") c.host = "localhost";
  }
  if (auto v = get("port")) {
    auto n = sc::ParseUint(*v, 10, 16);
    if (!n.ok()) return {c, errorf("invalid tcp port '" + *v + "': " + n.err->Error())};
    c.port = unsigned(n.value);
  }
  if (auto v = get("connection timeout")) {
    auto n = sc::ParseUint(*v, 10, 64);
    if (!n.ok()) return {c, errorf("invalid connection timeout '" + *v + "': " + n.err->Error())};
    c.connTimeout = int64_t(n.value);
  }
  if (auto v = get("dial timeout")) {
    auto n = sc::ParseUint(*v, 10, 64);
    if (!n.ok()) return {c, errorf("invalid dial timeout '" + *v + "': " + n.err->Error())};
    c.dialTimeout = int64_t(n.value);
  }
  if (auto v = get("packet size")) {
    auto n = sc::ParseUint(*v, 10, 16);
    if (!n.ok()) return {c, errorf("invalid packet size '" + *v + "': " + n.err->Error())};
    c.packetSize = std::clamp(int(n.value), 512, 32767);
  }
  if (auto v = get("encrypt")) {
    std::string e = lower(*v);
    if (e == "disable") c.encrypt = "disable";
    else if (auto b = parseBool(e)) c.encrypt = *b ? "true" : "false";
    else return {c, errorf("invalid encrypt '" + *v + "': strconv.ParseBool: parsing " + sc::Quote(*v) + ": invalid syntax")};
  }
  if (auto v = get("trustservercertificate")) {
    auto b = parseBool(*v);
    if (!b) return {c, errorf("invalid trust server certificate '" + *v + "': strconv.ParseBool: parsing " + sc::Quote(*v) + ": invalid syntax")};
    c.trustServerCertificate = *b;
  }
  return {c, std::nullopt};
}

Rewritten rewritePlaceholders(std::string_view q, bool legacy) {
  Rewritten r;
  if (!legacy) {
    r.query = std::string(q);
    return r;
  }
  r.count = 0;
  int next = 0;  // the number a "?" gets
  for (size_t i = 0; i < q.size();) {
    char c = q[i];
    auto copyUntil = [&](std::string_view end, size_t from) {
      size_t e = q.find(end, from);
      size_t stop = e == std::string_view::npos ? q.size() : e + end.size();
      r.query.append(q.substr(i, stop - i));
      i = stop;
    };
    if (c == '\'' || c == '"') {
      // A literal or quoted name; a doubled quote stays inside.
      size_t j = i + 1;
      while (j < q.size()) {
        if (q[j] == c) {
          if (j + 1 < q.size() && q[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        j++;
      }
      size_t stop = std::min(q.size(), j + 1);
      r.query.append(q.substr(i, stop - i));
      i = stop;
    } else if (c == '[') {
      copyUntil("]", i + 1);
    } else if (c == '-' && i + 1 < q.size() && q[i + 1] == '-') {
      copyUntil("\n", i + 2);
    } else if (c == '/' && i + 1 < q.size() && q[i + 1] == '*') {
      copyUntil("*/", i + 2);
    } else if (c == '?') {
      r.query += "@p" + std::to_string(++next);
      r.count = std::max(r.count, next);
      i++;
    } else if ((c == '$' || c == ':') && i + 1 < q.size() && std::isdigit(static_cast<unsigned char>(q[i + 1]))) {
      size_t j = i + 1;
      while (j < q.size() && std::isdigit(static_cast<unsigned char>(q[j]))) j++;
      int n = std::stoi(std::string(q.substr(i + 1, j - i - 1)));
      r.query += "@p" + std::to_string(n);
      r.count = std::max(r.count, n);
      i = j;
    } else {
      r.query += c;
      i++;
    }
  }
  return r;
}

std::string paramDecl(const driver::Args& args) {
  std::string out;
  for (size_t i = 0; i < args.size(); i++) {
    if (i) out += ',';
    out += "@p" + std::to_string(i + 1) + " ";
    const Value& v = args[i];
    switch (v.index()) {
      case VNil: out += "nvarchar(1)"; break;
      case VInt64: out += "bigint"; break;
      case VFloat64: out += "float"; break;
      case VBool: out += "bit"; break;
      case VBytes: {
        size_t n = std::get<Bytes>(v).data.size();
        out += n == 0 || n > 8000 ? "varbinary(max)" : "varbinary(" + std::to_string(n) + ")";
        break;
      }
      case VString: {
        // The length in UTF-16 code units.
        size_t units = 0;
        for (unsigned char ch : std::get<std::string>(v)) {
          if ((ch & 0xC0) != 0x80) units++;
          if ((ch & 0xF8) == 0xF0) units++;
        }
        out += units == 0 || units > 4000 ? "nvarchar(max)" : "nvarchar(" + std::to_string(units) + ")";
        break;
      }
      case VTime: out += "datetimeoffset(7)"; break;
    }
  }
  return out;
}

}  // namespace zerl::gostd::sql::mssql
