#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"
#include "engine/platform/GL.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/ImageDecoder.hpp"
#include "engine/render/Texels.hpp"
#include "engine/render/TexturePage.hpp"

namespace eng {

/// A GL texture of premultiplied RGBA pixels. A texture can be empty (no pixels: a missing or
/// broken image); sprites show nothing for it.
///
/// A picture with a texture of its own may keep fewer texels than it has pixels, or in fewer
/// bits (Texels: one texel for one colour, its visible box, RGB565 when opaque): texCoords() maps
/// its pixels onto what is kept, so it draws as the whole picture would.
///
/// A texture can also wait for its pixels: made from a picture's size while a worker decodes it
/// (ImageDecoder), it uploads them the first time anything asks for its GL name or what its pixels
/// are like, decoding them there if no worker has yet. Its size is known from the start.
///
/// A small picture can live on a shared page (TexturePage) instead of a texture of its own: its
/// GL name is then the page's, and texCoords() says where on it the picture is.
///
/// GL objects die with their context: every live texture is listed, and after a new context
/// reloadAll() rebuilds each one from where its pixels came from (its file, kept pixels, or, for
/// render targets, cleared).
class Texture2D : public Ref {
public:
    /// Where the pixels come from again after a context loss; null clears the texture to transparent.
    using Source = std::function<std::optional<Image>()>;

    /// Where on a shared page a picture goes: the page and the place reserved on it.
    struct OnPage {
        std::shared_ptr<TexturePage> page;
        TexturePage::Place place;
    };
    /// How texture coordinates follow pixels: u = u0 + x · du, v = v0 + y · dv (pixels of the
    /// picture, rows from the top).
    struct TexCoords {
        float u0, v0, du, dv;
        float u(float x) const { return u0 + x * du; }
        float v(float y) const { return v0 + y * dv; }
    };

    /// A texture of the image's pixels; `source` gives them again later. `facts`, when the decoder
    /// has found them already, spare finding them again.
    static Ptr<Texture2D> create(const Image& image, Source source, std::optional<PixelFacts> facts = {});
    /// A texture of packed texels (packTexels of a picture whose facts are `facts`); after a
    /// context loss the pixels `source` gives are packed again.
    static Ptr<Texture2D> create(const Texels& texels, Source source, const PixelFacts& facts);
    /// A transparent texture of the size given (render targets).
    static Ptr<Texture2D> createEmpty(int width, int height);
    /// A texture of `width` × `height` pixels that `job` is decoding; a picture of another size,
    /// or none, leaves it empty, and says so in the log. With `onPage`, the pixels go to that
    /// place on a shared page instead of a texture of their own.
    static Ptr<Texture2D> createPending(int width, int height, std::shared_ptr<ImageDecoder::Job> job,
                                        Source source, std::optional<OnPage> onPage = {});
    /// A texture with no pixels (what a missing image gives).
    static Ptr<Texture2D> createNull();
    ~Texture2D() override;

    GLuint name() const {
        settle();
        return page_ ? (onPage_ ? page_->name() : 0) : name_;
    }
    /// Where the picture's pixels are in the GL texture (a texture of its own maps them onto the
    /// texels it kept; for a picture kept in bands, its first band's).
    TexCoords texCoords() const;
    /// A part of the picture with a GL texture of its own: a picture kept in bands of rows
    /// (Texels) has one for each, every other texture one (name(), texCoords(), all its rows).
    struct Band {
        GLuint name;
        TexCoords at;
        /// The rows of the picture (from the top) it draws, [top, bottom).
        float top, bottom;
        /// Every texel it draws is fully opaque.
        bool opaque;
    };
    std::size_t bandCount() const {
        settle();
        return 1 + moreBands_.size();
    }
    /// Band `i` of bandCount(), top to bottom.
    Band band(std::size_t i) const;
    /// True when the picture lives on a shared page.
    bool isOnPage() const { return page_ != nullptr; }
    /// In pixels (= points: the engine has no content scale).
    Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    /// The bytes its texels take in GL, wherever they are: those kept of a texture of its own
    /// (none for an empty one), 4 a pixel on a page, and 4 a pixel until a pending one uploads.
    std::size_t pixelBytes() const {
        return pending_ || page_ ? static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4
                                 : keptBytes_;
    }
    /// How its texels are kept (RGBA8888 on a page, and until it has any).
    TexelFormat texelFormat() const {
        settle();
        return format_;
    }
    bool isEmpty() const { return name() == 0; }
    /// True when every pixel is fully opaque.
    bool isOpaque() const {
        settle();
        return facts_.opaque;
    }
    /// The smallest box, in pixels with rows from the top, outside which every pixel is fully
    /// transparent (the whole texture for render targets, whose pixels change; empty for a
    /// picture with nothing visible). Found once, when the pixels are uploaded.
    Rect visibleBox() const {
        settle();
        return facts_.visibleBox;
    }
    /// For a render target: the part of its pixels drawn into since it was last cleared (rows as
    /// its texture has them: a framebuffer's, from its bottom), all that can be visible of it.
    void setVisibleBox(Rect box) { facts_.visibleBox = box; }
    /// A large box (pixels, rows from the top) of fully opaque pixels, one pixel in from its
    /// edges (see PixelFacts); empty when there is none worth drawing apart, and for render targets.
    Rect opaqueBox() const {
        settle();
        return facts_.opaqueBox;
    }
    /// Still waiting for its pixels.
    bool isPending() const { return pending_ != nullptr; }
    /// Uploads the pixels of pending textures whose decoding has finished, up to `budgetBytes` (or
    /// one picture larger than that); true when none is left pending.
    static bool settleDecoded(std::size_t budgetBytes);

