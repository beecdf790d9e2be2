/*
 * Turns property-list XML into a tree of Values in one forward pass. document() expects an opening
 * plist tag, one value and the closing tag; value() reads a tag, valueOf() converts it, and
 * container() calls back into them for members. They share the cursor pos_, which each helper
 * moves past what it consumes, so calls must follow the order of the text. A failure travels up as
 * an empty optional. decodeBase64() needs no parser and also serves the data elements.
 */
#include "engine/base/PropertyList.hpp"

#include <charconv>
#include <cstdlib>
#include <vector>

namespace eng {
namespace {

// A small pull parser for the XML subset property lists use: elements, text, entities; the
// prologue, doctype and comments are skipped.
class Parser {
public:
    // Keeps a view, not a copy, so the text must outlive the parser.
    explicit Parser(std::string_view xml) : xml_(xml) {}

    std::optional<Value> document(std::string* error) {
        std::optional<Value> result;
        skipProlog();
        Tag tag;
        if (!nextTag(tag) || tag.name != "plist" || tag.closing) {
            return fail(error, "no <plist> element");
        }
        if (tag.selfClosing) {
            return fail(error, "the <plist> element is empty");
        }
        result = value(error, 0);
        if (!result) {
            return std::nullopt;
        }
        // A second value inside plist shows up here as an opening tag and fails. Text after the
        // closing tag is not read.
        if (!nextTag(tag) || tag.name != "plist" || !tag.closing) {
            return fail(error, "the <plist> element is not closed");
        }
        return result;
    }

private:
    struct Tag {
        std::string name;
        bool closing = false;
        bool selfClosing = false;
    };
    static constexpr int kMaxDepth = 64;

    // Returns nullopt so callers can report and leave in one statement. A message already present
    // is kept, so the first failure stands. The position is where the cursor is when the problem
    // is noticed, often just past the offending tag.
    std::optional<Value> fail(std::string* error, std::string why) {
        if (error && error->empty()) {
            *error = std::move(why) + " (near byte " + std::to_string(pos_) + ")";
        }
        return std::nullopt;
    }

    void skipSpace() {
        while (pos_ < xml_.size() &&
               (xml_[pos_] == ' ' || xml_[pos_] == '\n' || xml_[pos_] == '\r' || xml_[pos_] == '\t')) {
            ++pos_;
        }
    }

    // Skips white space, <?...?>, <!...> and comments.
    void skipProlog() {
        for (;;) {
            skipSpace();
            // Comments are tested before the general "<!" case because they may contain a '>' that
            // would end the skip early. An unterminated piece moves the cursor to the end of the
            // text, where the next nextTag() fails.
            if (xml_.substr(pos_, 4) == "<!--") {
                const auto end = xml_.find("-->", pos_);
                pos_ = end == std::string_view::npos ? xml_.size() : end + 3;
            } else if (xml_.substr(pos_, 2) == "<?" || xml_.substr(pos_, 2) == "<!") {
                const auto end = xml_.find('>', pos_);
                pos_ = end == std::string_view::npos ? xml_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    // Reads one tag and leaves the cursor after its '>'. False means the end of input, text where
    // a tag belongs, a missing '>' or an empty name.
    bool nextTag(Tag& tag) {
        skipProlog();
        if (pos_ >= xml_.size() || xml_[pos_] != '<') {
            return false;
        }
        const auto end = xml_.find('>', pos_);
        if (end == std::string_view::npos) {
            return false;
        }
        std::string_view inside = xml_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        // Callers may pass a used Tag, as document() does, so flags from the last one must not
        // linger.
        tag = Tag{};
        if (!inside.empty() && inside.front() == '/') {
            tag.closing = true;
            inside.remove_prefix(1);
        }
        if (!inside.empty() && inside.back() == '/') {
            tag.selfClosing = true;
            inside.remove_suffix(1);
        }
        // The slash is gone by now, so "dict/" and "dict /" both give the name "dict". Without a
        // space, find_first_of() gives npos and substr() takes everything.
        const auto space = inside.find_first_of(" \t\r\n");
        tag.name = std::string(inside.substr(0, space));  // attributes (version="1.0") are ignored
        return !tag.name.empty();
    }

    // Text up to the next '<', entities decoded.
    std::optional<std::string> text() {
        const auto end = xml_.find('<', pos_);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        std::string_view raw = xml_.substr(pos_, end - pos_);
        // The cursor stops on the '<', not after it, so that nextTag() can read the closing tag.
        pos_ = end;
        std::string out;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            const auto semi = raw.find(';', i);
            if (semi == std::string_view::npos) {
                return std::nullopt;
            }
            const std::string_view entity = raw.substr(i + 1, semi - i - 1);
            if (entity == "amp") {
                out += '&';
            } else if (entity == "lt") {
                out += '<';
            } else if (entity == "gt") {
                out += '>';
            } else if (entity == "quot") {
                out += '"';
            } else if (entity == "apos") {
                out += '\'';
            } else {
                // Other entities, numeric ones such as &#65; included, fail the whole element
                // instead of passing through as text.
                return std::nullopt;
            }
            // The loop's ++i then steps past the ';': in "a&lt;b", i goes from 1 to 4 and the next
            // character read is 'b'.
            i = semi;
        }
        return out;
    }

    // Text content of a simple element whose opening tag was just read; consumes the closing tag.
    std::optional<std::string> content(const std::string& name, std::string* error) {
        // A nested element ends the text early and then fails the closing-tag test, so simple
        // elements hold text alone.
        std::optional<std::string> body = text();
        Tag close;
        if (!body || !nextTag(close) || !close.closing || close.name != name) {
            fail(error, "<" + name + "> is not closed properly");
            return std::nullopt;
        }
        return body;
    }

    std::optional<Value> value(std::string* error, int depth) {
        if (depth > kMaxDepth) {
            return fail(error, "nested too deeply");
        }
        Tag tag;
        if (!nextTag(tag) || tag.closing) {
            return fail(error, "a value was expected");
        }
        return valueOf(tag, error, depth);
    }

    std::optional<Value> valueOf(const Tag& tag, std::string* error, int depth) {
        if (tag.name == "true" || tag.name == "false") {
            // The long form <true></true> is accepted too; its content is read just to move past
            // the closing tag.
            if (!tag.selfClosing && !content(tag.name, error)) {
                return std::nullopt;
            }
            return Value(tag.name == "true");
        }
        // Containers must branch off before content() is called, since it would reject their
        // nested tags.
        if (tag.name == "dict" || tag.name == "array") {
            return container(tag, error, depth);
        }
        if (tag.selfClosing) {
            // <string/> is a valid empty string, but a number, date or data element without
            // content has no value to give.
            return tag.name == "string" ? std::optional<Value>(Value(""))
                                        : fail(error, "<" + tag.name + "/> is empty");
        }
        std::optional<std::string> body = content(tag.name, error);
        if (!body) {
            return std::nullopt;
        }
        // A date stays as its text, unparsed.
        if (tag.name == "string" || tag.name == "date") {
            return Value(std::move(*body));
        }
        if (tag.name == "integer") {
            std::int64_t v = 0;
            // from_chars() does not skip white space, hence the trim. It must also stop at the
            // very end: "12px" stops at 'p' and fails, and a number too large for 64 bits sets ec.
            const std::string trimmed = trim(*body);
            const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), v);
            if (ec != std::errc() || end != trimmed.data() + trimmed.size()) {
                return fail(error, "<integer> holds \"" + trimmed + "\"");
            }
            return Value(v);
        }
        if (tag.name == "real") {
            const std::string trimmed = trim(*body);
            char* end = nullptr;
            const double v = std::strtod(trimmed.c_str(), &end);
            // Empty text needs its own test, because there strtod() stops at the start, which is
            // also the end.
            if (trimmed.empty() || end != trimmed.c_str() + trimmed.size()) {
                return fail(error, "<real> holds \"" + trimmed + "\"");
            }
            return Value(v);
        }
        if (tag.name == "data") {
            // The bytes end up in a Value built from a string, just as a string element's text
            // does.
            std::optional<std::string> bytes = decodeBase64(*body);
            if (!bytes) {
                return fail(error, "<data> is not base64");
            }
            return Value(std::move(*bytes));
        }
        return fail(error, "unknown element <" + tag.name + ">");
    }

