#include "engine/render/Texels.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#include "engine/render/ImageDecoder.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "tests/engine/render/RenderTest.hpp"

namespace eng {
namespace {

// A picture of `width` × `height` premultiplied pixels, each the colour `at` gives (straight alpha).
Image picture(int width, int height, const std::function<Color4B(int x, int y)>& at) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color4B c = at(x, y);
            const auto times = [&](int v) { return static_cast<std::uint8_t>((v * c.a + 127) / 255); };
            image.rgba.insert(image.rgba.end(), {times(c.r), times(c.g), times(c.b), c.a});
        }
    }
    return image;
}

// A sky: from deep blue at the top left to pale blue at the bottom right, the gradient that bands
// at 565 (leaning, so that no row is of one colour: a picture of such rows keeps them exactly).
Color4B sky(int x, int y, int width, int height) {
    const double t = static_cast<double>(4 * y + x) / (4 * (height - 1) + width - 1);
    const auto mix = [t](double a, double b) {
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
    };
    return {mix(90, 200), mix(170, 235), mix(250, 255), 255};
}

// The 8-bit value a 565 texel's channel samples as.
int expand(unsigned value, unsigned bits) {
    const unsigned top = (1u << bits) - 1;
    return static_cast<int>((value * 255 + top / 2) / top);
}
Color4B texel565(const Texels& t, int x, int y) {
    std::uint16_t word = 0;
    std::memcpy(&word, t.bytes.data() + (static_cast<std::size_t>(y) * t.width + x) * 2, 2);
    return {static_cast<std::uint8_t>(expand(word >> 11, 5)),
            static_cast<std::uint8_t>(expand((word >> 5) & 63, 6)),
            static_cast<std::uint8_t>(expand(word & 31, 5)), 255};
}

