/*
 * Checks text drawing at two levels: labels placed in a scene and read back from the screen, and
 * rasterizeText called directly for an image. The label test draws a frame before it reads pixels,
 * then changes the string and looks at the size again. The font test writes unusable font files
 * into the data folder and makes that the assets folder, so that lookup, fallback and error log
 * can be observed together.
 */
#include "engine/render/Label.hpp"

#include <gtest/gtest.h>

#include "engine/storage/FileUtils.hpp"
#include "tests/engine/render/RenderTest.hpp"

namespace eng {
namespace {

class LabelTest : public test::RenderTest {};

TEST_F(LabelTest, TextDrawsPixelsOfItsColourAndSizesItself) {
    Scene& scene = startScene();
    Ptr<Label> label = Label::create("Sniffle", "Arial", 40);
    label->setColor({0, 255, 0});
    label->setPosition(160, 240);
    scene.addChild(label);
    const Size one = label->contentSize();
    EXPECT_GT(one.width, 60);
    EXPECT_GT(one.height, 30);
    frames(1);
    // The read covers the whole 640 by 960 framebuffer, four bytes per pixel. Dim edge pixels
    // count as green too, since only a non-zero red or blue puts a lit pixel among the others.
    const Image screen = renderer().readPixels(0, 0, 640, 960);
    int green = 0, other = 0;
    for (std::size_t i = 0; i < screen.rgba.size(); i += 4) {
        const bool lit = screen.rgba[i] || screen.rgba[i + 1] || screen.rgba[i + 2];
        if (lit && screen.rgba[i + 1] > 0 && screen.rgba[i] == 0 && screen.rgba[i + 2] == 0) {
            ++green;
        } else if (lit) {
            ++other;
        }
    }
    EXPECT_GT(green, 500);
    EXPECT_EQ(other, 0);

    label->setString("Sniffle\nClinic, two lines");
    EXPECT_GT(label->contentSize().height, one.height * 1.8f);
    EXPECT_GT(label->contentSize().width, one.width);
    label->setString("");
    EXPECT_EQ(label->contentSize().width, 0);
    frames(1);
}

TEST_F(LabelTest, AlignmentPlacesShortLinesWithinTheWidest) {
    const std::string text = "i\nwide line";
    const Image left = rasterizeText(text, "Arial", 30, {}, TextAlignment::Left);
    const Image centre = rasterizeText(text, "Arial", 30, {}, TextAlignment::Center);
    ASSERT_FALSE(left.empty());
    // Scans column by column, and only the first half of the rows, where the short line stands, so
    // the wide line below cannot decide the result.
    auto firstLitColumnOfTopLine = [](const Image& image) {
        for (int x = 0; x < image.width; ++x) {
            for (int y = 0; y < image.height / 2; ++y) {
                if (image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] > 0) {
                    return x;
                }
            }
        }
        return -1;
    };
    EXPECT_LT(firstLitColumnOfTopLine(left), 5);
    EXPECT_GT(firstLitColumnOfTopLine(centre), left.width / 3);
}

TEST_F(LabelTest, AMissingOrDamagedFontIsNamedOnceAndTheTextShowsInTheDefaultFont) {
    FileUtils::instance().setAssetsDir(dataDir());
    FileUtils::instance().writeToolFile(dataDir() / "Empty Font.ttf", "");
    FileUtils::instance().writeToolFile(dataDir() / "Garbage Font.ttf", std::string(4096, 'g'));
    struct Case {
        const char* font;
        const char* line;
    };
    const std::string dir = dataDir().string();
    const Case cases[] = {
        {"Empty Font", "is damaged"},
        {"Garbage Font", "is damaged"},
        {"Absent Font", "is not among the assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        log().errorLines.clear();
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_FALSE(rasterizeText("Sniffle", c.font, 30, {}, TextAlignment::Left).empty());
        }
        // Two calls with the same font must leave one line, so the second call has to stay silent.
        // The list was cleared for this font alone.
        ASSERT_EQ(log().errorLines.size(), 1u);
        EXPECT_NE(log().errorLines[0].find(std::string(c.font) + ".ttf"), std::string::npos)
            << log().errorLines[0];
        EXPECT_NE(log().errorLines[0].find(c.line), std::string::npos) << log().errorLines[0];
    }
}

}  // namespace
}  // namespace eng
