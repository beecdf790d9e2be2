#include "engine/render/Image.hpp"

#include <png.h>

#include <gtest/gtest.h>

namespace eng {
namespace {

// A PNG of straight-alpha pixels, as the art is stored.
std::string straightPng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_get_memory_size(png, size, 0, rgba.data(), 0, nullptr));
    std::string bytes(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
}

TEST(ImageTest, DecodingPremultipliesEveryChannelByEveryAlphaRoundedToNearest) {
    // Pixel (x, y): red x, green 255 - x, blue x / 2, alpha y: every channel value under every alpha.
    std::vector<std::uint8_t> rgba;
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(255 - c),
                                     static_cast<std::uint8_t>(c / 2), static_cast<std::uint8_t>(a)});
        }
    }
    std::string error;
    const std::optional<Image> image = decodePng(straightPng(256, 256, rgba), &error);
    ASSERT_TRUE(image) << error;
    int wrong = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        for (std::size_t k = 0; k < 3; ++k) {
            wrong += image->rgba[i + k] != (rgba[i + k] * a + 127) / 255;
        }
        wrong += image->rgba[i + 3] != a;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ImageTest, TheHeaderGivesTheSizeAndRefusesWhatDecodingRefuses) {
    const std::string good = straightPng(3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 9));
    std::string error;
    const std::optional<ImageSize> size = pngSize(good, &error);
    ASSERT_TRUE(size) << error;
    EXPECT_EQ(size->width, 3);
    EXPECT_EQ(size->height, 2);
    for (const std::string& bytes : {std::string("not a png"), good.substr(0, 12)}) {
        EXPECT_FALSE(pngSize(bytes, &error));
        EXPECT_FALSE(decodePng(bytes, nullptr));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace eng