TEST(TexelsTest, APictureKeepsOnlyWhatCanShowInTheFewestBitsThatDrawIt) {
    const Color4B ink{200, 40, 90, 160};
    const struct {
        const char* what;
        std::function<Color4B(int, int)> at;
        TexelFormat format;
        int x, y, width, height;  // the part kept
    } cases[] = {
        {"one translucent colour",
         [](int, int) {
             return Color4B{10, 20, 30, 128};
         },
         TexelFormat::Rgba8888, 0, 0, 1, 1},
        {"one opaque colour",
         [](int, int) {
             return Color4B{10, 20, 30, 255};
         },
         TexelFormat::Rgba8888, 0, 0, 1, 1},
        {"opaque",
         [](int x, int) {
             return x < 250 ? Color4B{0, 0, 0, 255} : Color4B{255, 255, 255, 255};
         },
         TexelFormat::Rgb565, 0, 0, 500, 400},
        {"visible in the middle",
         [&](int x, int y) {
             return x >= 100 && x < 300 && y >= 50 && y < 150 ? ink : Color4B{0, 0, 0, 0};
         },
         TexelFormat::Rgba8888, 99, 49, 202, 102},
        {"visible from the top left corner",
         [&](int x, int y) {
             return x < 200 && y < 100 ? ink : Color4B{0, 0, 0, 0};
         },
         TexelFormat::Rgba8888, 0, 0, 201, 101},
        {"rows of one colour each",
         [](int, int y) {
             return Color4B{static_cast<std::uint8_t>(y / 2), 90, static_cast<std::uint8_t>(255 - y / 2),
                            255};
         },
         TexelFormat::Rgba8888, 0, 0, 1, 400},
        {"visible everywhere",
         [&](int x, int y) {
             return (x + y) % 7 ? ink : Color4B{0, 0, 0, 0};
         },
         TexelFormat::Rgba8888, 0, 0, 500, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Image image = picture(500, 400, c.at);
        const PixelFacts facts = pixelFactsOf(image);
        const Texels t = packTexels(image, facts);
        EXPECT_EQ(t.format, c.format);
        EXPECT_EQ(t.pictureWidth, 500);
        EXPECT_EQ(t.pictureHeight, 400);
        EXPECT_EQ((std::vector<int>{t.x, t.y, t.width, t.height}),
                  (std::vector<int>{c.x, c.y, c.width, c.height}));
        ASSERT_EQ(t.bytes.size(), t.byteCount());
        if (t.format == TexelFormat::Rgb565) {
            for (const auto& [x, y] : {std::pair{0, 0}, {249, 399}, {250, 0}, {499, 399}}) {
                EXPECT_TRUE(test::colorNear(texel565(t, x, y),
                                            x < 250 ? Color4B{0, 0, 0, 255} : Color4B{255, 255, 255, 255}, 0))
                    << "black and white stay exact, whatever the dither, at " << x << "," << y;
            }
            continue;
        }
        // What is kept is the picture's own pixels, row by row.
        for (int y = 0; y < t.height; ++y) {
            EXPECT_EQ(std::memcmp(t.bytes.data() + static_cast<std::size_t>(y) * t.width * 4,
                                  image.rgba.data() + (static_cast<std::size_t>(y + t.y) * 500 + t.x) * 4,
                                  static_cast<std::size_t>(t.width) * 4),
                      0)
                << "row " << y;
        }
    }
}

TEST(TexelsTest, ADitheredSkyKeepsItsColourBlockByBlockWhereRoundingWouldBand) {
    const int width = 64, height = 512;
    const Image image = picture(width, height, [&](int x, int y) { return sky(x, y, width, height); });
    const Texels t = packTexels(image, pixelFactsOf(image));
    ASSERT_EQ(t.format, TexelFormat::Rgb565);
    // Over every 4 × 4 block (each of the dither's thresholds once) the mean is the picture's to
    // within a level; each texel is within one step of 565 of it. Rounding each texel to its
    // nearest step instead is off by up to half a step (4 levels) over whole bands of rows.
    double worstBlock = 0, worstRounded = 0;
    int worstTexel = 0;
    for (int by = 0; by < height; by += 4) {
        for (int bx = 0; bx < width; bx += 4) {
            for (int channel = 0; channel < 3; ++channel) {
                double sum = 0, wanted = 0;
                for (int y = by; y < by + 4; ++y) {
                    for (int x = bx; x < bx + 4; ++x) {
                        const Color4B got = texel565(t, x, y);
                        const int want = image.rgba[(static_cast<std::size_t>(y) * width + x) * 4 + channel];
                        const int value = channel == 0 ? got.r : channel == 1 ? got.g : got.b;
                        sum += value;
                        wanted += want;
                        worstTexel = std::max(worstTexel, std::abs(value - want));
                        const unsigned bits = channel == 1 ? 6 : 5, top = (1u << bits) - 1;
                        const int rounded = expand((static_cast<unsigned>(want) * top + 127) / 255, bits);
                        worstRounded = std::max(worstRounded, std::abs(double(rounded - want)));
                    }
                }
                worstBlock = std::max(worstBlock, std::abs(sum - wanted) / 16);
            }
        }
    }
    EXPECT_LE(worstBlock, 1.0);
    EXPECT_LE(worstTexel, 9);
    EXPECT_GE(worstRounded, 3.0) << "the sky is one that bands when rounded";
}

class TexelsDrawTest : public test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Larger than a shared page takes: each has a texture of its own.
        const Color4B ink{230, 120, 30, 200};
        writePicture("margins.png", picture(600, 420, [&](int x, int y) {
                         const bool inside = x >= 150 && x < 450 && y >= 100 && y < 300;
                         return inside ? Color4B{ink.r, ink.g, static_cast<std::uint8_t>(x / 3), ink.a}
                                       : Color4B{0, 0, 0, 0};
                     }));
        writePicture("tint.png", picture(430, 640, [](int, int) { return Color4B{20, 20, 60, 110}; }));
        writePicture("sky.png", picture(320, 480, [](int x, int y) { return sky(x, y, 320, 480); }));
    }
    void TearDown() override {
        ImageDecoder::instance().setWorkers(0);
        RenderTest::TearDown();
    }
    void writePicture(const std::string& name, const Image& image) {
        std::string error;
        const auto png = encodePng(image, &error);
        ASSERT_TRUE(png) << error;
        writeAsset(name, *png);
    }
    // A scene of the pictures as sprites are drawn: scaled, turned, flipped, a part of one, and
    // one screened (its whole rectangle drawn, the margins sampled), decoded on `workers` threads,
    // packed or not; the screen once every picture is up.
    Image draw(bool compact, int workers) {
        director().reset();
        director().setRenderer(&renderer());
        TextureCache& cache = TextureCache::instance();
        cache.removeAllTextures();
        cache.setCompactTexels(compact);
        ImageDecoder::instance().setWorkers(workers);
        baseBytes = Texture2D::liveBytes();  // the renderer's own
        Scene& scene = startScene();
        const auto add = [&](const char* file, float x, float y, float scale, float rotation) {
            return addSprite(scene, file, x, y, scale, rotation);
        };
        add("sky.png", 160, 240, 1, 0);
        add("margins.png", 120, 160, 0.9f, 20)->setFlipX(true);
        Ptr<Sprite> part = add("margins.png", 220, 330, 1.3f, -8);
        part->setTextureRect({120, 90, 200, 120});
        part->setFlipY(true);
        add("margins.png", 200, 120, 0.7f, 0)->setBlendFunc({GL_ONE, GL_ONE_MINUS_SRC_COLOR});
        add("tint.png", 170, 260, 0.6f, 35);
        for (int i = 0; i < 3000; ++i) {
            frames(1);
            if (!director().isWaitingForScene() && Texture2D::settleDecoded(SIZE_MAX)) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        frames(1);
        return renderer().readPixels(0, 0, 640, 960);
    }
    static Texture2D& texture(const char* file) { return *TextureCache::instance().textureForKey(file); }
    std::size_t picturesBytes() const { return Texture2D::liveBytes() - baseBytes; }
    std::size_t baseBytes = 0;
};

