/*
 * Gives nodes an off-screen texture to draw into, and a child sprite that shows it. A drawing
 * session pushes this picture's framebuffer onto the renderer's target stack and pops it at the
 * end; the pop reports which pixels were touched, and that box limits what the sprite draws.
 * Reading, saving and clearing are built on the same session. A list of live instances lets their
 * framebuffers be made again after the GL context is lost.
 */
#include "engine/render/RenderTexture.hpp"

#include <algorithm>
#include <vector>

#include "engine/platform/Log.hpp"
#include "engine/storage/FileUtils.hpp"

namespace eng {
namespace {
std::vector<RenderTexture*>& live() {
    static std::vector<RenderTexture*> all;
    return all;
}
}  // namespace

Ptr<RenderTexture> RenderTexture::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        logError("render texture: size %dx%d is out of range", width, height);
        return nullptr;
    }
    return Ptr<RenderTexture>(new RenderTexture(width, height));
}

RenderTexture::RenderTexture(int width, int height)
    : width_(width), height_(height), drawingSize_(static_cast<float>(width), static_cast<float>(height)) {
    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    setAnchorPoint({0.5f, 0.5f});
    texture_ = Texture2D::createEmpty(width, height);
    texture_->setVisibleBox(painted_);  // made transparent: nothing to show yet
    makeFramebuffer();
    Ptr<Sprite> sprite = Sprite::createWithTexture(texture_);
    sprite->setFlipY(true);  // framebuffer rows run from the bottom
    sprite->setAnchorPoint({0, 0});
    sprite_ = sprite.get();
    addChild(sprite);
    live().push_back(this);
}

RenderTexture::~RenderTexture() {
    // The list holds raw pointers, so an entry left behind would be dereferenced by the next
    // rebuildAll().
    std::erase(live(), this);
    if (framebuffer_) {
        glDeleteFramebuffers(1, &framebuffer_);
    }
}

void RenderTexture::makeFramebuffer() {
    if (texture_->isEmpty()) {
        return;
    }
    // The renderer caches which framebuffer is bound and skips redundant binds, so the binding
    // found here has to be put back at the end.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->name(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logError("render texture: the %dx%d framebuffer is incomplete", width_, height_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void RenderTexture::rebuildAll() {
    for (RenderTexture* rt : live()) {
        // Zeroed first because makeFramebuffer() returns early on an empty texture; begin() then
        // sees 0 and refuses to draw. Textures must already be reloaded, as their new names are
        // attached here.
        rt->framebuffer_ = 0;  // died with the old context
        rt->makeFramebuffer();
        rt->painted_ = Rect{};  // its pixels were made again, transparent
        rt->texture_->setVisibleBox(rt->painted_);
    }
}

void RenderTexture::begin() {
    Renderer* renderer = Renderer::current();
    if (!renderer || drawing_ || !framebuffer_) {
        return;
    }
    drawing_ = true;
    const Size size{static_cast<float>(width_), static_cast<float>(height_)};
    // With a 512x384 picture and a drawing size of 1024x768, each point spans half a pixel.
    renderer->pushTarget(framebuffer_, Rect{{0, 0}, size}, drawingSize_);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (drawing_) {
        Renderer::current()->clear({r, g, b, a});
    }
}

void RenderTexture::renderNode(Node& node) {
    if (drawing_) {
        Renderer::current()->visit(node);
    }
}

void RenderTexture::end() {
    if (drawing_) {
        const Renderer::Drawn drawn = Renderer::current()->popTarget();
        // After a clear the old box no longer counts. Without one it grows: pixels 0 to 10 joined
        // with 20 to 25 on both axes give 0 to 25.
        painted_ = drawn.cleared ? drawn.pixels : painted_.unionWith(drawn.pixels);
        texture_->setVisibleBox(painted_);
        drawing_ = false;
    }
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

Image RenderTexture::newImage() {
    Renderer* renderer = Renderer::current();
    if (!renderer || !framebuffer_) {
        return {};
    }
    // No clear here, so the existing pixels survive to be read.
    begin();
    Image image = renderer->readPixels(0, 0, width_, height_);
    end();
    return image;
}

bool RenderTexture::saveToFile(const std::filesystem::path& file, std::string* error) {
    const Image image = newImage();
    const std::optional<std::string> png = encodePng(image, error);
    // When encoding fails, the && stops before the file is touched.
    return png && FileUtils::instance().writeFileAtomically(file, *png, error);
}

}  // namespace eng
