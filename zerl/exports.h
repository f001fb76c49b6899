// The toolkit's script tables: the zk table and the sqlzk table, each stored under its long key
// (the code-host prefix + "/morvik/zk" or "/morvik/sqlzk") and its short key ("zk", "sqlzk"),
// one table behind both keys. The runner calls register_zk_tables once at start-up.
#pragma once

#include <memory>
#include <string>

#include "interp/host/table.h"

namespace zerl {

std::string zk_long_key();     // kCodeHostPrefix + "/morvik/zk"
std::string sqlzk_long_key();  // kCodeHostPrefix + "/morvik/sqlzk"

std::shared_ptr<host::Table> make_zk_table();
// The sqlzk table, and the database/sql table whose DB type the handles have.
std::shared_ptr<host::Table> make_sqlzk_table();
std::shared_ptr<host::Table> make_sql_handle_table();

// Adds both tables under their two keys (and the handle type's package, "database/sql").
void register_zk_tables(host::Registry& registry);

// Parts of the zk table built in other files: the SQL functions (sqlzk_exports.cpp) and the
// console output and reflection functions shared with the runner's builtin table.
void register_zk_sql_parts(host::Table& t);
void register_zk_runner_parts(host::Table& t);

}  // namespace zerl
