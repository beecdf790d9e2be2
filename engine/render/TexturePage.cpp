#include "engine/render/TexturePage.hpp"

#include <algorithm>
#include <cstring>

#include "engine/render/PictureGL.hpp"
#include "engine/render/Renderer.hpp"

namespace eng {
namespace {

std::vector<TexturePage*>& live() {
    static std::vector<TexturePage*> pages;
    return pages;
}

// Binding or deleting a texture here changes what the renderer believes is bound.
void unsettleRenderer() {
    if (Renderer* renderer = Renderer::current()) {
        renderer->forgetTextureBinding();
    }
}

// Shelf heights go up in steps of 8 rows, so that pictures of nearly the same height share one.
int shelfHeightFor(int height) {
    return (height + 2 + 7) / 8 * 8;
}

}  // namespace

TexturePage::TexturePage() {
    live().push_back(this);
}

TexturePage::~TexturePage() {
    std::erase(live(), this);
    if (name_) {
        glDeleteTextures(1, &name_);
        unsettleRenderer();
    }
}

bool TexturePage::reserve(int width, int height, Place* place) {
    if (width <= 0 || height <= 0 || width > kLargestPicture || height > kLargestPicture) {
        return false;
    }
    const int needWidth = width + 2;
    const int needHeight = shelfHeightFor(height);
    // The lowest shelf that takes the picture without wasting more than half its height again.
    Shelf* best = nullptr;
    std::size_t bestSpan = 0;
    for (Shelf& shelf : shelves_) {
        if (shelf.height < needHeight || shelf.height > needHeight + needHeight / 2 ||
            (best && best->height <= shelf.height)) {
            continue;
        }
        for (std::size_t i = 0; i < shelf.spans.size(); ++i) {
            if (!shelf.spans[i].used && shelf.spans[i].width >= needWidth) {
                best = &shelf;
                bestSpan = i;
                break;
            }
        }
    }
    if (!best) {
        if (needWidth > shelfWidth()) {
            return false;  // wider than the texture made
        }
        best = newShelf(needHeight);
        bestSpan = 0;
        if (!best) {
            return false;
        }
    }
    Span& span = best->spans[bestSpan];
    const int x = span.x;
    if (span.width > needWidth) {
        const Span rest{x + needWidth, span.width - needWidth, false};
        span.width = needWidth;
        span.used = true;
        best->spans.insert(best->spans.begin() + static_cast<std::ptrdiff_t>(bestSpan) + 1, rest);
    } else {
        span.used = true;
    }
    *place = Place{x + 1, best->y + 1, width, height};
    ++pictures_;
    usedArea_ += static_cast<long>(needWidth) * best->height;
    return true;
}

TexturePage::Shelf* TexturePage::newShelf(int rows) {
    // Empty shelves next to each other give their rows to a shelf of another height.
    const auto empty = [](const Shelf& shelf) { return shelf.spans.size() == 1 && !shelf.spans[0].used; };
    for (std::size_t first = 0; first < shelves_.size(); ++first) {
        int run = 0;
        std::size_t end = first;
        while (end < shelves_.size() && empty(shelves_[end]) && run < rows) {
            run += shelves_[end++].height;
        }
        if (run < rows) {
            first = end;  // the run stops at a shelf in use (or the top)
            continue;
        }
        const int y = shelves_[first].y;
        const auto at = [this, first] { return shelves_.begin() + static_cast<std::ptrdiff_t>(first); };
        shelves_.erase(at(), shelves_.begin() + static_cast<std::ptrdiff_t>(end));
        if (run > rows) {
            shelves_.insert(at(), Shelf{y + rows, run - rows, {Span{0, shelfWidth(), false}}});
        }
        return &*shelves_.insert(at(), Shelf{y, rows, {Span{0, shelfWidth(), false}}});
    }
    if (top_ + rows > kSize) {
        return nullptr;
    }
    const int height = std::max(height_, (top_ + rows + kRowStep - 1) / kRowStep * kRowStep);
    if (name_ && height > height_) {
        return nullptr;  // made already: a texture drawn from is not made anew, so it keeps its rows
    }
    height_ = height;
    shelves_.push_back(Shelf{top_, rows, {Span{0, shelfWidth(), false}}});
    top_ += rows;
    return &shelves_.back();
}

void TexturePage::release(const Place& place) {
    const int y = place.y - 1, x = place.x - 1;
    const auto shelf =
        std::find_if(shelves_.begin(), shelves_.end(), [y](const Shelf& s) { return s.y == y; });
    if (shelf == shelves_.end()) {
        return;
    }
    std::vector<Span>& spans = shelf->spans;
    const auto it =
        std::find_if(spans.begin(), spans.end(), [x](const Span& s) { return s.x == x && s.used; });
    if (it == spans.end()) {
        return;
    }
    it->used = false;
    --pictures_;
    usedArea_ -= static_cast<long>(it->width) * shelf->height;
    // Merge with free neighbours, so a freed run takes a wider picture.
    std::size_t i = static_cast<std::size_t>(it - spans.begin());
    if (i + 1 < spans.size() && !spans[i + 1].used) {
        spans[i].width += spans[i + 1].width;
        spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    if (i > 0 && !spans[i - 1].used) {
        spans[i - 1].width += spans[i].width;
        spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Empty shelves at the top give their rows back, for shelves of any height.
    while (!shelves_.empty() && shelves_.back().spans.size() == 1 && !shelves_.back().spans[0].used) {
        top_ -= shelves_.back().height;
        shelves_.pop_back();
    }
}

int TexturePage::widthNeeded() const {
    int reach = 0;
    for (const Shelf& shelf : shelves_) {
        for (const Span& span : shelf.spans) {
            if (span.used) {
                reach = std::max(reach, span.x + span.width);
            }
        }
    }
    return std::clamp((reach + kRowStep - 1) / kRowStep * kRowStep, kRowStep, kSize);
}

void TexturePage::makeTexture() {
    width_ = widthNeeded();
    for (Shelf& shelf : shelves_) {
        // Only a free span can reach past the places taken: the last one.
        Span& last = shelf.spans.back();
        if (!last.used && last.x + last.width > width_) {
            last.width = width_ - last.x;
            if (last.width <= 0 && shelf.spans.size() > 1) {
                shelf.spans.pop_back();
            }
        }
    }
    name_ = newPictureTexture();
    // No pixels: only the places are ever sampled, and each gets its pixels before it is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    unsettleRenderer();
}

void TexturePage::put(const Place& place, const Image& image) {
    if (image.width != place.width || image.height != place.height) {
        return;
    }
    if (!name_) {
        makeTexture();
    }
    // The pixels with their border: the first and last rows and columns once more around them.
    const int w = place.width + 2, h = place.height + 2;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> framed(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int row = 0; row < h; ++row) {
        const int from = std::clamp(row - 1, 0, image.height - 1);
        const std::uint8_t* src = image.rgba.data() + static_cast<std::size_t>(from) * rowBytes;
        std::uint8_t* dst = framed.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 4;
        std::memcpy(dst, src, 4);
        std::memcpy(dst + 4, src, rowBytes);
        std::memcpy(dst + 4 + rowBytes, src + rowBytes - 4, 4);
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, place.x - 1, place.y - 1, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                    framed.data());
    unsettleRenderer();
}

bool TexturePage::copy(const TexturePage& from, const Place& at, const Place& to) {
    if (!from.name_ || at.width != to.width || at.height != to.height) {
        return false;
    }
    if (!name_) {
        makeTexture();
    }
    // The old page is read through a framebuffer: its texel (x, y) is the framebuffer's pixel (x, y).
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from.name_, 0);
    const bool readable = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (readable) {
        glBindTexture(GL_TEXTURE_2D, name_);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, to.x - 1, to.y - 1, at.x - 1, at.y - 1, at.width + 2,
                            at.height + 2);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    unsettleRenderer();
    return readable;
}

void TexturePage::forgetAll() {
    for (TexturePage* page : live()) {
        page->name_ = 0;  // died with the old context: forgotten, not deleted
    }
}

std::size_t TexturePage::liveCount() {
    return live().size();
}

std::size_t TexturePage::liveBytes() {
    std::size_t bytes = 0;
    for (const TexturePage* page : live()) {
        bytes += page->bytes();
    }
    return bytes;
}

}  // namespace eng