TEST_F(TexelsDrawTest, PackedPicturesDrawWhatTheirWholePixelsDrawInLessMemory) {
    const Image whole = draw(false, 0);
    struct Facts {
        bool opaque;
        Rect visible, interior;
    };
    std::vector<Facts> facts;
    for (const char* file : {"sky.png", "margins.png", "tint.png"}) {
        EXPECT_EQ(texture(file).texelFormat(), TexelFormat::Rgba8888);
        facts.push_back({texture(file).isOpaque(), texture(file).visibleBox(), texture(file).opaqueBox()});
    }
    EXPECT_EQ(picturesBytes(), (320u * 480 + 600u * 420 + 430u * 640) * 4);
    for (const int workers : {0, 2}) {
        SCOPED_TRACE(workers);
        const Image packed = draw(true, workers);
        EXPECT_EQ(texture("sky.png").texelFormat(), TexelFormat::Rgb565);
        EXPECT_EQ(texture("sky.png").pixelBytes(), 320u * 480 * 2);
        EXPECT_EQ(texture("margins.png").pixelBytes(), 302u * 202 * 4)
            << "its visible box and a texel around";
        EXPECT_EQ(texture("tint.png").pixelBytes(), 4u) << "one colour, one texel";
        EXPECT_EQ(picturesBytes(), 320u * 480 * 2 + 302u * 202 * 4 + 4);
        // What texel values decide is the 8-bit pixels' still.
        int i = 0;
        for (const char* file : {"sky.png", "margins.png", "tint.png"}) {
            EXPECT_EQ(texture(file).isOpaque(), facts[i].opaque) << file;
            EXPECT_EQ(texture(file).visibleBox(), facts[i].visible) << file;
            EXPECT_EQ(texture(file).opaqueBox(), facts[i].interior) << file;
            ++i;
        }
        // The trimmed and one-texel pictures draw the same but for rounding; the sky's pixels,
        // under them, are within a step of 565 (the dither) and their mean is the sky's.
        std::size_t differing = 0;
        int worst = 0;
        double sum = 0;
        for (std::size_t c = 0; c < whole.rgba.size(); ++c) {
            const int d = int{packed.rgba[c]} - int{whole.rgba[c]};
            differing += std::abs(d) > 2;
            worst = std::max(worst, std::abs(d));
            sum += d;
        }
        EXPECT_LE(worst, 9);
        EXPECT_LE(std::abs(sum) / static_cast<double>(whole.rgba.size()), 0.25) << "no shift of colour";
        EXPECT_GT(differing, 0u) << "the sky is dithered";
    }
}

