/*
 * Reads a Value without throwing on a type mismatch: each accessor checks type(), which is the
 * variant's index, before std::get, and otherwise gives the fallback or a shared empty object. The
 * const lookups build on asDictionary and asArray, so they can be chained over absent members.
 * Only the mutable accessors change the value.
 */
#include "engine/base/Value.hpp"

namespace eng {
namespace {
// These back the accessors that return references, which could not refer to a temporary.
const Value kNull;
const std::string kEmptyString;
const Value::Array kEmptyArray;
const Value::Dictionary kEmptyDictionary;
}  // namespace

bool Value::asBool(bool fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(data_);
        case Type::Int:
            return std::get<std::int64_t>(data_) != 0;
        case Type::Double:
            // NaN counts as true, since it compares unequal to zero.
            return std::get<double>(data_) != 0.0;
        default:
            return fallback;
    }
}

std::int64_t Value::asInt(std::int64_t fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(data_) ? 1 : 0;
        case Type::Int:
            return std::get<std::int64_t>(data_);
        case Type::Double: {
            const double d = std::get<double>(data_);
            // Out-of-range doubles would be undefined behaviour to convert: clamp them.
            if (!(d == d)) {
                // Only NaN is unequal to itself; it has no nearest integer to clamp to.
                return fallback;
            }
            // The bound is 2^63, one above INT64_MAX, which a double cannot hold exactly; hence >=
            // and not >.
            if (d >= 9.2233720368547758e18) {
                return INT64_MAX;
            }
            if (d <= -9.2233720368547758e18) {
                return INT64_MIN;
            }
            // Drops the fraction toward zero: -2.7 gives -2.
            return static_cast<std::int64_t>(d);
        }
        default:
            return fallback;
    }
}

double Value::asDouble(double fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::Int:
            // Integers beyond 2^53 in magnitude may be rounded.
            return static_cast<double>(std::get<std::int64_t>(data_));
        case Type::Double:
            return std::get<double>(data_);
        default:
            return fallback;
    }
}

const std::string& Value::asString() const {
    // Numbers are not formatted: a Value of 5 gives the empty string.
    return type() == Type::String ? std::get<std::string>(data_) : kEmptyString;
}

const Value::Array& Value::asArray() const {
    return type() == Type::Array ? std::get<Array>(data_) : kEmptyArray;
}

const Value::Dictionary& Value::asDictionary() const {
    return type() == Type::Dictionary ? std::get<Dictionary>(data_) : kEmptyDictionary;
}

Value::Array& Value::mutableArray() {
    if (type() != Type::Array) {
        // The former content is destroyed, so references into it become invalid.
        data_ = Array{};
    }
    return std::get<Array>(data_);
}

Value::Dictionary& Value::mutableDictionary() {
    if (type() != Type::Dictionary) {
        data_ = Dictionary{};
    }
    return std::get<Dictionary>(data_);
}

const Value& Value::operator[](std::string_view key) const {
    const Dictionary& dict = asDictionary();
    const auto it = dict.find(key);
    // An absent key gives kNull, whose own lookup gives kNull again, so v["a"]["b"] works without
    // "a".
    return it == dict.end() ? kNull : it->second;
}

const Value& Value::operator[](std::size_t index) const {
    const Array& array = asArray();
    return index < array.size() ? array[index] : kNull;
}

std::size_t Value::size() const {
    switch (type()) {
        case Type::Array:
            return std::get<Array>(data_).size();
        case Type::Dictionary:
            return std::get<Dictionary>(data_).size();
        default:
            // Strings count as 0 too, whatever their length.
            return 0;
    }
}

}  // namespace eng
