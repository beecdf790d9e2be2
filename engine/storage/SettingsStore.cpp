#include "engine/storage/SettingsStore.hpp"

#include "engine/base/Current.hpp"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/platform/EventRecorder.hpp"
#include "engine/platform/Log.hpp"
#include "engine/storage/FileUtils.hpp"

namespace eng {
namespace {

constexpr std::string_view kHeader = "# sniffle-clinic settings 1";
constexpr const char* kTypeNames[] = {"bool", "int", "float", "double", "string"};

std::optional<SettingsStore::Type> typeFromName(std::string_view name) {
    for (int i = 0; i < 5; ++i) {
        if (name == kTypeNames[i]) {
            return static_cast<SettingsStore::Type>(i);
        }
    }
    return std::nullopt;
}

bool isPlain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isPlain(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            if (!isPlain(static_cast<unsigned char>(text[i]))) {
                return std::nullopt;
            }
            out += text[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (ec != std::errc() || end != text.data() + i + 3) {
            return std::nullopt;
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// A library without from_chars for floating point (the web build's libc++) reads those with strtod.
#if defined(__cpp_lib_to_chars)
constexpr bool kFloatingFromChars = true;
#else
constexpr bool kFloatingFromChars = false;
#endif

template <class T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    if constexpr (std::is_floating_point_v<T> && !kFloatingFromChars) {
        // strtod reads the same texts in the "C" locale the game runs in, once the forms from_chars
        // refuses (leading blanks or '+', hexadecimal) are refused here.
        if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
            text.find_first_of("xX") != std::string_view::npos) {
            return std::nullopt;
        }
        const std::string copy(text);
        char* end = nullptr;
        errno = 0;
        value = static_cast<T>(std::strtod(copy.c_str(), &end));
        if (errno == ERANGE || end != copy.c_str() + copy.size()) {
            return std::nullopt;
        }
        return value;
    } else {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size()) {
            return std::nullopt;
        }
        return value;
    }
}

bool validValue(SettingsStore::Type type, std::string_view text) {
    switch (type) {
        case SettingsStore::Type::Bool:
            return text == "true" || text == "false";
        case SettingsStore::Type::Int:
            return parseNumber<long long>(text).has_value();
        case SettingsStore::Type::Float:
        case SettingsStore::Type::Double:
            return parseNumber<double>(text).has_value();
        case SettingsStore::Type::String:
            return true;
    }
    return false;
}

std::string formatDouble(double v, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
    return buffer;
}

Value recordedValue(SettingsStore::Type type, const std::string& text) {
    switch (type) {
        case SettingsStore::Type::Bool:
            return Value(text == "true");
        case SettingsStore::Type::Int:
            return Value(static_cast<std::int64_t>(parseNumber<long long>(text).value_or(0)));
        case SettingsStore::Type::Float:
        case SettingsStore::Type::Double:
            return Value(parseNumber<double>(text).value_or(0.0));
        case SettingsStore::Type::String:
            return Value(text);
    }
    return {};
}

std::unique_ptr<SettingsStore>& sharedStore() {
    return Current<SharedSettings>::get().store;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

SettingsStore& SettingsStore::shared() {
    auto& store = sharedStore();
    if (!store) {
        store = std::make_unique<SettingsStore>(FileUtils::instance().writableDir() / "settings.txt");
    }
    return *store;
}

void SettingsStore::closeShared() {
    sharedStore().reset();
}

void SettingsStore::load() {
    FileUtils& files = FileUtils::instance();
    if (!files.isFileExist(file_)) {
        return;
    }
    // One byte more than a file may hold tells a file at the limit from a larger one.
    const std::optional<std::string> bytes = files.readFile(file_, kMaxFileBytes + 1);
    std::map<std::string, Entry, std::less<>> loaded;
    std::string problem;
    if (!bytes) {
        problem = "cannot be read";
    } else if (bytes->compare(0, kHeader.size() + 1, std::string(kHeader) + '\n') != 0 && *bytes != kHeader) {
        problem = bytes->empty() ? "is empty" : "has no settings header";
    } else if (bytes->size() > kMaxFileBytes) {
        problem = "is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    } else {
        int number = 0;
        for (std::size_t start = 0; problem.empty() && start < bytes->size();) {
            std::size_t end = bytes->find('\n', start);
            end = end == std::string::npos ? bytes->size() : end;
            const std::string line = bytes->substr(start, end - start);
            start = end + 1;
            ++number;
            if (number == 1) {
                continue;  // the header, checked above
            }
            if (line.empty()) {
                continue;
            }
            const auto space1 = line.find(' ');
            const auto space2 = space1 == std::string::npos ? space1 : line.find(' ', space1 + 1);
            const auto type = typeFromName(std::string_view(line).substr(0, space1));
            const auto key =
                space2 == std::string::npos
                    ? std::nullopt
                    : percentDecode(std::string_view(line).substr(space1 + 1, space2 - space1 - 1));
            std::optional<std::string> value;
            if (type && key) {
                const std::string_view raw = std::string_view(line).substr(space2 + 1);
                value =
                    *type == Type::String ? percentDecode(raw) : std::optional<std::string>(std::string(raw));
            }
            if (!type || !key || !value || !validValue(*type, *value)) {
                problem = "line " + std::to_string(number) + " is malformed";
                break;
            }
            if (key->size() > kMaxValueBytes || value->size() > kMaxValueBytes) {
                problem = "line " + std::to_string(number) + " holds a key or value longer than " +
                          std::to_string(kMaxValueBytes) + " bytes";
                break;
            }
            loaded[*key] = Entry{*type, std::move(*value)};
        }
    }
    if (problem.empty()) {
        values_ = std::move(loaded);
        onDisk_ = *bytes;
        return;
    }
    // Keep the damaged file for inspection and start from defaults.
    const std::filesystem::path aside = file_.string() + ".corrupt";
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    logError("settings: %s %s; set aside as %s, starting from defaults", file_.string().c_str(),
             problem.c_str(), ec ? "(could not be renamed)" : aside.filename().string().c_str());
}

const SettingsStore::Entry* SettingsStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool SettingsStore::contains(std::string_view key) const {
    return find(key) != nullptr;
}

bool SettingsStore::getBool(std::string_view key, bool fallback) const {
    const Entry* e = find(key);
    if (!e) {
        return fallback;
    }
    if (e->type == Type::Bool) {
        return e->text == "true";
    }
    const auto number = parseNumber<double>(e->text);
    return number ? *number != 0 : fallback;
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    const double number = getDouble(key, fallback);
    if (!(number == number) || number >= 2147483647.0 || number <= -2147483648.0) {
        return number > 0 ? 2147483647 : (number < 0 ? -2147483647 - 1 : fallback);
    }
    return static_cast<int>(number);
}

double SettingsStore::getDouble(std::string_view key, double fallback) const {
    const Entry* e = find(key);
    if (!e || e->type == Type::String) {
        return fallback;
    }
    if (e->type == Type::Bool) {
        return e->text == "true" ? 1.0 : 0.0;
    }
    return parseNumber<double>(e->text).value_or(fallback);
}

float SettingsStore::getFloat(std::string_view key, float fallback) const {
    return contains(key) ? static_cast<float>(getDouble(key, fallback)) : fallback;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    const Entry* e = find(key);
    return e ? e->text : std::string(fallback);
}

void SettingsStore::set(std::string_view key, Type type, std::string text) {
    if (key.size() > kMaxValueBytes || text.size() > kMaxValueBytes) {
        logError(
            "settings: a %s of %zu bytes under a key of %zu bytes is refused (at most %zu each); "
            "the store keeps what it held",
            kTypeNames[static_cast<int>(type)], text.size(), key.size(), kMaxValueBytes);
        return;
    }
    recordEvent({"store",
                 {{"key", Value(std::string(key))},
                  {"type", Value(kTypeNames[static_cast<int>(type)])},
                  {"value", recordedValue(type, text)}}});
    values_[std::string(key)] = Entry{type, std::move(text)};
}

void SettingsStore::setBool(std::string_view key, bool value) {
    set(key, Type::Bool, value ? "true" : "false");
}
void SettingsStore::setInt(std::string_view key, int value) {
    set(key, Type::Int, std::to_string(value));
}
void SettingsStore::setFloat(std::string_view key, float value) {
    set(key, Type::Float, formatDouble(value, 9));
}
void SettingsStore::setDouble(std::string_view key, double value) {
    set(key, Type::Double, formatDouble(value, 17));
}
void SettingsStore::setString(std::string_view key, std::string_view value) {
    set(key, Type::String, std::string(value));
}

bool SettingsStore::flush() {
    recordEvent({"flush", {}});
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, entry] : values_) {
        text += kTypeNames[static_cast<int>(entry.type)];
        text += ' ';
        text += percentEncode(key);
        text += ' ';
        text += entry.type == Type::String ? percentEncode(entry.text) : entry.text;
        text += '\n';
    }
    if (text.size() > kMaxFileBytes) {
        logError(
            "settings: flush refused: %zu bytes is over the %zu-byte limit of a settings file; the "
            "file keeps the values of the last flush",
            text.size(), kMaxFileBytes);
        return false;
    }
    // The same text again is not written (four syncs and two renames at every start, for bytes
    // that do not change), but only while the file still holds it: one removed or replaced since
    // is written again, as is one a failed write may have replaced. Reading a few hundred bytes
    // costs far less than the sync it spares.
    FileUtils& files = FileUtils::instance();
    if (onDisk_ == text && files.readFile(file_, kMaxFileBytes + 1) == text) {
        return true;
    }
    onDisk_.reset();
    std::string error;
    if (!files.writeFileAtomically(file_, text, &error)) {
        logError("settings: flush failed (%s); the file keeps the values of the last flush", error.c_str());
        return false;
    }
    onDisk_ = std::move(text);
    return true;
}

}  // namespace eng