TEST_F(TexelsDrawTest, APictureWithoutItsMarginsDrawsTheSameAsWholeAndAfterTheContextIsMadeAgain) {
    // Without the sky, only what is drawn exactly: the trimmed picture and the one of one colour.
    writePicture("sky.png", picture(320, 480, [](int, int) { return Color4B{0, 0, 0, 0}; }));
    const Image whole = draw(false, 0);
    const Image packed = draw(true, 0);
    EXPECT_TRUE(test::sameButForRounding(whole, packed));
    ASSERT_TRUE(view().recreateContext({640, 960}));
    renderer().contextRecreated();
    frames(1);
    EXPECT_TRUE(test::sameButForRounding(whole, renderer().readPixels(0, 0, 640, 960)));
    EXPECT_EQ(texture("margins.png").pixelBytes(), 302u * 202 * 4) << "packed again";
    EXPECT_EQ(texture("tint.png").pixelBytes(), 4u);
}

// A street under a skyline (600 × 420, as margins.png): nothing above row 150, buildings with a
// translucent edge to row 300, then a road of fully opaque rows in stripes of black, white and red
// (colours RGB565 holds exactly, so the bands draw what the whole picture draws) and from row 380
// its kerb, rows of one grey each (white where the road's band keeps them).
Color4B street(int x, int y) {
    if (y >= 380) {
        const auto grey = static_cast<std::uint8_t>(y < 382 ? 255 : 220 - (y - 382) * 4);
        return {grey, grey, grey, 255};
    }
    if (y >= 300) {
        const int stripe = (x / 40 + y / 30) % 3;
        return stripe == 0   ? Color4B{0, 0, 0, 255}
               : stripe == 1 ? Color4B{255, 255, 255, 255}
                             : Color4B{255, 0, 0, 255};
    }
    if (y < 150 || x % 100 < 20 || x % 100 > 80) {
        return {0, 0, 0, 0};
    }
    return x % 100 == 80 ? Color4B{0, 255, 255, 128}
                         : Color4B{static_cast<std::uint8_t>((x / 100) % 2 ? 255 : 0), 0, 255, 255};
}

// A room (430 × 640, as tint.png): opaque walls above row 200 and from row 300, and between them a
// window, translucent, with the wall either side.
Color4B room(int x, int y) {
    if (y >= 200 && y < 300 && x >= 100 && x < 300) {
        return {255, 255, static_cast<std::uint8_t>(x), 100};
    }
    return (x / 16 + y / 16) % 2 ? Color4B{0, 0, 255, 255} : Color4B{255, 255, 255, 255};
}

