/*
 * Keeps the process-wide table of drivers by name, filled with the built-in ones on first use.
 * Register, Lookup and Drivers all reach it through registry() and hold its mutex while they touch
 * the map.
 */
#include "stdlib/database/sql/driver.h"

#include <map>
#include <mutex>

#include "stdlib/database/sql/drivers.h"

namespace zerl::gostd::sql::driver {

// Fallback for drivers without column details: names are filled in, the type name is empty and the
// optional figures stay unset.
std::vector<ColumnType> Rows::ColumnTypes() {
  std::vector<ColumnType> out;
  for (const auto& n : Columns()) out.push_back(ColumnType{n, "", {}, {}, {}});
  return out;
}

namespace {

struct Registry {
  std::mutex mu;
  std::map<std::string, std::shared_ptr<Driver>, std::less<>> drivers;
};

Registry& registry() {
  // The static initializer runs once even with concurrent first calls, so filling the map needs no
  // lock. The object is never deleted and stays usable during program exit.
  static Registry* r = [] {
    auto* r = new Registry;
    r->drivers["sqlite3"] = newSQLite3Driver();
    r->drivers["mysql"] = newMySQLDriver();
    r->drivers["sqlserver"] = newMSSQLDriver(false);
    r->drivers["mssql"] = newMSSQLDriver(true);
    return r;
  }();
  return *r;
}

}  // namespace

std::optional<std::string> Register(const std::string& name, std::shared_ptr<Driver> d) {
  if (!d) return "sql: Register driver is nil";
  auto& r = registry();
  std::lock_guard<std::mutex> g(r.mu);
  // emplace leaves an existing entry alone, so a second registration, also of a built-in name,
  // changes nothing.
  if (!r.drivers.emplace(name, std::move(d)).second)
    return "sql: Register called twice for driver " + name;
  return std::nullopt;
}

std::shared_ptr<Driver> Lookup(std::string_view name) {
  auto& r = registry();
  std::lock_guard<std::mutex> g(r.mu);
  auto it = r.drivers.find(name);
  return it == r.drivers.end() ? nullptr : it->second;
}

std::vector<std::string> Drivers() {
  auto& r = registry();
  std::lock_guard<std::mutex> g(r.mu);
  std::vector<std::string> out;
  for (const auto& [n, d] : r.drivers) out.push_back(n);
  return out;
}

}  // namespace zerl::gostd::sql::driver