    /// The asset file the texture was loaded from, or empty.
    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string name) { fileName_ = std::move(name); }

    /// Packs the pictures of pages less than three quarters full again, tallest first, on new pages (the
    /// pixels copied on the GPU), when those take less memory than the old ones, which then go;
    /// returns the new pages. Run when a scene change has let the old scene's pictures go.
    /// Sprites follow, as they take their texture coordinates at each draw.
    static std::vector<std::shared_ptr<TexturePage>> repackSparsePages();
    /// Rebuilds every live texture in the current context.
    static void reloadAll();
    static std::size_t liveCount();
    /// The texels of every live texture and page, in bytes, as uploaded (pixelBytes).
    static std::size_t liveBytes();

private:
    Texture2D() = default;
    /// Its pixels again from where they first came from, if that still gives a picture of its size.
    std::optional<Image> pixelsAgain() const;
    /// Moves the picture to `to` on `page` (its pixels with it).
    void moveTo(std::shared_ptr<TexturePage> page, const TexturePage::Place& to);
    void upload(const Image* image, const PixelFacts& facts, int width, int height) const;
    /// Uploads packed texels to a texture of its own (one for each band).
    void upload(const Texels& texels, const PixelFacts& facts) const;
    /// Deletes the GL textures of the bands after the first.
    void deleteMoreBands() const;
    /// Takes a pending decode's pixels (waiting for them if need be) and uploads them.
    void settle() const {
        if (pending_) {
            settlePending();
        }
    }
    void settlePending() const;

    // Filled in when a pending texture settles, which may be on a const path (a first draw).
    mutable GLuint name_ = 0;      // a texture of its own
    mutable bool onPage_ = false;  // or its pixels are in place on page_
    mutable PixelFacts facts_;
    mutable std::shared_ptr<ImageDecoder::Job> pending_;
    // What a texture of its own keeps: the format, the part of the picture (pixels, rows from the
    // top) and its bytes; packed texels are packed again when its pixels come back.
    mutable TexelFormat format_ = TexelFormat::Rgba8888;
    mutable int keptX_ = 0, keptY_ = 0, keptWidth_ = 0, keptHeight_ = 0;
    mutable std::size_t keptBytes_ = 0;  // of every band
    // A picture kept in bands: the first is name_ and the kept part above, drawing rows
    // [drawTop_, drawBottom_); the others, top to bottom, are these.
    struct KeptBand {
        GLuint name;
        TexelFormat format;
        int x, y, width, height;
        int drawTop, drawBottom;
        bool opaque;
    };
    mutable int drawTop_ = 0, drawBottom_ = 0;
    mutable bool firstOpaque_ = false;
    mutable std::vector<KeptBand> moreBands_;
    mutable TexelPacking packing_ = TexelPacking::Keep;
    int width_ = 0;
    int height_ = 0;
    std::string fileName_;
    Source source_;
    std::shared_ptr<TexturePage> page_;
    TexturePage::Place place_;
};

}  // namespace eng
