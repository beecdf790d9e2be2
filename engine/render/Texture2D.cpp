#include "engine/render/Texture2D.hpp"

#include <algorithm>
#include <vector>

#include "engine/render/PictureGL.hpp"
#include "engine/render/Renderer.hpp"

namespace eng {
namespace {
// Binding or deleting a texture here changes what the renderer believes is bound.
void unsettleRenderer() {
    if (Renderer* renderer = Renderer::current()) {
        renderer->forgetTextureBinding();
    }
}

// Texture coordinates that map a picture's pixels onto the texels kept of [x, x + w) × [y, y + h).
Texture2D::TexCoords coordsOf(int x, int y, int width, int height) {
    const float du = 1.0f / static_cast<float>(width), dv = 1.0f / static_cast<float>(height);
    return {-static_cast<float>(x) * du, -static_cast<float>(y) * dv, du, dv};
}

// Uploads texels to a new texture of its own, bound; returns its name.
GLuint uploadTexels(const Texels& texels) {
    const GLuint name = newPictureTexture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texels.format == TexelFormat::Rgb565) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, texels.width, texels.height, 0, GL_RGB,
                     GL_UNSIGNED_SHORT_5_6_5, texels.bytes.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texels.width, texels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.bytes.data());
    }
    return name;
}

std::vector<Texture2D*>& live() {
    static std::vector<Texture2D*> textures;
    return textures;
}
}  // namespace

Ptr<Texture2D> Texture2D::create(const Image& image, Source source, std::optional<PixelFacts> facts) {
    Ptr<Texture2D> t(new Texture2D());
    t->source_ = std::move(source);
    t->width_ = image.width;
    t->height_ = image.height;
    t->upload(&image, facts ? *facts : pixelFactsOf(image), image.width, image.height);
    live().push_back(t.get());
    return t;
}

Ptr<Texture2D> Texture2D::create(const Texels& texels, Source source, const PixelFacts& facts) {
    Ptr<Texture2D> t(new Texture2D());
    t->source_ = std::move(source);
    t->width_ = texels.pictureWidth;
    t->height_ = texels.pictureHeight;
    t->upload(texels, facts);
    live().push_back(t.get());
    return t;
}

Ptr<Texture2D> Texture2D::createPending(int width, int height, std::shared_ptr<ImageDecoder::Job> job,
                                        Source source, std::optional<OnPage> onPage) {
    Ptr<Texture2D> t(new Texture2D());
    t->source_ = std::move(source);
    t->width_ = width;
    t->height_ = height;
    if (onPage) {
        t->page_ = std::move(onPage->page);
        t->place_ = onPage->place;
    }
    t->pending_ = std::move(job);
    live().push_back(t.get());
    return t;
}

Ptr<Texture2D> Texture2D::createEmpty(int width, int height) {
    Ptr<Texture2D> t(new Texture2D());
    t->width_ = width;
    t->height_ = height;
    t->upload(nullptr, {}, width, height);
    live().push_back(t.get());
    return t;
}

Ptr<Texture2D> Texture2D::createNull() {
    return Ptr<Texture2D>(new Texture2D());
}

Texture2D::~Texture2D() {
    std::erase(live(), this);
    if (page_) {
        page_->release(place_);
    }
    if (name_) {
        glDeleteTextures(1, &name_);
        unsettleRenderer();
    }
    deleteMoreBands();
}

void Texture2D::deleteMoreBands() const {
    for (const KeptBand& band : moreBands_) {
        glDeleteTextures(1, &band.name);
    }
    if (!moreBands_.empty()) {
        unsettleRenderer();
    }
    moreBands_.clear();
}

Texture2D::TexCoords Texture2D::texCoords() const {
    settle();
    if (page_) {
        const float du = 1.0f / static_cast<float>(page_->width()),
                    dv = 1.0f / static_cast<float>(page_->height());
        return {static_cast<float>(place_.x) * du, static_cast<float>(place_.y) * dv, du, dv};
    }
    if (keptWidth_ <= 0 || keptHeight_ <= 0) {
        return {0, 0, 1, 1};  // no texels: nothing shows
    }
    return coordsOf(keptX_, keptY_, keptWidth_, keptHeight_);
}

