// The generated assets: every file the game names exists in a valid format, and the pictures keep
// the sizes and registrations the art direction fixes (full-screen backgrounds, unscaled pictures,
// frame sets of one size, pictures layered at one point, hit markers).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.hpp"
#include "engine/base/PropertyList.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Label.hpp"
#include "engine/storage/FileUtils.hpp"

namespace eng {
namespace {

// The build passes this folder and the list's path as macros, so the tests do not depend on the
// directory they are started from.
const std::filesystem::path kAssets = SNIFFLE_ASSETS_DIR;

// One name a line, blank lines skipped. A list that cannot be opened gives no names rather than an
// error; the count checked in the first test catches that.
std::vector<std::string> assetNames() {
    std::ifstream list(SNIFFLE_ASSET_LIST);
    std::vector<std::string> names;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty()) {
            names.push_back(line);
        }
    }
    return names;
}

// The length test comes first because the subtraction is unsigned: for a name shorter than the
// suffix it would wrap to a huge position and compare would throw.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

/// Where the game reads the asset from: the packed folder stores files of the same bytes once.
std::filesystem::path pathOf(const std::string& name) {
    FileUtils& files = FileUtils::instance();
    if (files.assetsDir() != kAssets) {
        files.setAssetsDir(kAssets);
    }
    return files.fullPathForFilename(name);
}

std::optional<Image> picture(const std::string& name) {
    const auto bytes = FileUtils::instance().readFile(pathOf(name));
    return bytes ? decodePng(*bytes, nullptr) : std::nullopt;
}

// A picture that cannot be loaded counts as 0 × 0, which turns a load failure into a failed size
// comparison instead of a crash.
std::pair<int, int> sizeOf(const std::string& name) {
    const auto image = picture(name);
    return image ? std::pair{image->width, image->height} : std::pair{0, 0};
}

TEST(Assets, EveryNamedFileExistsInAValidFormat) {
    const auto names = assetNames();
    ASSERT_EQ(names.size(), 471u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto path = pathOf(name);
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        if (endsWith(name, ".png")) {
            std::string error;
            const auto bytes = FileUtils::instance().readFile(path);
            EXPECT_TRUE(bytes && decodePng(*bytes, &error)) << error;
        } else if (endsWith(name, ".m4a") || endsWith(name, ".mp3")) {
            const auto info = describeAudioFile(path);
            ASSERT_TRUE(info);
            if (endsWith(name, ".m4a")) {
                EXPECT_NE(info->container.find("mp4"), std::string::npos) << info->container;
                EXPECT_EQ(info->codec, "aac");
            } else {
                EXPECT_EQ(info->container, "mp3");
                EXPECT_EQ(info->codec, "mp3");
            }
            std::string error;
            const auto pcm = decodeAudioFile(path, &error);
            ASSERT_TRUE(pcm) << error;
            const bool music = name == "sniffle clinic bg score.m4a";
            EXPECT_GT(pcm->seconds(), 0.05);
            EXPECT_LT(pcm->seconds(), music ? 40.0 : 4.0);
            if (music) {
                EXPECT_GT(pcm->seconds(), 20.0);
            }
        } else if (endsWith(name, ".plist")) {
            std::string error;
            const auto plist = parsePropertyList(*FileUtils::instance().readFile(path), &error);
            ASSERT_TRUE(plist) << error;
            EXPECT_GT((*plist)["maxParticles"].asDouble(), 0);
            const auto packed = decodeBase64((*plist)["textureImageData"].asString());
            ASSERT_TRUE(packed && !packed->empty()) << "an embedded texture";
        } else if (endsWith(name, ".ttf")) {
            EXPECT_TRUE(isReadableFont(path));
            EXPECT_TRUE(std::filesystem::is_regular_file(pathOf("licenses/" + name + ".txt")));
        } else {
            ADD_FAILURE() << "an asset of an unknown kind";
        }
    }
}

