// The built-in drivers, registered by the registry on first use.
#pragma once

#include <memory>

#include "stdlib/database/sql/driver.h"

namespace zerl::gostd::sql::driver {

std::shared_ptr<Driver> newSQLite3Driver();
std::shared_ptr<Driver> newMySQLDriver();
// "sqlserver" takes @p1/@name placeholders as they are; "mssql" also rewrites ? and $1.
std::shared_ptr<Driver> newMSSQLDriver(bool legacyPlaceholders);

}  // namespace zerl::gostd::sql::driver
