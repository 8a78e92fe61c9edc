// Expected failures inside the services travel as values: an empty `Error` is success, otherwise
// it holds the text that the page (or the start-up report) receives.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace pelvar::services {

using Error = std::optional<std::string>;

// A value, or the text of the failure that prevented it.
template <class T>
struct Outcome {
  std::optional<T> value;
  std::string error;

  static Outcome ok(T v) { return {std::move(v), {}}; }
  static Outcome fail(std::string text) { return {std::nullopt, std::move(text)}; }
  bool succeeded() const { return value.has_value(); }
};

// The operating system's text for the current errno, prefixed by what was being done.
std::string system_error_text(const std::string& what);

}  // namespace pelvar::services
