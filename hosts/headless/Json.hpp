#pragma once

#include <string>
#include <string_view>

#include "engine/base/Value.hpp"

namespace host {

/// Appends `text` as a JSON string (quoted, escaped; bytes that are not valid UTF-8 become U+FFFD).
void appendJsonString(std::string& out, std::string_view text);
/// Appends a number the same way on every run: integers as integers, other doubles in their
/// shortest round-trip form, NaN and infinities as null.
void appendJsonNumber(std::string& out, double value);
/// Appends a Value as JSON (dictionary keys in order).
void appendJson(std::string& out, const eng::Value& value);

}  // namespace host
