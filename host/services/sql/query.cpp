/*
 * Runs a text of one or more SQL statements and hands every result row to a sink. Both entry
 * points go through run_statements, which prepares, binds and steps one statement at a time:
 * execute drops the rows and compares the connection's change counter before and after, while
 * select turns each row into a JSON object. The same values are offered to each statement. No
 * transaction is opened here, so unless the text or the caller opens one, statements finished
 * before a failing one keep their effect.
 */
#include "services/sql/query.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "services/sql/connection.hpp"
#include "shell/large_text.hpp"

namespace pelvar::services::sql {
namespace {

using nlohmann::json;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Called for each row a statement gives; returns an error to stop.
using RowSink = std::function<Error(sqlite3_stmt*)>;

Error bind_value(sqlite3_stmt* stmt, int index, const json& value) {
  int rc = SQLITE_OK;
  if (value.is_null()) {
    rc = sqlite3_bind_null(stmt, index);
  } else if (value.is_boolean()) {
    rc = sqlite3_bind_int(stmt, index, value.get<bool>() ? 1 : 0);
  } else if (value.is_number_unsigned() &&
             value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
    // Tested ahead of the integer branch, which would accept these too and wrap them:
    // 9223372036854775808 would be stored as the lowest negative 64-bit integer. A double keeps
    // the magnitude but not every digit.
    rc = sqlite3_bind_double(stmt, index, value.get<double>());
  } else if (value.is_number_integer()) {
    rc = sqlite3_bind_int64(stmt, index, value.get<std::int64_t>());
  } else if (value.is_number_float()) {
    rc = sqlite3_bind_double(stmt, index, value.get<double>());
  } else {
    // Texts as they are, bound in place (the values outlive the statement); lists and objects as
    // their JSON text, which SQLite copies.
    if (value.is_string()) {
      const auto& text = value.get_ref<const std::string&>();
      rc = sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    } else {
      const std::string text = value.dump();
      rc = sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
  }
  if (rc != SQLITE_OK) return last_error(sqlite3_db_handle(stmt));
  return std::nullopt;
}

Error bind_values(sqlite3_stmt* stmt, const json& values) {
  const int count = sqlite3_bind_parameter_count(stmt);
  // A statement without parameters ignores the values, so `BEGIN; INSERT INTO t VALUES ($1);
  // COMMIT` can run with a list of one.
  if (count == 0) return std::nullopt;
  // The count is the highest parameter index, not the number of places: `VALUES (?1, ?1)` needs
  // one value, a lone `?3` needs three.
  if (values.size() != static_cast<std::size_t>(count)) {
    return "the statement has " + std::to_string(count) + " parameters but " +
           std::to_string(values.size()) + " values were given";
  }
  for (int i = 1; i <= count; ++i) {
    if (auto error = bind_value(stmt, i, values[static_cast<std::size_t>(i - 1)])) return error;
  }
  return std::nullopt;
}

Error run_statements(sqlite3* db, std::string_view query, const json& values, const RowSink& row) {
  if (!values.is_array()) return std::string("values must be a list");
  // SQLite stops reading a statement at a NUL character, so the loop below would never get past
  // one: refuse the text whole before anything of it runs.
  if (query.find('\0') != std::string_view::npos) return std::string("the SQL text holds a NUL character");
  const char* next = query.data();
  const char* const end = query.data() + query.size();
  while (next < end) {
    sqlite3_stmt* raw = nullptr;
    // Moves `next` past the statement it compiled, which is what ends the loop. Each statement is
    // compiled after the one before has run, so it can use a table just created; for the same
    // reason a syntax error in a later statement shows up after the earlier ones took effect.
    if (sqlite3_prepare_v2(db, next, static_cast<int>(end - next), &raw, &next) != SQLITE_OK) {
      return last_error(db);
    }
    Statement stmt(raw);
    if (!stmt) continue;  // only white space or a comment was left
    if (auto error = bind_values(stmt.get(), values)) return error;
    for (;;) {
      const int rc = sqlite3_step(stmt.get());
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) return last_error(db);
      if (auto error = row(stmt.get())) return error;
    }
  }
  return std::nullopt;
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The column's declared type; an expression column has none and goes by its storage class.
std::string column_type(sqlite3_stmt* stmt, int column) {
  if (const char* declared = sqlite3_column_decltype(stmt, column)) return upper(declared);
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return "INTEGER";
    case SQLITE_FLOAT: return "REAL";
    case SQLITE_BLOB: return "BLOB";
    case SQLITE_NULL: return "NULL";
    default: return "TEXT";
  }
}

std::string column_text(sqlite3_stmt* stmt, int column) {
  // Fetched before the size is asked for, because this call may convert the value and the byte
  // count must be that of the UTF-8 text. The text is then copied, since SQLite's buffer does not
  // outlast the next step.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  std::string out = shell::text_with_room(static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
  out.append(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
  return out;
}

// The JSON form of one value, by the column's type; an SQL NULL is null in a column of any known
// type, and a column whose declared type is not known fails the whole select.
Outcome<json> column_value(sqlite3_stmt* stmt, int column) {
  static const std::set<std::string, std::less<>> known = {
      "NULL", "TEXT", "REAL", "INTEGER", "NUMERIC", "BOOLEAN", "DATE", "TIME", "DATETIME", "BLOB"};
  const std::string type = column_type(stmt, column);
  // Whole names are compared, so VARCHAR(20) and BIGINT are refused, even for a NULL. A query can
  // still read such a column through a CAST, which has no declared type.
  if (!known.contains(type)) return Outcome<json>::fail("unsupported datatype: " + type);
  // Read before the value itself: once a sqlite3_column call has converted the value, SQLite no
  // longer defines what this returns.
  const int storage = sqlite3_column_type(stmt, column);
  if (storage == SQLITE_NULL || type == "NULL") return Outcome<json>::ok(nullptr);
  if (type == "TEXT" || type == "DATE" || type == "TIME" || type == "DATETIME") {
    return Outcome<json>::ok(column_text(stmt, column));
  }
  // The declared type decides and SQLite converts what is stored: 2.5 held in an INTEGER column
  // comes out as 2, and 3 in a REAL column as 3.0.
  if (type == "INTEGER") return Outcome<json>::ok(sqlite3_column_int64(stmt, column));
  if (type == "REAL") return Outcome<json>::ok(sqlite3_column_double(stmt, column));
  if (type == "BOOLEAN") return Outcome<json>::ok(sqlite3_column_int64(stmt, column) != 0);
  // Has no single JSON form, so the stored value decides: 5 stays an integer, 5.5 a double, and a
  // text that SQLite could not turn into a number stays text.
  if (type == "NUMERIC") {
    if (storage == SQLITE_INTEGER) return Outcome<json>::ok(sqlite3_column_int64(stmt, column));
    if (storage == SQLITE_FLOAT) return Outcome<json>::ok(sqlite3_column_double(stmt, column));
    return Outcome<json>::ok(column_text(stmt, column));
  }
  const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, column));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
  // Becomes a list of numbers: the bytes 01 FF give [1,255], and an empty blob gives an empty
  // list.
  return Outcome<json>::ok(json(std::vector<std::uint8_t>(bytes, bytes + size)));  // BLOB
}

}  // namespace

