#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Value.hpp"

namespace eng {

/// Parses an XML property list (the format particle designers save) into a Value: <dict> becomes
/// a dictionary, <array> an array, <string> a string, <integer> an int, <real> a double,
/// <true/>/<false/> bools, <data> the decoded base64 bytes as a string, <date> its text.
/// Returns nothing, with a reason in `error`, for text that is not a well-formed property list.
std::optional<Value> parsePropertyList(std::string_view xml, std::string* error);

/// Decodes base64, skipping white space; nothing for other characters.
std::optional<std::string> decodeBase64(std::string_view text);

}  // namespace eng