Texture2D::Band Texture2D::band(std::size_t i) const {
    settle();
    if (i == 0) {
        return {name(), texCoords(), static_cast<float>(moreBands_.empty() ? 0 : drawTop_),
                static_cast<float>(moreBands_.empty() ? height_ : drawBottom_),
                moreBands_.empty() ? facts_.opaque : firstOpaque_};
    }
    const KeptBand& b = moreBands_[i - 1];
    return {b.name, coordsOf(b.x, b.y, b.width, b.height), static_cast<float>(b.drawTop),
            static_cast<float>(b.drawBottom), b.opaque};
}

void Texture2D::upload(const Image* image, const PixelFacts& facts, int width, int height) const {
    if (width <= 0 || height <= 0) {
        name_ = 0;
        keptBytes_ = 0;
        return;
    }
    if (page_) {
        // Pictures on a page always have pixels; without them (a file gone since) it shows nothing.
        onPage_ = image && !image->empty();
        facts_ = onPage_ ? facts : PixelFacts{};
        if (onPage_) {
            page_->put(place_, *image);
        }
        return;
    }
    deleteMoreBands();
    name_ = newPictureTexture();
    format_ = TexelFormat::Rgba8888;
    packing_ = TexelPacking::Keep;
    keptX_ = keptY_ = 0;
    keptWidth_ = width;
    keptHeight_ = height;
    keptBytes_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> clear;
    const void* pixels = nullptr;
    if (image && !image->empty()) {
        pixels = image->rgba.data();
        facts_ = facts;
    } else {
        // Cleared to transparent, and its pixels may change (render targets): all of it counts.
        facts_ = PixelFacts{false, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, Rect{}};
        clear.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
        pixels = clear.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    unsettleRenderer();
}

void Texture2D::upload(const Texels& texels, const PixelFacts& facts) const {
    deleteMoreBands();
    const auto whole = [](const Texels& t) {
        return t.width > 0 && t.height > 0 && t.bytes.size() == t.byteCount();
    };
    if (!whole(texels) || !std::all_of(texels.bands.begin(), texels.bands.end(), whole)) {
        name_ = 0;
        keptBytes_ = 0;
        return;
    }
    name_ = uploadTexels(texels);
    facts_ = facts;
    format_ = texels.format;
    packing_ = TexelPacking::Compact;
    keptX_ = texels.x;
    keptY_ = texels.y;
    keptWidth_ = texels.width;
    keptHeight_ = texels.height;
    keptBytes_ = texels.allBytes();
    drawTop_ = texels.drawTop;
    drawBottom_ = texels.drawBottom;
    firstOpaque_ = texels.opaque;
    for (const Texels& band : texels.bands) {
        moreBands_.push_back({uploadTexels(band), band.format, band.x, band.y, band.width, band.height,
                              band.drawTop, band.drawBottom, band.opaque});
    }
    unsettleRenderer();
}

void Texture2D::settlePending() const {
    const std::shared_ptr<ImageDecoder::Job> job = std::move(pending_);
    pending_ = nullptr;
    const DecodedPicture picture = ImageDecoder::finish(*job);
    const ImageSize size = picture.size();
    const bool fits = picture.decoded() && size.width == width_ && size.height == height_;
    // Packed texels only ever come for a texture of its own (TextureCache asks for them so).
    if (fits && picture.texels && !page_) {
        upload(*picture.texels, picture.facts);
        return;
    }
    if (fits && picture.image) {
        upload(&*picture.image, picture.facts, width_, height_);
        return;
    }
    logUnreadablePicture(fileName_, picture.decoded() ? "its pixels do not match its header" : picture.error);
    name_ = 0;
    keptBytes_ = 0;
    onPage_ = false;
    facts_ = PixelFacts{};
}

bool Texture2D::settleDecoded(std::size_t budgetBytes) {
    std::size_t sent = 0;
    bool allDone = true;
    for (Texture2D* t : live()) {
        if (!t->pending_) {
            continue;
        }
        // Within the budget; a picture larger than all of it goes up alone.
        const std::size_t bytes = t->pixelBytes();
        if ((sent > 0 && sent + bytes > budgetBytes) || !ImageDecoder::isDone(*t->pending_)) {
            allDone = false;
            continue;
        }
        t->settlePending();
        sent += bytes;
    }
    return allDone;
}

std::optional<Image> Texture2D::pixelsAgain() const {
    std::optional<Image> image = source_ ? source_() : std::nullopt;
    return image && image->width == width_ && image->height == height_ ? image : std::nullopt;
}

void Texture2D::moveTo(std::shared_ptr<TexturePage> page, const TexturePage::Place& to) {
    const bool copied = !onPage_ || page->copy(*page_, place_, to);
    page_->release(place_);
    page_ = std::move(page);
    place_ = to;
    if (!copied) {
        // GL could not read the old page: the pixels come from where they came from first.
        const std::optional<Image> image = pixelsAgain();
        upload(image ? &*image : nullptr, facts_, width_, height_);
    }
}

std::vector<std::shared_ptr<TexturePage>> Texture2D::repackSparsePages() {
    // The pictures on pages less than three quarters full, and the bytes those pages take.
    std::vector<Texture2D*> pictures;
    std::vector<const TexturePage*> sparse;
    std::size_t bytesBefore = 0;
    for (Texture2D* t : live()) {
        if (!t->page_ || t->page_->fullness() >= 0.75) {
            continue;
        }
        pictures.push_back(t);
        if (std::find(sparse.begin(), sparse.end(), t->page_.get()) == sparse.end()) {
            sparse.push_back(t->page_.get());
            bytesBefore += t->page_->bytes();
        }
    }
    // Packed again, tallest first, on pages of their own; only worth it when they take less.
    std::sort(pictures.begin(), pictures.end(), [](const Texture2D* a, const Texture2D* b) {
        return a->height_ != b->height_ ? a->height_ > b->height_ : a->width_ > b->width_;
    });
    std::vector<std::shared_ptr<TexturePage>> fresh;
    std::vector<std::pair<std::size_t, TexturePage::Place>> places;
    for (const Texture2D* t : pictures) {
        TexturePage::Place place;
        std::size_t into = 0;
        while (into < fresh.size() && !fresh[into]->reserve(t->width_, t->height_, &place)) {
            ++into;
        }
        if (into == fresh.size()) {
            fresh.push_back(std::make_shared<TexturePage>());
            if (!fresh.back()->reserve(t->width_, t->height_, &place)) {
                return {};
            }
        }
        places.push_back({into, place});
    }
    std::size_t bytesAfter = 0;
    for (const std::shared_ptr<TexturePage>& page : fresh) {
        bytesAfter += page->bytes();
    }
    if (bytesAfter >= bytesBefore) {
        return {};  // the new pages go unmade: nothing was uploaded to them
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        pictures[i]->moveTo(fresh[places[i].first], places[i].second);
    }
    return fresh;
}

void Texture2D::reloadAll() {
    TexturePage::forgetAll();
    for (Texture2D* t : live()) {
        if (t->pending_) {
            continue;  // it has no GL object yet, and makes it in this context when it settles
        }
        // The old name died with the old context: forget it, do not delete it.
        t->name_ = 0;
        t->moreBands_.clear();
        t->onPage_ = false;
        if (std::optional<Image> image = t->pixelsAgain()) {
            const PixelFacts facts = pixelFactsOf(*image);
            if (t->packing_ == TexelPacking::Compact && !t->page_) {
                t->upload(packTexels(std::move(*image), facts), facts);
            } else {
                t->upload(&*image, facts, t->width_, t->height_);
            }
        } else {
            t->upload(nullptr, {}, t->width_, t->height_);
        }
    }
}

std::size_t Texture2D::liveBytes() {
    std::size_t bytes = 0;
    for (const Texture2D* t : live()) {
        if (!t->page_) {
            bytes += t->pixelBytes();
        }
    }
    return bytes + TexturePage::liveBytes();
}

std::size_t Texture2D::liveCount() {
    return live().size();
}

}  // namespace eng
