// Running the SQL text of a bridge request on one connection: values bound by parameter index,
// result rows turned into JSON objects by each column's declared type.
#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "services/error.hpp"

namespace pelvar::services::sql {

struct ExecuteResult {
  std::int64_t rows_affected = 0;
  std::int64_t last_insert_id = 0;
};

// Runs every statement of `query` in order. A statement with parameters needs exactly as many
// `values` (a JSON list), bound by index: `$1` and `?1` take the first value wherever they stand.
// A text holding a NUL character is refused before any of it runs.
Outcome<ExecuteResult> execute(sqlite3* db, std::string_view query, const nlohmann::json& values);

// As `execute`, answering the result rows as a list of objects keyed by column name.
Outcome<nlohmann::json> select(sqlite3* db, std::string_view query, const nlohmann::json& values);

}  // namespace pelvar::services::sql