// Full-screen backgrounds carry bleed around the design's 768 × 1024 canvas (strips around their own
// tile): 48 canvas units beside it for a 3:4 tablet and 128 above and below for a 20:9 phone; the
// popup backdrop and the drawing's plain background, shown in window points, carry the same bands in
// points (20 and 60).
TEST(Assets, PicturesKeepTheSizesTheScenesRelyOn) {
    const std::map<std::string, std::pair<int, int>> exact = {
        {"eating_bg1.png", {864, 1280}},
        {"treatment_view_bg1.png", {864, 1280}},
        {"main_sky_bg.png", {864, 1280}},
        {"splash_mooncrab_portarit.png", {864, 1280}},
        {"Background_Drawing.png", {360, 600}},
        {"LevelCompleted_DARKBG.png", {360, 600}},
        {"BackgroundPart1.png", {864, 2304}},
        {"ambulance_sky1.png", {1728, 1280}},
        {"ambulance_bg2.png", {1728, 1280}},
        {"Arrow_iphone.png", {8, 86}},
        {"Intersect.png", {30, 30}},
        {"Intersection.png", {100, 90}},
        {"Icon.png", {140, 100}},
        {"Icon-Small.png", {60, 60}},
        {"wood.png", {120, 800}},
        {"Character_2.png", {150, 180}},
        {"Basket_character.png", {300, 360}},
        {"Shoot_Character1_body.png", {200, 260}},
        {"Shoot_Character1_hand.png", {200, 200}},
        {"Shoot_Character1_hand1.png", {200, 200}},
        {"pad.png", {620, 720}},
        {"minigame_1.png", {200, 200}},
        {"Main_Brush_1.png", {64, 64}},
    };
    for (const auto& [name, size] : exact) {
        EXPECT_EQ(sizeOf(name), size) << name;
    }
}

TEST(Assets, FrameSetsAndLayeredPicturesShareOneSize) {
    std::vector<std::vector<std::string>> groups = {
        {"bottel_top.png", "bottle_button.png"},
        {"glassbutton.png", "glass.png", "glass1.png", "glass_water.png", "glass1_water.png"},
        {"food_bowl.png", "food_bowl1.png", "food_bowl2.png"},
        {"box1.png", "box2.png", "box3.png"},
        {"vomitin_box1.png", "vomitin_box2.png"},
        {"torch_button.png", "torch_1.png", "torch_2.png"},
        {"milkbutton.png", "milkbutton_shadow.png"},
        {"eating_bg1.png", "eating_bg2.png", "treatment_view_bg1.png", "treatment_view_bg2.png",
         "light_bg.png", "bg_dark.png", "main_sky_bg.png", "main_bg.png", "Bg_1.png", "Bg_2.png",
         "ShootFruitBg_1.png", "Background_Flying.png", "splash_mooncrab_portarit.png"},
        {"ambulance_sky1.png", "ambulance_sky2.png", "ambulance_bg1.png", "ambulance_bg2.png"},
        {"light1.png", "light2.png"},
        {"bee1.png", "bee2.png"},
        {"minigame_1.png", "minigame_2.png", "minigame_3.png", "minigame_4.png"},
        {"HelpScreen_FruitCollect.png", "HelpScreen_ShootFruit.png", "HelpScreen_BasketFruit.png",
         "HelpScreen_FlappyFruit.png"},
        {"cutpump1.png", "cutpump2.png"},
        {"hand_finger0.png", "hand_finger1.png", "hand_finger2.png"},
        {"pencil-icon01.png", "pencil-icon02.png", "eraser.png", "multicolor.png"},
    };
    auto family = [](const std::string& pattern, int from, int to) {
        std::vector<std::string> names;
        for (int i = from; i <= to; ++i) {
            std::string name = pattern;
            name.replace(name.find('#'), 1, std::to_string(i));
            names.push_back(name);
        }
        return names;
    };
    for (int n : {2, 3}) {
        const std::string c = std::to_string(n);
        groups.push_back(family("Char" + c + "_EyeClose#_L.png", 1, 16));
        groups.push_back(family("Char" + c + "_EyeClose#_R.png", 1, 16));
        groups.push_back(family("Char" + c + "_Lips#.png", 5, 17));
        groups.push_back({"main_char" + c + "_1.png", "main_char" + c + "_2.png"});
    }
    groups.push_back(family("spoon_liquid_#.png", 1, 5));
    groups.push_back(family("breathing_anim_#.png", 1, 10));
    groups.push_back(family("Main_Brush_#.png", 1, 12));
    for (const auto& group : groups) {
        const auto first = sizeOf(group.front());
        EXPECT_GT(first.first, 0) << group.front();
        for (const std::string& name : group) {
            EXPECT_EQ(sizeOf(name), first) << name << " beside " << group.front();
        }
    }
}

// Pixels are four values each, row by row from the top, with alpha last: at width 864, pixel (2,
// 1) is at (864 + 2) × 4 + 3 = 3467. Nothing checks the range, so x and y must lie inside the
// picture.
int alphaAt(const Image& image, int x, int y) {
    return image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
}

