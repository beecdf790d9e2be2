#pragma once

#include <string>
#include <string_view>

namespace eng {

/// Text as Java holds it (UTF-16) as the engine holds it (UTF-8), and back. Java's own "modified
/// UTF-8" (what JNI's GetStringUTFChars gives) is neither: it writes U+0000 as two bytes and a
/// character beyond U+FFFF as two three-byte halves, which a JSON parser or a file system takes
/// for damage. Every Java string crosses with these two instead.

/// UTF-16 code units to UTF-8; a surrogate without its other half becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view text);

/// UTF-8 to UTF-16 code units; each ill-formed sequence (its longest well-formed start, or a byte
/// that starts none) becomes one U+FFFD, as the Unicode standard recommends.
std::u16string utf16FromUtf8(std::string_view text);

}  // namespace eng
