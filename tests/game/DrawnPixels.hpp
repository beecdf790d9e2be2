#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>

#include "engine/render/Image.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/storage/FileUtils.hpp"
#include "hosts/headless/Trace.hpp"

namespace game::test {

/// Across the 320 × 480 window, the part a 16:9 phone shows: the window's full height and its
/// middle 270 points.
constexpr float kPhoneLeft = 25, kPhoneRight = 295;

/// A picture as the game loads it (the packed assets keep one file for pictures of the same bytes).
inline eng::Image picture(const std::string& file) {
    eng::FileUtils& files = eng::FileUtils::instance();
    const auto bytes = files.readFile(files.fullPathForFilename(file));
    std::string error;
    std::optional<eng::Image> image = bytes ? eng::decodePng(*bytes, &error) : std::nullopt;
    EXPECT_TRUE(image) << file << ": " << error;
    return image.value_or(eng::Image{});
}

/// Whether the picture's pixel (column, row from the top) is drawn (all but transparent).
inline bool drawn(const eng::Image& image, int column, int row) {
    return image.rgba[(static_cast<std::size_t>(row) * image.width + column) * 4 + 3] >= 250;
}

/// Where a pixel of the sprite's picture (column, row from the top) is seen, in window points.
inline eng::Vec2 seenPixel(const eng::Sprite* sprite, const eng::Image& image, float column, float row) {
    const eng::Size size = sprite->contentSize();
    return sprite->nodeToWorldTransform().apply({(column + 0.5f) * size.width / image.width,
                                                 size.height - (row + 0.5f) * size.height / image.height});
}

/// The box round the sprite's drawn pixels where they are seen (turned, scaled and placed as the
/// sprite is), in window points.
inline eng::Rect drawnBox(const eng::Sprite* sprite) {
    const eng::Image image = picture(sprite->imageName());
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int row = 0; row < image.height; ++row) {
        for (int column = 0; column < image.width; ++column) {
            if (drawn(image, column, row)) {
                const eng::Vec2 p =
                    seenPixel(sprite, image, static_cast<float>(column), static_cast<float>(row));
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
        }
    }
    EXPECT_LT(x0, x1) << sprite->imageName() << " draws nothing";
    return {x0, y0, x1 - x0, y1 - y0};
}

/// The sprite's drawn pixels all lie across inside what a 16:9 phone shows, `margin` points in
/// from its edges; the failure says where they reach, in design units.
inline ::testing::AssertionResult seenOnA16To9Phone(const eng::Sprite* sprite, float margin = 0) {
    const eng::Rect box = drawnBox(sprite);
    if (box.minX() >= kPhoneLeft + margin && box.maxX() <= kPhoneRight - margin) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << sprite->imageName() << " is drawn from " << box.minX() * 768 / 320
                                         << " to " << box.maxX() * 768 / 320 << " across in design units, "
                                         << "and a 16:9 phone shows " << (kPhoneLeft + margin) * 768 / 320
                                         << " to " << (kPhoneRight - margin) * 768 / 320;
}

/// Of the sprites under `root` that show one of `images`, those not wholly seen on a 16:9 phone
/// (`margin` points in from its edges), with where they are drawn; empty when all are.
inline std::string cutOnA16To9Phone(const eng::Node& root, std::initializer_list<const char*> images,
                                    float margin = 0) {
    std::string cut;
    for (const char* image : images) {
        for (const eng::Node* node : host::nodesShowing(root, image)) {
            if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node)) {
                if (const ::testing::AssertionResult seen = seenOnA16To9Phone(sprite, margin); !seen) {
                    cut += std::string(seen.message()) + "; ";
                }
            }
        }
    }
    return cut;
}

}  // namespace game::test
