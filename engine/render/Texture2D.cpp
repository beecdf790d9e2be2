#include "engine/render/Texture2D.hpp"

#include <algorithm>
#include <vector>

#include "engine/render/Renderer.hpp"

namespace eng {
namespace {
// Binding or deleting a texture here changes what the renderer believes is bound.
void unsettleRenderer() {
    if (Renderer* renderer = Renderer::current()) {
        renderer->forgetTextureBinding();
    }
}

std::vector<Texture2D*>& live() {
    static std::vector<Texture2D*> textures;
    return textures;
}
}  // namespace

Ptr<Texture2D> Texture2D::create(const Image& image, Source source) {
    Ptr<Texture2D> t(new Texture2D());
    t->source_ = std::move(source);
    t->upload(&image, image.width, image.height);
    live().push_back(t.get());
    return t;
}

Ptr<Texture2D> Texture2D::createEmpty(int width, int height) {
    Ptr<Texture2D> t(new Texture2D());
    t->upload(nullptr, width, height);
    live().push_back(t.get());
    return t;
}

Ptr<Texture2D> Texture2D::createNull() {
    return Ptr<Texture2D>(new Texture2D());
}

Texture2D::~Texture2D() {
    std::erase(live(), this);
    if (name_) {
        glDeleteTextures(1, &name_);
        unsettleRenderer();
    }
}

void Texture2D::upload(const Image* image, int width, int height) {
    width_ = width;
    height_ = height;
    if (width <= 0 || height <= 0) {
        name_ = 0;
        return;
    }
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> clear;
    const void* pixels = nullptr;
    opaque_ = false;
    visibleBox_ = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    if (image && !image->empty()) {
        pixels = image->rgba.data();
        const std::vector<std::uint8_t>& rgba = image->rgba;
        opaque_ = true;
        for (std::size_t i = 3; i < rgba.size() && opaque_; i += 4) {
            opaque_ = rgba[i] == 255;
        }
        // The visible box: each row is read from both ends only as far as its first visible pixel.
        const auto alphaAt = [&](int x, int y) {
            return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                            4 +
                        3];
        };
        int minX = width, minY = height, maxX = -1, maxY = -1;
        for (int y = 0; y < height && !opaque_; ++y) {
            int first = 0;
            while (first < width && alphaAt(first, y) == 0) {
                ++first;
            }
            if (first == width) {
                continue;
            }
            int last = width - 1;
            while (alphaAt(last, y) == 0) {
                --last;
            }
            minX = std::min(minX, first);
            maxX = std::max(maxX, last);
            minY = std::min(minY, y);
            maxY = y;
        }
        if (!opaque_) {
            visibleBox_ =
                maxX < 0 ? Rect{}
                         : Rect{static_cast<float>(minX), static_cast<float>(minY),
                                static_cast<float>(maxX - minX + 1), static_cast<float>(maxY - minY + 1)};
        }
    } else {
        clear.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
        pixels = clear.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    unsettleRenderer();
}

void Texture2D::reloadAll() {
    for (Texture2D* t : live()) {
        // The old name died with the old context: forget it, do not delete it.
        t->name_ = 0;
        std::optional<Image> image = t->source_ ? t->source_() : std::nullopt;
        if (image && image->width == t->width_ && image->height == t->height_) {
            t->upload(&*image, t->width_, t->height_);
        } else {
            t->upload(nullptr, t->width_, t->height_);
        }
    }
}

std::size_t Texture2D::liveBytes() {
    std::size_t bytes = 0;
    for (const Texture2D* t : live()) {
        bytes += static_cast<std::size_t>(t->width_) * static_cast<std::size_t>(t->height_) * 4;
    }
    return bytes;
}

std::size_t Texture2D::liveCount() {
    return live().size();
}

}  // namespace eng
