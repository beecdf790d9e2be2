#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {

/// A small dynamic value for data passed between parts of the program (the message bridge's
/// parameters, for one): null, bool, integer, double, string, array or dictionary.
class Value {
public:
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value, std::less<>>;
    enum class Type { Null, Bool, Int, Double, String, Array, Dictionary };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : data_(v) {}
    Value(int v) : data_(std::int64_t{v}) {}
    Value(std::int64_t v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(Array v) : data_(std::move(v)) {}
    Value(Dictionary v) : data_(std::move(v)) {}

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const { return type() == Type::Int || type() == Type::Double; }

    /// Conversions are lenient: a value of another type gives the fallback (numbers convert to
    /// each other and to bool).
    bool asBool(bool fallback = false) const;
    std::int64_t asInt(std::int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    /// The string, or an empty string for a non-string.
    const std::string& asString() const;

    /// The array or dictionary; an empty one for other types.
    const Array& asArray() const;
    const Dictionary& asDictionary() const;
    Array& mutableArray();            ///< turns the value into an array if it is not one
    Dictionary& mutableDictionary();  ///< turns the value into a dictionary if it is not one

    /// Member of a dictionary, or a null value when absent or not a dictionary.
    const Value& operator[](std::string_view key) const;
    /// Element of an array, or a null value when out of range or not an array.
    const Value& operator[](std::size_t index) const;
    std::size_t size() const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Dictionary> data_;
};

}  // namespace eng
