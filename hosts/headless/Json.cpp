#include "hosts/headless/Json.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace host {

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            default: break;
        }
        if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        // Copy a well-formed UTF-8 sequence; replace anything else.
        const int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        bool ok = extra > 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            ok = (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) == 0x80;
        }
        if (ok) {
            out.append(text.substr(i, static_cast<std::size_t>(extra) + 1));
            i += static_cast<std::size_t>(extra);
        } else {
            out += "\\ufffd";
        }
    }
    out += '"';
}

void appendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        out += std::to_string(static_cast<long long>(value));
        return;
    }
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

void appendJson(std::string& out, const eng::Value& value) {
    using Type = eng::Value::Type;
    switch (value.type()) {
        case Type::Null: out += "null"; break;
        case Type::Bool: out += value.asBool() ? "true" : "false"; break;
        case Type::Int: out += std::to_string(value.asInt()); break;
        case Type::Double: appendJsonNumber(out, value.asDouble()); break;
        case Type::String: appendJsonString(out, value.asString()); break;
        case Type::Array: {
            out += '[';
            bool first = true;
            for (const eng::Value& v : value.asArray()) {
                out += first ? "" : ",";
                first = false;
                appendJson(out, v);
            }
            out += ']';
            break;
        }
        case Type::Dictionary: {
            out += '{';
            bool first = true;
            for (const auto& [k, v] : value.asDictionary()) {
                out += first ? "" : ",";
                first = false;
                appendJsonString(out, k);
                out += ':';
                appendJson(out, v);
            }
            out += '}';
            break;
        }
    }
}

}  // namespace host
