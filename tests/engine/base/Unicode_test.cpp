/*
 * Checks the conversion between Java's UTF-16 and standard UTF-8 in both directions. Two tables
 * cover the boundaries and malformed input, and a round trip covers every character. Malformed
 * input is not an error: U+FFFD takes its place, which is EF BF BD in UTF-8.
 */
#include "engine/base/Unicode.hpp"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

using namespace std::string_literals;

TEST(UnicodeTest, JavaTextBecomesRealUtf8AndALoneSurrogateBecomesTheReplacementCharacter) {
    const struct {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {"empty", u"", ""},
        {"ASCII", u"ChangeLabelSelector", "ChangeLabelSelector"},
        {"U+0000 is one zero byte, not Java's C0 80", u"a\0b"s, "a\0b"s},
        {"the last one-byte character", u"\u007F", "\x7F"},
        {"the first two-byte character", u"\u0080", "\xC2\x80"},
        {"the last two-byte character", u"\u07FF", "\xDF\xBF"},
        {"the first three-byte character", u"\u0800", "\xE0\xA0\x80"},
        {"é and €", u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
        {"the last character of the first plane", u"\uFFFF", "\xEF\xBF\xBF"},
        {"an emoji is four bytes, not two halves", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"the first character past the first plane", u"\U00010000", "\xF0\x90\x80\x80"},
        {"the last character", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"a lone high surrogate", u"a"s + char16_t(0xD83D) + u"b",
         "a\xEF\xBF\xBD"
         "b"},
        {"a lone low surrogate", u"a"s + char16_t(0xDE00), "a\xEF\xBF\xBD"},
        {"a high surrogate at the end", std::u16string(1, char16_t(0xDBFF)), "\xEF\xBF\xBD"},
        {"two high surrogates then a pair", u""s + char16_t(0xD800) + u"\U0001F600",
         "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"halves the wrong way round", u""s + char16_t(0xDE00) + char16_t(0xD83D),
         "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8FromUtf16(c.utf16), c.utf8);
    }
}

// Bytes that could still begin a character share one mark, so E2 82 cut short gives one. A byte
// that cannot follow its lead ends the sequence at once: after E0 the next byte must be at least
// A0, so E0 80 AF gives three marks, one for the lead and one for each stray byte.
TEST(UnicodeTest, Utf8BecomesJavaTextAndEachIllFormedSequenceOneReplacementCharacter) {
    const char16_t kBad = 0xFFFD;
    const struct {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"well formed, every length", "a\0\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"s,
         u"a\0\u00E9\u20AC\U0001F600"s},
        {"the last character", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"a stray continuation byte", "a\x80z", u"a"s + kBad + u"z"},
        {"an overlong slash", "\xC0\xAF", u""s + kBad + kBad},
        {"an overlong three-byte form", "\xE0\x80\xAF", u""s + kBad + kBad + kBad},
        {"a surrogate written as UTF-8 (Java's modified form)", "\xED\xA0\xBD", u""s + kBad + kBad + kBad},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u""s + kBad + kBad + kBad + kBad},
        {"a byte no UTF-8 has", "\xFF", std::u16string(1, kBad)},
        {"a sequence cut short, then text", "\xE2\x82z", u""s + kBad + u"z"},
        {"a sequence cut short at the end", "\xF0\x9F\x98", std::u16string(1, kBad)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf16FromUtf8(c.utf8), c.utf16);
    }
}

TEST(UnicodeTest, EveryCharacterGoesThereAndBackUnchanged) {
    int wrong = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are no characters, and one alone would come back as U+FFFD.
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        // Past U+FFFF the character needs a pair: the upper ten bits of c - 0x10000 go onto D800,
        // the lower ten onto DC00. For U+1F600 the difference is F600, which gives 3D and 200, so
        // D83D DE00.
        const std::u16string one =
            c < 0x10000 ? std::u16string(1, static_cast<char16_t>(c))
                        : std::u16string{static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                         static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
        // Counting gives one failure report at the end instead of one for each wrong character.
        wrong += utf16FromUtf8(utf8FromUtf16(one)) != one;
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace eng