// What a tall phone or a tablet shows beyond the design window is drawn: the backgrounds are opaque
// out to every edge of their bleed, and the layers in front of them (ground, table, blanket, street)
// cover their whole bottom row and the bottom of both sides.
TEST(Assets, BackgroundsAreDrawnOutToTheirBleed) {
    for (const char* name :
         {"main_sky_bg.png", "eating_bg1.png", "Bg_1.png", "Bg_2.png", "Background_Flying.png",
          "BackgroundPart1.png", "ambulance_sky1.png", "ambulance_sky2.png", "splash_mooncrab_portarit.png",
          "Background_Drawing.png"}) {
        SCOPED_TRACE(name);
        const auto image = picture(name);
        ASSERT_TRUE(image);
        const int w = image->width, h = image->height;
        for (int x = 0; x < w; x += 7) {
            ASSERT_EQ(alphaAt(*image, x, 0), 255) << x;
            ASSERT_EQ(alphaAt(*image, x, h - 1), 255) << x;
        }
        for (int y = 0; y < h; y += 7) {
            ASSERT_EQ(alphaAt(*image, 0, y), 255) << y;
            ASSERT_EQ(alphaAt(*image, w - 1, y), 255) << y;
        }
    }
    for (const char* name : {"main_bg.png", "eating_bg2.png", "treatment_view_bg2.png", "ShootFruitBg_1.png",
                             "ambulance_bg1.png", "ambulance_bg2.png", "treatment_view_bg1.png"}) {
        SCOPED_TRACE(name);
        const auto image = picture(name);
        ASSERT_TRUE(image);
        const int w = image->width, h = image->height;
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(alphaAt(*image, x, h - 1), 255) << x;
        }
        for (int y = h - 100; y < h; ++y) {
            ASSERT_EQ(alphaAt(*image, 0, y), 255) << y;
            ASSERT_EQ(alphaAt(*image, w - 1, y), 255) << y;
        }
    }
}

// The wall monitor hangs behind the treatment room's wall (centred at (566, 922) on the canvas, y up;
// 48 and 128 units of bleed), and its trace scrolls to the left between the two: the wall is open
// over the monitor's screen only, and draws the monitor's case itself, so the trace never shows on
// the case or the wall.
TEST(Assets, TheTreatmentWallShowsTheMonitorsScreenThroughAWindow) {
    const auto wall = picture("treatment_view_bg1.png");
    ASSERT_TRUE(wall);
    const int top = 128 + (1024 - 922);
    EXPECT_EQ(alphaAt(*wall, 48 + 566, top), 0);
    EXPECT_EQ(alphaAt(*wall, 48 + 566 - 80, top - 50), 0);
    EXPECT_EQ(alphaAt(*wall, 48 + 566 + 80, top + 40), 0);
    EXPECT_EQ(alphaAt(*wall, 48 + 566 - 100, top), 255);      // the case, left of the screen
    EXPECT_EQ(alphaAt(*wall, 48 + 566 + 90, top + 60), 255);  // and below it
    EXPECT_EQ(alphaAt(*wall, 48 + 566 - 140, top), 255);
    EXPECT_EQ(alphaAt(*wall, 48 + 566 + 140, top), 255);
    EXPECT_EQ(alphaAt(*wall, 48 + 566, top + 110), 255);
}

TEST(Assets, BrushesAreWhiteShapesAndHitMarkersAreInvisible) {
    for (int k = 1; k <= 12; ++k) {
        const auto image = picture("Main_Brush_" + std::to_string(k) + ".png");
        ASSERT_TRUE(image);
        int covered = 0;
        for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
            const int a = image->rgba[i + 3];
            // Soft edges are left out, and only nearly solid pixels are judged. White multiplied
            // by its alpha has red equal to alpha, with 2 allowed for rounding: at alpha 220, red
            // must be at least 218.
            if (a > 200) {
                ++covered;
                EXPECT_GE(image->rgba[i], a - 2) << "brush " << k << " has a coloured pixel";
            }
        }
        // A blank brush has no pixel to fail the check above, so a minimum of solid pixels is
        // asked for too.
        EXPECT_GT(covered, 100) << "brush " << k;
    }
    // Markers matter for their size, which the exact table above fixes, and must never be seen.
    for (const char* marker : {"Intersect.png", "Intersection.png", "Icon.png", "Icon-Small.png"}) {
        const auto image = picture(marker);
        ASSERT_TRUE(image);
        // Starting at 3 and stepping by 4 visits just the alpha of each pixel.
        for (std::size_t i = 3; i < image->rgba.size(); i += 4) {
            ASSERT_EQ(image->rgba[i], 0) << marker;
        }
    }
}

