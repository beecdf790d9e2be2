#pragma once

#include <filesystem>
#include <string>

#include "engine/render/Sprite.hpp"

namespace eng {

/// An off-screen RGBA picture of width × height points (one pixel each) that nodes are drawn
/// into: begin() (optionally clearing), renderNode() any number of nodes, end(). Its sprite child
/// shows the picture upright; saveToFile() writes it as a PNG with alpha.
///
/// It keeps the box of the pixels drawn into since the last clear (the whole picture after a
/// clear to a colour), and its sprite draws only that: an empty canvas over the screen costs
/// nothing, a few strokes only their box.
///
/// Drawing needs a renderer (a GL context); without one the calls do nothing.
class RenderTexture : public Node {
public:
    static Ptr<RenderTexture> create(int width, int height);
    ~RenderTexture() override;

    /// The space nodes are drawn in: by default the picture's own size in points; a bigger or
    /// smaller one scales the drawing to fit (a screen-sized picture of the window's design space).
    void setDrawingSize(Size points) { drawingSize_ = points; }

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    /// Draws `node` as it stands in its own tree (its ancestors' transforms apply).
    void renderNode(Node& node);
    void end();
    /// Clears the picture to a colour (outside begin/end).
    void clear(float r, float g, float b, float a);

    Sprite* sprite() const { return sprite_; }
    Texture2D* texture() const { return texture_.get(); }
    /// The picture's pixels, rows from the top, premultiplied.
    Image newImage();
    /// Writes the picture as a PNG, upright, with alpha, through a temporary file renamed over
    /// `file`: on failure the old file stays and false is returned with the reason in `error`.
    bool saveToFile(const std::filesystem::path& file, std::string* error = nullptr);

    /// Makes the framebuffers again after the GL context was created anew.
    static void rebuildAll();

private:
    RenderTexture(int width, int height);
    void makeFramebuffer();

    int width_;
    int height_;
    Size drawingSize_;
    GLuint framebuffer_ = 0;
    Ptr<Texture2D> texture_;
    Sprite* sprite_ = nullptr;
    bool drawing_ = false;
    Rect painted_;  // pixels drawn into since the last clear, rows from the bottom
};

}  // namespace eng