    std::optional<Value> container(const Tag& tag, std::string* error, int depth) {
        const bool isDict = tag.name == "dict";
        Value result = isDict ? Value(Value::Dictionary{}) : Value(Value::Array{});
        if (tag.selfClosing) {
            return result;
        }
        for (;;) {
            Tag next;
            if (!nextTag(next)) {
                return fail(error, "<" + tag.name + "> is not closed");
            }
            if (next.closing) {
                if (next.name != tag.name) {
                    return fail(error, "</" + next.name + "> closes <" + tag.name + ">");
                }
                return result;
            }
            if (isDict) {
                // Keys and values must alternate: after a key, value() reads one whole element, so
                // the next tag seen here is another key or the end.
                if (next.name != "key" || next.selfClosing) {
                    return fail(error, "a <key> was expected in <dict>");
                }
                std::optional<std::string> key = content("key", error);
                if (!key) {
                    return std::nullopt;
                }
                std::optional<Value> member = value(error, depth + 1);
                if (!member) {
                    return std::nullopt;
                }
                // A repeated key replaces the earlier value.
                result.mutableDictionary()[*key] = std::move(*member);
            } else {
                // The element's tag is already in next, so it goes straight to valueOf(); value()
                // would read another tag and lose this one.
                std::optional<Value> element = valueOf(next, error, depth + 1);
                if (!element) {
                    return std::nullopt;
                }
                result.mutableArray().push_back(std::move(*element));
            }
        }
    }

    static std::string trim(const std::string& s) {
        const auto first = s.find_first_not_of(" \t\r\n");
        // Text of white space alone returns here, as substr() would throw on npos. For " 42\n",
        // first is 1 and the last match is 2, so two characters are kept.
        if (first == std::string::npos) {
            return {};
        }
        return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
    }

    std::string_view xml_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<Value> parsePropertyList(std::string_view xml, std::string* error) {
    // fail() writes into an empty string alone, so a message left from an earlier call would hide
    // the new one.
    if (error) {
        error->clear();
    }
    return Parser(xml).document(error);
}

// Each character adds six bits, and a byte is taken out once eight or more are waiting. For
// "TWFu", T is 19 and W is 22: 19 * 64 + 22 = 1238, shifted right by 4 gives 77, 'M', with four
// bits left for the next byte. White space is skipped, other foreign characters fail, and bits
// left over at the end are dropped.
std::optional<std::string> decodeBase64(std::string_view text) {
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    int padding = 0;
    for (const char c : text) {
        int v = -1;
        if (c >= 'A' && c <= 'Z') {
            v = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            v = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            v = c - '0' + 52;
        } else if (c == '+') {
            v = 62;
        } else if (c == '/') {
            v = 63;
        } else if (c == '=') {
            ++padding;
            continue;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            continue;
        } else {
            return std::nullopt;
        }
        if (padding > 0) {
            return std::nullopt;  // data after padding
        }
        // The buffer is not cleared between bytes: old bits shift out at the top, which is well
        // defined for unsigned, and the 0xFF mask below hides those still there.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

}  // namespace eng