// The shoot game turns the archer's arm about its anchor (0.75, 0.25) clockwise by 55° less the
// aim, so the loaded arrow, the farthest thing the arm picture draws from that pivot, points 55°
// above the horizontal as the child sees it (the design scale shows the picture 9/8 taller): then
// it points where the arrow flies.
TEST(Assets, TheArchersLoadedArrowPointsWhereTheGameShoots) {
    const auto arm = picture("Shoot_Character1_hand.png");
    ASSERT_TRUE(arm);
    const double px = 0.75 * arm->width, py = 0.75 * arm->height;  // the pivot, from the top left
    double farthest = 0, angle = 0;
    for (int y = 0; y < arm->height; ++y) {
        for (int x = 0; x < arm->width; ++x) {
            if (alphaAt(*arm, x, y) > 128) {
                const double dx = x - px, dy = (py - y) * 9 / 8;
                if (std::hypot(dx, dy) > farthest) {
                    farthest = std::hypot(dx, dy);
                    angle = std::atan2(dy, dx) * 180 / 3.14159265358979;
                }
            }
        }
    }
    EXPECT_NEAR(angle, 55, 5);
    EXPECT_GT(farthest, 50) << "an arm, not a fist";
}

// The animal stickers are ten animals, not one head in ten colours: no two share their outline
// (their opaque pixels differ in at least a tenth of the pixels either covers).
TEST(Assets, EachAnimalStickerHasItsOwnOutline) {
    std::vector<std::vector<bool>> masks;
    for (int k = 1; k <= 10; ++k) {
        const auto sticker = picture("Category1_Clip_Art_" + std::to_string(k) + ".png");
        ASSERT_TRUE(sticker);
        std::vector<bool> mask;
        for (int y = 0; y < sticker->height; ++y) {
            for (int x = 0; x < sticker->width; ++x) {
                mask.push_back(alphaAt(*sticker, x, y) > 128);
            }
        }
        masks.push_back(mask);
    }
    for (std::size_t a = 0; a < masks.size(); ++a) {
        for (std::size_t b = a + 1; b < masks.size(); ++b) {
            ASSERT_EQ(masks[a].size(), masks[b].size());
            int either = 0, differ = 0;
            for (std::size_t i = 0; i < masks[a].size(); ++i) {
                either += masks[a][i] || masks[b][i];
                differ += masks[a][i] != masks[b][i];
            }
            EXPECT_GT(differ * 10, either) << "stickers " << a + 1 << " and " << b + 1;
        }
    }
}

// The level card shows a place for each of its three stars: a level won with no star (the count
// run down to 0 or below) or failed shows the places, not a bare card. Each place is hidden under its star
// when the star shows. The card is centred on (384, 512) of the canvas and the stars on their points, both
// with the design scale, so one pixel of either is one canvas unit.
TEST(Assets, TheLevelCardHasAPlaceUnderEachStar) {
    const auto card = picture("LevelCompleted_BG.png");
    const auto star = picture("LevelCompleted_STAR.png");
    ASSERT_TRUE(card && star);
    // The card's plain fill in a row: it shades from top to bottom only.
    auto differs = [&](int x, int y, int by) {
        for (int channel = 0; channel < 4; ++channel) {
            const auto at = [&](int column) {
                return card->rgba[(static_cast<std::size_t>(y) * card->width + column) * 4 + channel];
            };
            if (std::abs(at(x) - at(30)) > by) {
                return true;
            }
        }
        return false;
    };
    for (const auto& [sx, sy] : std::vector<std::pair<int, int>>{{384, 570}, {227, 516}, {535, 516}}) {
        SCOPED_TRACE(sx);
        // The star picture's top left corner, in the card's pixels.
        const int left = sx - star->width / 2 - (384 - card->width / 2);
        const int top = (512 + card->height / 2) - (sy + star->height / 2);
        EXPECT_TRUE(differs(left + star->width / 2, top + star->height / 2 + 3, 10))
            << "no place for the star";
        int shows = 0;
        for (int y = 0; y < star->height; ++y) {
            for (int x = 0; x < star->width; ++x) {
                shows += differs(left + x, top + y, 3) && alphaAt(*star, x, y) < 250;
            }
        }
        EXPECT_EQ(shows, 0) << "pixels of the place show beside the star";
    }
}

}  // namespace
}  // namespace eng