// The same but for rounding, and for a few pixels on the outer edges of a quad cut in bands: an
// edge cut at other points is the same line to within a float's rounding, which can take or leave
// a pixel whose centre is on it. A band in the wrong place, or not reading the rows beyond its
// edge, differs along a whole line of pixels.
::testing::AssertionResult sameButForRoundingAndEdges(const Image& a, const Image& b) {
    std::size_t channels = 0, pixels = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = i; c < i + 4; ++c) {
            const int d = std::abs(int{a.rgba[c]} - int{b.rgba[c]});
            channels += d != 0;
            worst = std::max(worst, d);
        }
        pixels += worst > 2;
    }
    // Drivers round interpolated texture coordinates differently: the bands' test sees 824 channels
    // a level or two apart with llvmpipe here, 1 008 on arm64 (which fuses a multiply-add in the
    // quads' corners) and 1 016 with softpipe. A band out of place is hundreds of pixels.
    if (pixels > 8 || channels > a.rgba.size() / 1000) {
        return ::testing::AssertionFailure()
               << channels << " channels differ, " << pixels << " pixels by more than 2";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(TexelsDrawTest,
       APictureWithRunsOfOpaqueOrOneColouredRowsIsKeptInBandsThatDrawWhatTheWholePictureDraws) {
    writePicture("sky.png", picture(320, 480, [](int, int) { return Color4B{0, 0, 0, 0}; }));
    writePicture("margins.png", picture(600, 420, street));
    writePicture("tint.png", picture(430, 640, room));
    // What the bands keep: the street's skyline with a row of the road (its visible box, rows 149
    // to 301), the road as 565 with the kerb's first two rows (drawing the road's last row and the
    // kerb's first), and the kerb a texel a row; the room's walls as 565 and the window's rows
    // with a row of wall either side.
    const Image image = picture(600, 420, street);
    const Texels t = packTexels(image, pixelFactsOf(image));
    ASSERT_EQ(t.bands.size(), 2u);
    EXPECT_EQ((std::vector<int>{int(t.format), t.x, t.y, t.width, t.height, t.drawTop, t.drawBottom}),
              (std::vector<int>{int(TexelFormat::Rgba8888), 0, 149, 600, 153, 0, 301}));
    const Texels& road = t.bands[0];
    EXPECT_EQ((std::vector<int>{int(road.format), road.x, road.y, road.width, road.height, road.drawTop,
                                road.drawBottom}),
              (std::vector<int>{int(TexelFormat::Rgb565), 0, 300, 600, 82, 301, 381}));
    const Texels& kerb = t.bands[1];
    EXPECT_EQ((std::vector<int>{int(kerb.format), kerb.x, kerb.y, kerb.width, kerb.height, kerb.drawTop,
                                kerb.drawBottom}),
              (std::vector<int>{int(TexelFormat::Rgba8888), 0, 380, 1, 40, 381, 420}));
    for (int y = 0; y < 40; ++y) {
        EXPECT_EQ(std::memcmp(kerb.bytes.data() + y * 4, image.rgba.data() + (y + 380) * 600 * 4, 4), 0) << y;
    }
    const Image whole = draw(false, 0);
    for (const int workers : {0, 2}) {
        SCOPED_TRACE(workers);
        const Image packed = draw(true, workers);
        EXPECT_EQ(texture("margins.png").bandCount(), 3u);
        EXPECT_EQ(texture("tint.png").bandCount(), 3u);
        EXPECT_EQ(texture("margins.png").pixelBytes(), 600u * 153 * 4 + 600u * 82 * 2 + 40u * 4);
        EXPECT_TRUE(texture("margins.png").band(2).opaque);
        EXPECT_EQ(texture("tint.png").pixelBytes(), 430u * 200 * 2 + 430u * 104 * 4 + 430u * 340 * 2);
        const Texture2D::Band window = texture("tint.png").band(1);
        EXPECT_EQ((std::vector<float>{window.top, window.bottom}), (std::vector<float>{199, 301}));
        EXPECT_FALSE(window.opaque);
        EXPECT_TRUE(texture("tint.png").band(2).opaque);
        EXPECT_TRUE(sameButForRoundingAndEdges(whole, packed));
    }
    ASSERT_TRUE(view().recreateContext({640, 960}));
    renderer().contextRecreated();
    frames(1);
    EXPECT_TRUE(sameButForRoundingAndEdges(whole, renderer().readPixels(0, 0, 640, 960)));
    EXPECT_EQ(texture("tint.png").bandCount(), 3u) << "packed in bands again";
}

// A still fountain of one picture, as big as the screen's middle: every particle at the emitter,
// none moving, none fading, so the screen is the picture drawn over itself a few times.
std::string stillFountain(const char* picture) {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>maxParticles</key><real>3</real>
    <key>emitterType</key><real>0</real>
    <key>duration</key><real>-1</real>
    <key>speed</key><real>0</real>
    <key>particleLifespan</key><real>0.2</real>
    <key>startParticleSize</key><real>500</real><key>finishParticleSize</key><real>500</real>
    <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>
    <key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>
    <key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>
    <key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>1</real>
    <key>blendFuncSource</key><integer>1</integer>
    <key>blendFuncDestination</key><integer>771</integer>
    <key>textureFileName</key><string>)") +
           picture + R"(</string>
</dict>
</plist>
)";
}

TEST_F(TexelsDrawTest, AParticleOfAPictureKeptInBandsDrawsEveryBand) {
    writePicture("tint.png", picture(430, 640, room));
    writeAsset("still.plist", stillFountain("tint.png"));
    const auto drawFountain = [&](bool compact) {
        director().reset();
        director().setRenderer(&renderer());
        TextureCache::instance().removeAllTextures();
        TextureCache::instance().setCompactTexels(compact);
        Scene& scene = startScene();
        Ptr<ParticleSystem> fountain = ParticleSystem::create("still.plist");
        EXPECT_TRUE(fountain->isValid());
        fountain->setPosition(160, 240);
        scene.addChild(fountain);
        frames(30);
        EXPECT_GT(fountain->particleCount(), 0u);
        EXPECT_EQ(texture("tint.png").bandCount(), compact ? 3u : 1u);
        return renderer().readPixels(0, 0, 640, 960);
    };
    const Image whole = drawFountain(false);
    EXPECT_TRUE(sameButForRoundingAndEdges(whole, drawFountain(true)));
}

}  // namespace
}  // namespace eng
