// The packed assets against the generator's output: every name the game uses still reads, each
// distinct file is stored once, every picture has the generated picture's pixels byte for byte,
// and every font draws each character it keeps exactly as the generated font does.
#include <gtest/gtest.h>
#include <png.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_IDS_H

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/FileUtils.hpp"

namespace eng {
namespace {

const std::filesystem::path kPacked = SNIFFLE_ASSETS_DIR;
const std::filesystem::path kGenerated = SNIFFLE_GENERATED_ASSETS_DIR;

std::vector<std::string> assetNames(const std::string& extension = "") {
    std::ifstream list(SNIFFLE_ASSET_LIST);
    std::vector<std::string> names;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.ends_with(extension)) {
            names.push_back(line);
        }
    }
    return names;
}

class PackingTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::instance().setAssetsDir(kPacked); }
    static std::filesystem::path packed(const std::string& name) {
        return FileUtils::instance().fullPathForFilename(name);
    }
    static std::string bytesOf(const std::filesystem::path& path) {
        return FileUtils::instance().readFile(path).value_or("");
    }
};

TEST_F(PackingTest, EveryNameReadsTheGeneratedFileAndEachFileIsStoredOnce) {
    std::map<std::string, std::string> storedByBytes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kPacked)) {
        if (entry.is_regular_file() && entry.path().filename() != FileUtils::kAliasList) {
            const auto [it, first] = storedByBytes.emplace(bytesOf(entry.path()), entry.path().string());
            EXPECT_TRUE(first) << entry.path() << " has the bytes of " << it->second;
        }
    }
    std::vector<std::string> names = assetNames();
    for (const std::string& font : assetNames(".ttf")) {
        names.push_back("licenses/" + font + ".txt");
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::filesystem::is_regular_file(packed(name)));
        const std::string generated = bytesOf(kGenerated / name);
        // Only pictures and fonts are rewritten (and only when it makes them smaller).
        if (name.ends_with(".png") || name.ends_with(".ttf")) {
            EXPECT_LE(std::filesystem::file_size(packed(name)), generated.size());
        } else {
            EXPECT_EQ(bytesOf(packed(name)), generated);
        }
    }
    // One font file for the face behind the two spellings of its name.
    EXPECT_EQ(packed("verdana.ttf"), packed("Verdana.ttf"));
}

// Straight (not premultiplied) RGBA, as libpng reads the file, or nothing.
std::optional<std::vector<png_byte>> straightPixels(const std::string& bytes, png_uint_32* width,
                                                    png_uint_32* height) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(png));
    *width = png.width;
    *height = png.height;
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return pixels;
}

TEST_F(PackingTest, EveryPictureKeepsItsPixelsByteForByte) {
    std::uintmax_t generatedBytes = 0, packedBytes = 0;
    for (const std::string& name : assetNames(".png")) {
        SCOPED_TRACE(name);
        const std::string generated = bytesOf(kGenerated / name), shipped = bytesOf(packed(name));
        png_uint_32 w0 = 0, h0 = 0, w1 = 0, h1 = 0;
        const auto before = straightPixels(generated, &w0, &h0);
        const auto after = straightPixels(shipped, &w1, &h1);
        ASSERT_TRUE(before && after);
        ASSERT_EQ(std::pair(w0, h0), std::pair(w1, h1));
        ASSERT_TRUE(*before == *after) << "the packed picture's pixels differ";
        generatedBytes += generated.size();
        packedBytes += shipped.size();
    }
    EXPECT_LT(packedBytes, generatedBytes);
}

// One glyph as FreeType draws it for a label: its bitmap and where it sits.
struct Drawn {
    int left = 0, top = 0, advance = 0;
    unsigned width = 0, rows = 0;
    std::vector<unsigned char> pixels;
    bool operator==(const Drawn&) const = default;
};

