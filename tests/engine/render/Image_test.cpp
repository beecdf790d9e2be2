#include "engine/render/Image.hpp"

#include <png.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/FileUtils.hpp"
#include "tests/engine/EngineTest.hpp"

namespace eng {
namespace {

// A PNG of straight-alpha pixels, as the art is stored (or of pixels of another layout).
std::string straightPng(int width, int height, const std::vector<std::uint8_t>& rgba,
                        png_uint_32 format = PNG_FORMAT_RGBA) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = format;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_get_memory_size(png, size, 0, rgba.data(), 0, nullptr));
    std::string bytes(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
}

// A palette PNG: an index a pixel into `entries` colours (`format`: RGBA or RGB ones, straight);
// libpng stores it with the fewest bits an index that hold them (8 from 17 entries on).
std::string palettePng(int width, int height, const std::vector<std::uint8_t>& indices,
                       const std::vector<std::uint8_t>& colours, png_uint_32 entries,
                       png_uint_32 format = PNG_FORMAT_RGBA_COLORMAP) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = format;
    png.colormap_entries = entries;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_get_memory_size(png, size, 0, indices.data(), 0, colours.data()));
    std::string bytes(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, indices.data(), 0, colours.data()));
    bytes.resize(size);
    return bytes;
}

// A PNG chunk: its length, type, data and checksum.
std::string chunk(std::string_view type, std::string_view data) {
    std::string out;
    const auto bigEndian = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<char>((v >> shift) & 0xff));
        }
    };
    bigEndian(static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type) + std::string(data);
    out += body;
    bigEndian(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return out;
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

TEST(ImageTest, AFileFromOutsideIsDecodedOnlyWithinTheSidesAndTheBytesItMayHave) {
    test::TempDir dir;
    const std::filesystem::path file = dir.path() / "Image_Save1.png";
    const auto pixels = [](int w, int h) { return std::vector<std::uint8_t>(std::size_t(w * h * 4), 200); };
    // IHDR alone claiming these sides: nothing that follows is read.
    const auto claiming = [](std::uint32_t w, std::uint32_t h) {
        std::string ihdr;
        for (const std::uint32_t v : {w, h}) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                ihdr.push_back(static_cast<char>((v >> shift) & 0xff));
            }
        }
        ihdr += std::string("\x08\x06\x00\x00\x00", 5);
        return "\x89PNG\r\n\x1a\n" + chunk("IHDR", ihdr) + std::string(1000, '\0');
    };
    const std::string small = straightPng(8, 8, pixels(8, 8));
    const struct {
        const char* what;
        std::string bytes;
        const char* refusal;  // null: decoded
    } cases[] = {
        {"at the limit", small, nullptr},
        {"one pixel wider", straightPng(9, 8, pixels(9, 8)),
         "its header gives 9x8 pixels, more than the 8x8"},
        {"one pixel higher", straightPng(8, 9, pixels(8, 9)),
         "its header gives 8x9 pixels, more than the 8x8"},
        {"a huge claim", claiming(16384, 16384), "its header gives 16384x16384 pixels"},
        {"the largest claim", claiming(0xffffffffu, 0xffffffffu), "its header gives 4294967295x4294967295"},
        {"more bytes than 8x8 pixels need", small + std::string((1 << 20) + 300, '\0'),
         "the file is larger than"},
        {"no PNG", "GIF89a and then some more bytes", "not a PNG file"},
        {"shorter than a header", small.substr(0, 20), "not a PNG file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(FileUtils::instance().writeToolFile(file, c.bytes));
        std::string error;
        const std::optional<Image> image = readPngFile(file, 8, &error);
        if (!c.refusal) {
            ASSERT_TRUE(image) << error;
            EXPECT_EQ(image->width, 8);
            continue;
        }
        EXPECT_FALSE(image);
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(readPngFile(dir.path() / "missing.png", 8, &error));
    EXPECT_EQ(error, "the file cannot be read");
}

TEST(ImageTest, PlainPicturesDecodeWithoutLibpngToItsPixelsAndTheRestGoToLibpng) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 7 * 5; ++i) {
        rgba.insert(rgba.end(),
                    {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(250 - i * 3),
                     static_cast<std::uint8_t>(i * i % 256), static_cast<std::uint8_t>(255 - i * 5)});
    }
    const std::string base = straightPng(7, 5, rgba);
    if (!decodePlainPng(base)) {
        GTEST_SKIP() << "built without libdeflate: every PNG goes to libpng";
    }
    constexpr std::size_t kAfterHeader = 8 + 25;  // the signature, then IHDR
    const auto withChunk = [&](const std::string& c) {
        return base.substr(0, kAfterHeader) + c + base.substr(kAfterHeader);
    };
    // The image data in two chunks (libpng writes a picture this small in one).
    const std::size_t idat = base.find("IDAT") - 4;
    const std::uint32_t length =
        (static_cast<std::uint32_t>(static_cast<unsigned char>(base[idat + 2])) << 8) |
        static_cast<unsigned char>(base[idat + 3]);
    const std::string data = base.substr(idat + 8, length);
    const std::string split = base.substr(0, idat) + chunk("IDAT", data.substr(0, 9)) +
                              chunk("IDAT", data.substr(9)) + base.substr(idat + 12 + length);
    std::string broken = base;
    broken[idat + 10] =
        static_cast<char>(broken[idat + 10] ^ 0x40);  // the data no longer matches its checksum
    const auto other = [&](png_uint_32 format) { return straightPng(7, 5, rgba, format); };
    // The same pixels as a palette: each its own entry, the last entries of some pixels repeated.
    std::vector<std::uint8_t> indices(7 * 5), rgb;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        indices[i] = static_cast<std::uint8_t>(i % 32 == 31 ? 3 : i);
        rgb.insert(rgb.end(), rgba.begin() + static_cast<std::ptrdiff_t>(i * 4),
                   rgba.begin() + static_cast<std::ptrdiff_t>(i * 4 + 3));
    }
    const std::string opaquePalette = palettePng(7, 5, indices, rgb, 35, PNG_FORMAT_RGB_COLORMAP);
    // A palette of 30 entries where the pixels index 35 (PLTE comes right after the header).
    const std::size_t plte = opaquePalette.find("PLTE") - 4;
    const std::string shortPalette = opaquePalette.substr(0, plte) +
                                     chunk("PLTE", opaquePalette.substr(plte + 8, 30 * 3)) +
                                     opaquePalette.substr(plte + 12 + 35 * 3);
    std::vector<std::uint8_t> few(indices.size());
    for (std::size_t i = 0; i < few.size(); ++i) {
        few[i] = static_cast<std::uint8_t>(i % 16);
    }
    struct Case {
        const char* what;
        std::string bytes;
        bool plain;
    };
    const Case cases[] = {
        {"as libpng writes it", base, true},
        {"with a text chunk", withChunk(chunk("tEXt", std::string("Title\0Sniffle", 13))), true},
        {"its data in two chunks", split, true},
        {"an RGB picture", other(PNG_FORMAT_RGB), true},
        // The rows are laid out where they inflate: edges where a row's place meets its data.
        {"one pixel wide", straightPng(1, 35, rgba), true},
        {"an RGB picture one pixel wide", straightPng(1, 35, rgba, PNG_FORMAT_RGB), true},
        {"an RGB picture of one row", straightPng(35, 1, rgba, PNG_FORMAT_RGB), true},
        {"with a gamma chunk", withChunk(chunk("gAMA", std::string("\0\0\xb1\x8f", 4))), false},
        {"with transparency for RGB",
         other(PNG_FORMAT_RGB).insert(kAfterHeader, chunk("tRNS", std::string(6, '\0'))), false},
        {"a grey picture", other(PNG_FORMAT_GA), false},
        {"a palette with transparency", palettePng(7, 5, indices, rgba, 35), true},
        {"a palette of opaque colours", opaquePalette, true},
        {"a palette that some pixels index past", shortPalette, false},
        {"a palette of 16 colours, 4 bits an index", palettePng(7, 5, few, rgba, 16), false},
        {"with a broken checksum", broken, false},
        {"cut short", base.substr(0, base.size() - 12), false},
    };
    for (const Case& c : cases) {
        const std::optional<Image> plain = decodePlainPng(c.bytes);
        EXPECT_EQ(plain.has_value(), c.plain) << c.what;
        const std::optional<Image> reference = decodePngWithLibpng(c.bytes, nullptr);
        const std::optional<Image> decoded = decodePng(c.bytes, nullptr);
        ASSERT_EQ(decoded.has_value(), reference.has_value()) << c.what;
        if (decoded) {
            EXPECT_EQ(decoded->rgba, reference->rgba) << c.what;
        }
    }
}

TEST(ImageTest, EveryPictureOfTheGameDecodesWithoutLibpngToLibpngsPixels) {
    if (!decodePlainPng(straightPng(1, 1, {1, 2, 3, 4}))) {
        GTEST_SKIP() << "built without libdeflate";
    }
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SNIFFLE_ASSETS_DIR)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        const std::string bytes = *FileUtils::instance().readFile(entry.path());
        const std::optional<Image> plain = decodePlainPng(bytes);
        ASSERT_TRUE(plain) << entry.path() << " is a plain picture";
        EXPECT_EQ(plain->rgba, decodePngWithLibpng(bytes, nullptr)->rgba) << entry.path();
        ++pictures;
    }
    EXPECT_GT(pictures, 250);  // the stored pictures: the packing keeps one file of each picture
}

}  // namespace
}  // namespace eng