Outcome<ExecuteResult> execute(sqlite3* db, std::string_view query, const json& values) {
  // A running total for the connection, so the difference covers all statements of the text and
  // the rows their triggers changed: 10 before and 13 after means 3.
  const sqlite3_int64 changes_before = sqlite3_total_changes64(db);
  if (auto error = run_statements(db, query, values, [](sqlite3_stmt*) { return Error(); })) {
    return Outcome<ExecuteResult>::fail(*error);
  }
  // The row id belongs to the connection, not to this text: when nothing was inserted here, it is
  // that of an earlier insert on the same connection, or 0.
  return Outcome<ExecuteResult>::ok(
      {sqlite3_total_changes64(db) - changes_before, sqlite3_last_insert_rowid(db)});
}

Outcome<json> select(sqlite3* db, std::string_view query, const json& values) {
  json rows = json::array();
  auto collect = [&rows](sqlite3_stmt* stmt) -> Error {
    json row = json::object();
    for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
      Outcome<json> value = column_value(stmt, column);
      if (!value.succeeded()) return value.error;
      // Columns sharing a name share a key, and the last one wins: `SELECT 1 AS a, 2 AS a` gives
      // {"a":2}. Joins need aliases to keep both.
      row[sqlite3_column_name(stmt, column)] = std::move(*value.value);
    }
    rows.push_back(std::move(row));
    return std::nullopt;
  };
  // Rows of all statements in the text land in one list, in order. An error at any row drops those
  // already collected.
  if (auto error = run_statements(db, query, values, collect)) return Outcome<json>::fail(*error);
  return Outcome<json>::ok(std::move(rows));
}

}  // namespace pelvar::services::sql
