#pragma once

#include <functional>
#include <string>

#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"
#include "engine/platform/GL.hpp"
#include "engine/render/Image.hpp"

namespace eng {

/// A GL texture of premultiplied RGBA pixels. A texture can be empty (no pixels: a missing or
/// broken image); sprites show nothing for it.
///
/// GL objects die with their context: every live texture is listed, and after a new context
/// reloadAll() rebuilds each one from where its pixels came from (its file, kept pixels, or, for
/// render targets, cleared).
class Texture2D : public Ref {
public:
    /// Where the pixels come from again after a context loss; null clears the texture to transparent.
    using Source = std::function<std::optional<Image>()>;

    /// A texture of the image's pixels; `source` gives them again later.
    static Ptr<Texture2D> create(const Image& image, Source source);
    /// A transparent texture of the size given (render targets).
    static Ptr<Texture2D> createEmpty(int width, int height);
    /// A texture with no pixels (what a missing image gives).
    static Ptr<Texture2D> createNull();
    ~Texture2D() override;

    GLuint name() const { return name_; }
    /// In pixels (= points: the engine has no content scale).
    Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    bool isEmpty() const { return name_ == 0; }
    /// True when every pixel is fully opaque.
    bool isOpaque() const { return opaque_; }
    /// The smallest box, in pixels with rows from the top, outside which every pixel is fully
    /// transparent (the whole texture for render targets, whose pixels change; empty for a
    /// picture with nothing visible). Found once, when the pixels are uploaded.
    Rect visibleBox() const { return visibleBox_; }

    /// The asset file the texture was loaded from, or empty.
    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string name) { fileName_ = std::move(name); }

    /// Rebuilds every live texture in the current context.
    static void reloadAll();
    static std::size_t liveCount();
    /// The pixels of every live texture, in bytes (4 a pixel, as uploaded).
    static std::size_t liveBytes();

private:
    Texture2D() = default;
    void upload(const Image* image, int width, int height);

    GLuint name_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    Rect visibleBox_;
    std::string fileName_;
    Source source_;
};

}  // namespace eng
