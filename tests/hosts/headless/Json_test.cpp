/*
 * Checks how `appendJsonString` quotes, escapes and repairs text, one table row per kind of input.
 */
#include "hosts/headless/Json.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

// Starts from an empty string because `appendJsonString` adds to what is already there.
std::string quoted(std::string_view text) {
    std::string out;
    appendJsonString(out, text);
    return out;
}

TEST(JsonTest, WellFormedUtf8IsCopiedAndEachIllFormedSequenceBecomesOneReplacementCharacter) {
    struct Case {
        const char* what;
        std::string_view in;
        const char* out;
    };
    // A cut-off but valid beginning such as E2 82 becomes one replacement. In E0 80 AF the second
    // byte can't follow E0, so each of the three bytes gets its own. "A" is a separate literal, or
    // the hex escape would swallow it.
    const Case cases[] = {
        {"ASCII and escapes", "a\"b\\c\n\x01", R"("a\"b\\c\n\u0001")"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
        {"the highest code point", "\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\""},
        {"overlong slash", "\xC0\xAF", R"("\ufffd\ufffd")"},
        {"overlong three-byte form", "\xE0\x80\xAF", R"("\ufffd\ufffd\ufffd")"},
        {"UTF-16 surrogate", "\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
        {"lead byte F5", "\xF5\x80", R"("\ufffd\ufffd")"},
        {"truncated sequence before ASCII",
         "\xE2\x82"
         "A",
         R"("\ufffdA")"},
        {"truncated at the end", "x\xF0\x9F\x98", R"("x\ufffd")"},
        {"stray continuation byte", "\x80z", R"("\ufffdz")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quoted(c.in), c.out) << c.what;
    }
}

}  // namespace
}  // namespace host
