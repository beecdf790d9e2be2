#include "hosts/headless/Json.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace host {
namespace {

// What may follow a lead byte (Unicode's table of well-formed byte sequences): the number of
// continuation bytes and the range of the first of them, which rules out overlong forms,
// surrogates and code points past U+10FFFF. The later ones are always 80..BF.
struct Lead {
    int continuations;
    unsigned char low, high;
};

Lead leadOf(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF)
        return {1, 0x80, 0xBF};
    if (c == 0xE0)
        return {2, 0xA0, 0xBF};
    if (c == 0xED)
        return {2, 0x80, 0x9F};
    if (c >= 0xE1 && c <= 0xEF)
        return {2, 0x80, 0xBF};
    if (c == 0xF0)
        return {3, 0x90, 0xBF};
    if (c >= 0xF1 && c <= 0xF3)
        return {3, 0x80, 0xBF};
    if (c == 0xF4)
        return {3, 0x80, 0x8F};
    return {0, 0, 0};  // a continuation byte, C0, C1 or F5..FF: never a lead
}

// How many bytes at the start of `s` (which starts with a byte ≥ 0x80) fit the sequence its lead
// byte begins: the whole sequence, or the part before the first byte that does not fit.
std::size_t matchingPrefix(std::string_view s, const Lead& lead) {
    std::size_t n = 1;
    for (int k = 0; k < lead.continuations && n < s.size(); ++k, ++n) {
        const auto b = static_cast<unsigned char>(s[n]);
        const unsigned char low = k == 0 ? lead.low : 0x80, high = k == 0 ? lead.high : 0xBF;
        if (b < low || b > high) {
            break;
        }
    }
    return n;
}

// The sequence at the start of `s` (which starts with a byte ≥ 0x80): its length, and whether it
// is well formed. An ill-formed one is its maximal subpart, at least its first byte.
struct Sequence {
    std::size_t length;
    bool wellFormed;
};

Sequence sequenceAt(std::string_view s) {
    const Lead lead = leadOf(static_cast<unsigned char>(s[0]));
    if (lead.continuations == 0) {
        return {1, false};
    }
    const std::size_t n = matchingPrefix(s, lead);
    return {n, n == static_cast<std::size_t>(lead.continuations) + 1};
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            default:
                break;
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
        // A well-formed UTF-8 sequence is copied; each ill-formed one (its maximal subpart, as the
        // Unicode standard recommends) becomes one U+FFFD.
        const Sequence seq = sequenceAt(text.substr(i));
        if (seq.wellFormed) {
            out.append(text.substr(i, seq.length));
        } else {
            out += "\\ufffd";
        }
        i += seq.length - 1;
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
        case Type::Null:
            out += "null";
            break;
        case Type::Bool:
            out += value.asBool() ? "true" : "false";
            break;
        case Type::Int:
            out += std::to_string(value.asInt());
            break;
        case Type::Double:
            appendJsonNumber(out, value.asDouble());
            break;
        case Type::String:
            appendJsonString(out, value.asString());
            break;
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
