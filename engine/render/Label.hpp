#pragma once

#include <filesystem>
#include <string>

#include "engine/render/Sprite.hpp"

namespace eng {

enum class TextAlignment { Left, Center, Right };

/// Text drawn with a TrueType font through FreeType. The font is `<fontName>.ttf` in the assets
/// folder, else the bundled default font. Lines break at '\n' and are aligned within the widest
/// line (or within `dimensions` when given). The content size follows the text; the colour
/// tints it (white glyphs).
class Label : public Sprite {
public:
    /// Font size in points (one point is one texture pixel).
    static Ptr<Label> create(std::string text, std::string fontName, float fontSize, Size dimensions = {},
                             TextAlignment alignment = TextAlignment::Center);

    const std::string& string() const { return text_; }
    void setString(std::string text);
    const std::string& fontName() const { return fontName_; }
    float fontSize() const { return fontSize_; }
    TextAlignment alignment() const { return alignment_; }

    /// The font file the engine falls back to when a font is not among the assets.
    static std::string defaultFontPath();

private:
    Label(std::string text, std::string fontName, float fontSize, Size dimensions, TextAlignment alignment);
    void render();

    std::string text_;
    std::string fontName_;
    float fontSize_;
    Size dimensions_;
    TextAlignment alignment_;
};

/// True when FreeType can open the file as a font face.
bool isReadableFont(const std::filesystem::path& file);

/// Rasterises text to premultiplied white-on-transparent pixels; empty when there is nothing to draw.
Image rasterizeText(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                    TextAlignment alignment);

}  // namespace eng
