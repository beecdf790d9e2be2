/*
 * Opens zlib at run time and looks up its functions, passing one error string through several
 * calls. The string keeps the first failure, so a caller can make a row of calls and look at it
 * once at the end.
 */
#include "engine/platform/SharedLibrary.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace eng {
namespace {

TEST(SharedLibraryTest, ALibraryIsOpenedAndItsFunctionsFoundTypedAsDeclared) {
    std::string error;
    void* const zlib = openSharedLibrary("libz.so.1", error);
    ASSERT_NE(zlib, nullptr) << error;
    decltype(&::zlibVersion) version = nullptr;
    findInSharedLibrary(zlib, "zlibVersion", version, error);
    ASSERT_NE(version, nullptr) << error;
    // Calling through the found pointer proves it usable, not just non-null.
    EXPECT_STREQ(version(), zlibVersion());
    EXPECT_EQ(error, "");
}

TEST(SharedLibraryTest, TheFirstMissingLibraryOrFunctionIsWhatTheErrorSays) {
    std::string error;
    EXPECT_EQ(openSharedLibrary("libno-such-library.so.7", error), nullptr);
    EXPECT_EQ(error.rfind("cannot load libno-such-library.so.7: ", 0), 0u) << error;
    const std::string first = error;
    EXPECT_EQ(openSharedLibrary("libanother-missing-one.so.1", error), nullptr);
    // Starts non-null to show that a failed lookup clears the pointer.
    decltype(&::zlibVersion) version = &::zlibVersion;
    findInSharedLibrary(nullptr, "zlibVersion", version, error);
    EXPECT_EQ(version, nullptr) << "nothing is found in a library that did not open";
    EXPECT_EQ(error, first);

    // A fresh string is needed, as `error` would go on holding its first message.
    std::string missing;
    void* const zlib = openSharedLibrary("libz.so.1", missing);
    EXPECT_EQ(findInSharedLibrary(zlib, "sniffle_no_such_function", missing), nullptr);
    EXPECT_NE(missing.find("sniffle_no_such_function"), std::string::npos) << missing;
}

}  // namespace
}  // namespace eng