class Face {
public:
    Face(FT_Library library, const std::string& bytes) : bytes_(bytes) {
        ok_ = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes_.data()),
                                 static_cast<FT_Long>(bytes_.size()), 0, &face_) == 0;
    }
    ~Face() {
        if (ok_) {
            FT_Done_Face(face_);
        }
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    bool ok() const { return ok_; }
    bool has(FT_ULong code) const { return FT_Get_Char_Index(face_, code) != 0; }
    /// Every character the face maps to a glyph.
    std::set<FT_ULong> characters() const {
        std::set<FT_ULong> codes;
        FT_UInt glyph = 0;
        for (FT_ULong code = FT_Get_First_Char(face_, &glyph); glyph != 0;
             code = FT_Get_Next_Char(face_, code, &glyph)) {
            codes.insert(code);
        }
        return codes;
    }
    /// As a label draws it: pixel size set, the glyph loaded with the default (hinted) load and rendered.
    Drawn draw(FT_ULong code, FT_UInt pixels) const {
        Drawn d;
        if (FT_Set_Pixel_Sizes(face_, 0, pixels) != 0 ||
            FT_Load_Glyph(face_, FT_Get_Char_Index(face_, code), FT_LOAD_RENDER) != 0) {
            d.advance = -1;
            return d;
        }
        const FT_GlyphSlot slot = face_->glyph;
        d.left = slot->bitmap_left;
        d.top = slot->bitmap_top;
        d.advance = static_cast<int>(slot->advance.x >> 6);
        d.width = slot->bitmap.width;
        d.rows = slot->bitmap.rows;
        for (unsigned y = 0; y < d.rows; ++y) {
            const unsigned char* row =
                slot->bitmap.buffer + static_cast<std::ptrdiff_t>(y) * slot->bitmap.pitch;
            d.pixels.insert(d.pixels.end(), row, row + d.width);
        }
        return d;
    }

private:
    std::string bytes_;
    FT_Face face_ = nullptr;
    bool ok_ = false;
};

TEST_F(PackingTest, EveryFontDrawsTheCharactersItKeepsAsTheGeneratedFontDoes) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const std::string& name : assetNames(".ttf")) {
        SCOPED_TRACE(name);
        const Face generated(library, bytesOf(kGenerated / name)), shipped(library, bytesOf(packed(name)));
        ASSERT_TRUE(generated.ok() && shipped.ok());
        // Everything a caption, a timer, a score or a dialled number can hold, and the rest of Latin-1.
        for (FT_ULong code = 0x20; code <= 0xFF; ++code) {
            if ((code < 0x7F || code >= 0xA0) && generated.has(code)) {
                EXPECT_TRUE(shipped.has(code)) << "U+" << std::hex << code;
            }
        }
        const std::set<FT_ULong> kept = shipped.characters();
        EXPECT_LT(kept.size(), generated.characters().size());
        // The sizes the game's labels use, and one small and one large.
        for (const FT_UInt pixels : {12u, 35u, 40u, 45u, 50u, 60u, 120u}) {
            for (const FT_ULong code : kept) {
                ASSERT_TRUE(generated.draw(code, pixels) == shipped.draw(code, pixels))
                    << "U+" << std::hex << code << std::dec << " at " << pixels << " px";
            }
        }
        // A character neither has draws as the same missing-glyph box.
        if (!generated.has(0x4E2D)) {
            EXPECT_TRUE(generated.draw(0x4E2D, 40) == shipped.draw(0x4E2D, 40));
        }
    }
    FT_Done_FreeType(library);
}

// The web build's FreeType reads only what the game's fonts need (scripts/c-deps): SFNT files of
// TrueType or CFF outlines with a Unicode charmap of their own, without variations, embedded
// bitmaps or colour glyphs. A font of another kind would draw nothing on the web page alone.
TEST_F(PackingTest, EveryFontIsOfTheKindsTheWebBuildsFreeTypeDraws) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const std::string& name : assetNames(".ttf")) {
        SCOPED_TRACE(name);
        const std::string bytes = bytesOf(packed(name));
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                     static_cast<FT_Long>(bytes.size()), 0, &face),
                  0);
        const std::string format = FT_Get_Font_Format(face);
        EXPECT_TRUE(FT_IS_SFNT(face) && (format == "TrueType" || format == "CFF")) << format;
        bool unicode = false;  // in its cmap table, not made up from glyph names (Adobe's platform)
        for (FT_Int i = 0; i < face->num_charmaps; ++i) {
            unicode = unicode || (face->charmaps[i]->encoding == FT_ENCODING_UNICODE &&
                                  face->charmaps[i]->platform_id != TT_PLATFORM_ADOBE);
        }
        EXPECT_TRUE(unicode);
        EXPECT_FALSE(FT_HAS_MULTIPLE_MASTERS(face) || FT_HAS_FIXED_SIZES(face) || FT_HAS_COLOR(face));
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

}  // namespace
}  // namespace eng
