#include "stdlib/database/sql/drivers.h"
namespace zerl::gostd::sql::driver {
namespace { class D : public Driver { public: Result<std::unique_ptr<Connector>> OpenConnector(std::string_view) override { return {nullptr, errorf("not built")}; } }; }
std::shared_ptr<Driver> newMSSQLDriver(bool) { return std::make_shared<D>(); }
}
