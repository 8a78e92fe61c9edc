// The migration SQL files, embedded by the build exactly as they are stored in the repository.
#pragma once

#include <string_view>

namespace pelvar::migrations {

std::string_view initial_finance_schema_sql();
std::string_view order_import_schema_sql();

}  // namespace pelvar::migrations
