#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/platform/Log.hpp"
#include "engine/render/PictureGL.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "engine/storage/FileUtils.hpp"

namespace eng {
namespace {

// The smallest upright box holding the quad's corners (design points).
Rect boundsOf(const Quad& quad) {
    const Vec2 corners[4] = {{quad.corners[0].x, quad.corners[0].y},
                             {quad.corners[1].x, quad.corners[1].y},
                             {quad.corners[2].x, quad.corners[2].y},
                             {quad.corners[3].x, quad.corners[3].y}};
    return Rect::around(corners);
}

// Quads per draw call: 16-bit indices address 65 536 vertices.
constexpr std::size_t kMaxQuads = 16383;

// Pixels of decoded pictures uploaded ahead of their first draw, at most, a frame.
constexpr std::size_t kUploadBytesPerFrame = 4u << 20;

enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2, kDepth = 3 };

// Quad k of a frame gets depth 1 - (k + 1) · 2^-22: later quads are nearer, and each step is
// still apart in a 24-bit depth buffer (for the first four million quads of a frame).
float depthOfQuad(std::size_t k) {
    return std::max(-1.0f, 1.0f - static_cast<float>(k + 1) * (1.0f / 4194304.0f));
}

GLuint compile(GLenum kind, const char* prelude, const char* source) {
    const GLuint shader = glCreateShader(kind);
    const char* parts[2] = {prelude, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        logError("renderer: shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Some corner of the quad is not white at full opacity: its texels are multiplied by its colour.
bool isTinted(const Quad& quad) {
    for (const Vertex& v : quad.corners) {
        if ((v.r & v.g & v.b & v.a) != 255) {
            return true;
        }
    }
    return false;
}

Renderer* g_current = nullptr;

}  // namespace

Renderer* Renderer::current() {
    return g_current;
}

Renderer::Renderer(GLView& view) : view_(view) {
    vertices_.reserve(kMaxQuads * 4);
    g_current = this;
}

Renderer::~Renderer() {
    if (g_current == this) {
        g_current = nullptr;
    }
    for (const Program& p : programs_) {
        if (p.id) {
            glDeleteProgram(p.id);
        }
    }
    const GLuint buffers[2] = {indexBuffer_, vertexBuffer_};
    if (indexBuffer_ || vertexBuffer_) {
        glDeleteBuffers(2, buffers);
    }
}

// The index buffer holds two triangles for each quad a draw call can take, made once; the vertex
// buffer is given its stores as vertices stream.
void Renderer::makeBuffers() {
    if (!indexBuffer_) {
        std::vector<std::uint16_t> indices(kMaxQuads * 6);
        for (std::size_t q = 0; q < kMaxQuads; ++q) {
            const auto base = static_cast<std::uint16_t>(q * 4);
            const std::uint16_t quad[6] = {base,
                                           static_cast<std::uint16_t>(base + 1),
                                           static_cast<std::uint16_t>(base + 2),
                                           static_cast<std::uint16_t>(base + 3),
                                           static_cast<std::uint16_t>(base + 2),
                                           static_cast<std::uint16_t>(base + 1)};
            std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
        }
        glGenBuffers(1, &indexBuffer_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        const std::size_t bytes = indices.size() * sizeof(std::uint16_t);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), indices.data(), GL_STATIC_DRAW);
        bytesToGL_ += bytes;
    }
    if (!vertexBuffer_) {
        glGenBuffers(1, &vertexBuffer_);
        ringCapacity_ = ringUsed_ = 0;
    }
    // Bound for good: nothing else in the engine binds buffers.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
}

bool Renderer::linkProgram(Program& program, const char* prelude) {
    const GLuint vs = compile(GL_VERTEX_SHADER, prelude, kPictureVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, prelude, kPictureFragmentShader);
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glBindAttribLocation(id, kPosition, "a_position");
    glBindAttribLocation(id, kTexCoord, "a_texCoord");
    glBindAttribLocation(id, kColor, "a_color");
    glBindAttribLocation(id, kDepth, "a_depth");
    glLinkProgram(id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        logError("renderer: shader program does not link");
        glDeleteProgram(id);
        return false;
    }
    program = Program{id, glGetUniformLocation(id, "u_scale"), glGetUniformLocation(id, "u_offset"), false};
    glUseProgram(id);
    glUniform1i(glGetUniformLocation(id, "u_texture"), 0);
    return true;
}

bool Renderer::init() {
    if (!linkProgram(programs_[kPlain], "") || !linkProgram(programs_[kTinted], "#define TINTED\n")) {
        return false;
    }
    currentProgram_ = kTinted;  // the last one linked is in use
    if (!white_) {
        Image pixel{1, 1, {255, 255, 255, 255}};
        white_ = Texture2D::create(pixel, [pixel] { return std::optional<Image>(pixel); });
    }
    // Defaults: premultiplied blending, no depth; the attributes the program in use reads.
    glActiveTexture(GL_TEXTURE0);
    makeBuffers();
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
    colorEnabled_ = true;
    glEnableVertexAttribArray(kDepth);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    blend_ = BlendFunc{};
    glBlendFunc(blend_.src, blend_.dst);
    boundTexture_ = kUnknownTexture;
    boundFramebuffer_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, view_.framebuffer());
    boundFramebuffer_ = view_.framebuffer();
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    depthPass_ = depthBits >= 24;
    glDepthFunc(GL_LESS);
    return true;
}

void Renderer::contextRecreated() {
    vertices_.clear();
    targets_.clear();
    programs_[kPlain] = programs_[kTinted] = Program{};  // they died with the old context
    indexBuffer_ = vertexBuffer_ = 0;                    // and so did the buffers
    Texture2D::reloadAll();
    RenderTexture::rebuildAll();
    init();
}

void Renderer::applyTarget(const Target& target) {
    if (boundFramebuffer_ != target.framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        boundFramebuffer_ = target.framebuffer;
    }
    glViewport(static_cast<GLint>(std::lround(target.viewport.minX())),
               static_cast<GLint>(std::lround(target.viewport.minY())),
               static_cast<GLsizei>(std::lround(target.viewport.size.width)),
               static_cast<GLsizei>(std::lround(target.viewport.size.height)));
    // Design points to clip space: origin … origin + (w, h) onto (-1, -1) … (1, 1). Each program
    // takes the mapping when it next draws.
    targetScale_ = {2.0f / target.design.width, 2.0f / target.design.height};
    targetOffset_ = {-1.0f - target.origin.x * targetScale_.x, -1.0f - target.origin.y * targetScale_.y};
    for (Program& p : programs_) {
        p.mapped = false;
    }
}

void Renderer::useProgram(bool tinted) {
    const int which = tinted ? kTinted : kPlain;
    Program& program = programs_[which];
    if (currentProgram_ != which) {
        glUseProgram(program.id);
        currentProgram_ = which;
    }
    if (colorEnabled_ != tinted) {
        // The plain program reads no colour: with its array off no vertex fetches one.
        if (tinted) {
            glEnableVertexAttribArray(kColor);
        } else {
            glDisableVertexAttribArray(kColor);
        }
        colorEnabled_ = tinted;
    }
    if (!program.mapped) {
        glUniform2f(program.scale, targetScale_.x, targetScale_.y);
        glUniform2f(program.offset, targetOffset_.x, targetOffset_.y);
        program.mapped = true;
    }
}

void Renderer::pushTarget(GLuint framebuffer, Rect viewportPixels, Size designPoints, Vec2 origin) {
    if (recording_) {
        replayFrame();  // what the screen collected goes out before another target draws
    }
    flush();
    targets_.push_back({framebuffer, viewportPixels, designPoints, origin});
    applyTarget(targets_.back());
}

Renderer::Drawn Renderer::popTarget() {
    flush();
    Drawn drawn;
    if (!targets_.empty()) {
        const Target& t = targets_.back();
        if (!t.drawn.isEmpty()) {
            const Vec2 scale = t.pixelsPerPoint();
            const float x0 = std::max(0.0f, std::floor((t.drawn.minX() - t.origin.x) * scale.x));
            const float y0 = std::max(0.0f, std::floor((t.drawn.minY() - t.origin.y) * scale.y));
            const float x1 =
                std::min(t.viewport.size.width, std::ceil((t.drawn.maxX() - t.origin.x) * scale.x));
            const float y1 =
                std::min(t.viewport.size.height, std::ceil((t.drawn.maxY() - t.origin.y) * scale.y));
            if (x1 > x0 && y1 > y0) {
                drawn.pixels = Rect{x0, y0, x1 - x0, y1 - y0};
            }
        }
        drawn.cleared = t.cleared;
        targets_.pop_back();
    }
    if (!targets_.empty()) {
        applyTarget(targets_.back());
    }
    return drawn;
}

void Renderer::clear(Color4F color) {
    flush();
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!targets_.empty()) {
        Target& t = targets_.back();
        const bool blank = color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0;
        t.drawn = blank ? Rect{} : Rect{t.origin, t.design};
        t.cleared = true;
    }
}

void Renderer::drawFrame(Scene* running) {
    if (!programs_[kTinted].id) {
        return;
    }
    drawCalls_ = 0;
    // Pictures decoded and not yet drawn (a scene just built, a popup) go up now, so their pixels
    // do not wait in memory twice and the pages they share are made with all their places known.
    if (!uploadedThisFrame_) {
        Texture2D::settleDecoded(kUploadBytesPerFrame);
    }
    uploadedThisFrame_ = false;
    // The whole frame, which shows the design space and, on a frame of another shape, the world
    // beyond it.
    const Rect shown = view_.shownRect();
    pushTarget(view_.framebuffer(), Rect{{0, 0}, view_.frameSize()}, shown.size, shown.origin);
    glClearColor(0, 0, 0, 1);
    glClear(depthPass_ ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    recording_ = depthPass_;
    if (running) {
        running->visit(*this, AffineTransform::identity());
    }
    if (recording_) {
        replayFrame();
    }
    popTarget();
    lastFrameDrawCalls_ = drawCalls_;
    // Quads and bytes since the last frame: render textures painted in between count here too.
    lastFrameQuads_ = quads_;
    lastFrameBytesToGL_ = bytesToGL_;
    quads_ = bytesToGL_ = 0;
    view_.present();
    // A new scene has taken over (a transition's end included): the pictures only the old one
    // used go, so texture memory follows what is on the screen. (Compared by address: a new
    // scene made where the old one was is missed, and its pictures go at the next change.)
    if (running && running != shownScene_ && !dynamic_cast<TransitionScene*>(running)) {
        if (shownScene_) {
            SpriteFrameCache::instance().removeUnusedSpriteFrames();
            TextureCache::instance().removeUnusedTextures();
            TextureCache::instance().compactPages();
        }
        shownScene_ = running;
    }
}

bool Renderer::readyForNewScene() {
    uploadedThisFrame_ = true;  // the frame's uploads: drawFrame does not add its own
    return Texture2D::settleDecoded(kUploadBytesPerFrame);
}

void Renderer::visit(Node& node) {
    const AffineTransform parent =
        node.parent() ? node.parent()->nodeToWorldTransform() : AffineTransform::identity();
    node.visit(*this, parent);
}

bool Renderer::outsideTarget(const Rect& bounds) const {
    if (targets_.empty()) {
        return false;
    }
    const Target& t = targets_.back();
    return bounds.maxX() <= t.origin.x || bounds.maxY() <= t.origin.y ||
           bounds.minX() >= t.origin.x + t.design.width || bounds.minY() >= t.origin.y + t.design.height;
}

void Renderer::bindTexture(GLuint texture) {
    if (boundTexture_ != texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture_ = texture;
    }
}

void Renderer::setBlend(BlendFunc blend) {
    if (!(blend_ == blend)) {
        glBlendFunc(blend.src, blend.dst);
        blend_ = blend;
    }
}

void Renderer::drawQuad(GLuint texture, BlendFunc blend, const Quad& quad, bool opaque) {
    const Rect bounds = boundsOf(quad);
    if (!texture || outsideTarget(bounds)) {
        return;  // a quad off the target (a course's far end, a node parked off the window) costs nothing
    }
    if (recording_) {
        // Each pass keeps its own batches: quads of one texture go out together across quads of
        // the other pass between them, which are drawn apart anyway.
        const std::size_t order = frameQuads_++;
        const float depth = depthOfQuad(order);
        if (opaque) {
            opaqueEnd_ = order + 1;
        }
        std::vector<Vertex>& vertices = opaque ? opaqueVertices_ : blendVertices_;
        std::vector<Batch>& batches = opaque ? opaqueBatches_ : blendBatches_;
        const std::size_t k = vertices.size() / 4;
        for (const Vertex& v : quad.corners) {
            vertices.push_back(v);
            vertices.back().depth = depth;
        }
        const bool tinted = isTinted(quad);
        Batch* last = batches.empty() ? nullptr : &batches.back();
        if (last && last->texture == texture && last->blend == blend) {
            ++last->quads;
            last->tinted = last->tinted || tinted;
        } else {
            batches.push_back({texture, blend, k, 1, order, tinted});
        }
        return;
    }
    if (!vertices_.empty() &&
        (texture != batchTexture_ || !(blend == batchBlend_) || vertices_.size() >= kMaxQuads * 4)) {
        flush();
    }
    batchTexture_ = texture;
    batchBlend_ = blend;
    batchTinted_ = batchTinted_ || isTinted(quad);
    vertices_.insert(vertices_.end(), quad.corners, quad.corners + 4);
    if (!targets_.empty()) {
        Rect& drawn = targets_.back().drawn;
        drawn = drawn.unionWith(bounds);
    }
}

void Renderer::drawQuad(GLuint texture, BlendFunc blend, const Quad& quad, const Quad& interior) {
    drawQuad(texture, blend, quad, false);
    if (recording_ && worthAnOpaqueDraw(interior)) {
        drawQuad(texture, blend, interior, true);  // the next quad: nearer, so the quad's pixels there fail
    }
}

// An interior may cost a draw call of its own in the opaque pass; it pays that back when it covers
// enough of the target. At 720 × 1280 on llvmpipe (2 threads), admitting interiors from 1/128 of
// the screen on instead of from 1/8 made the scenes' frames up to 9 % shorter (none longer) at 1-5
// more draw calls; admitting every one took as long, at more calls.
bool Renderer::worthAnOpaqueDraw(const Quad& quad) const {
    if (targets_.empty()) {
        return false;
    }
    const Vertex* c = quad.corners;
    // Corners 0, 1 and 2 span the parallelogram: its area is the cross product of two edges.
    const float area =
        std::abs((c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x));
    const Size design = targets_.back().design;
    return area >= interiorShare_ * design.width * design.height;
}

void Renderer::drawColorRect(const AffineTransform& toWorld, Rect rect, Color4B color, BlendFunc blend) {
    const float a = color.a / 255.0f;
    auto corner = [&](float x, float y) {
        const Vec2 p = toWorld.apply(Vec2{x, y});
        return Vertex{p.x,
                      p.y,
                      0.5f,
                      0.5f,
                      static_cast<std::uint8_t>(std::lround(color.r * a)),
                      static_cast<std::uint8_t>(std::lround(color.g * a)),
                      static_cast<std::uint8_t>(std::lround(color.b * a)),
                      color.a};
    };
    const Quad quad{{corner(rect.minX(), rect.minY()), corner(rect.maxX(), rect.minY()),
                     corner(rect.minX(), rect.maxY()), corner(rect.maxX(), rect.maxY())}};
    drawQuad(whiteTexture(), blend, quad);
}

std::size_t Renderer::stream(const Vertex* vertices, std::size_t quads) {
    const std::size_t bytes = quads * 4 * sizeof(Vertex);
    bytesToGL_ += bytes;
    if (streaming_ == Streaming::Orphan) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices, GL_STREAM_DRAW);
        ringCapacity_ = ringUsed_ = 0;
        return 0;
    }
    if (ringUsed_ + bytes > ringCapacity_) {
        // A new store (the draws still reading the old one keep it until they are done), big
        // enough for many frames of the game's and at least this upload.
        constexpr std::size_t kRingBytes = std::size_t{1} << 20;
        ringCapacity_ = std::max({kRingBytes, bytes, ringCapacity_});
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ringCapacity_), nullptr, GL_STREAM_DRAW);
        ringUsed_ = 0;
    }
    const std::size_t offset = ringUsed_;
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), vertices);
    ringUsed_ += bytes;
    return offset;
}

void Renderer::drawStreamed(GLuint texture, BlendFunc blend, bool tinted, std::size_t offset,
                            std::size_t quads) {
    useProgram(tinted);
    bindTexture(texture);
    setBlend(blend);
    for (std::size_t done = 0; done < quads; done += kMaxQuads) {
        // Offsets into the bound vertex buffer, passed where GL takes a pointer.
        const auto at = [&](std::size_t field) {
            return reinterpret_cast<const void*>(offset + done * 4 * sizeof(Vertex) + field);
        };
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
        glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
        if (tinted) {
            glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                  at(offsetof(Vertex, r)));
        }
        glVertexAttribPointer(kDepth, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, depth)));
        const std::size_t n = std::min(kMaxQuads, quads - done);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls_;
        quads_ += n;
    }
}

void Renderer::flush() {
    if (!vertices_.empty() && programs_[kTinted].id) {
        const std::size_t quads = vertices_.size() / 4;
        drawStreamed(batchTexture_, batchBlend_, batchTinted_, stream(vertices_.data(), quads), quads);
    }
    vertices_.clear();
    batchTinted_ = false;
}

void Renderer::replayFrame() {
    recording_ = false;
    const bool anyOpaque = !opaqueBatches_.empty();
    if (anyOpaque) {
        // Opaque quads, nearest first: the depth test then skips every pixel already covered.
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        // A quad wholly under nearer ones is left out: the depth test would fail at its every pixel.
        const Target& screen = targets_.back();
        const Size frame = view_.frameSize();
        occlusion_.reset(static_cast<int>(std::lround(frame.width)),
                         static_cast<int>(std::lround(frame.height)));
        const Vec2 scale = screen.pixelsPerPoint();
        // Every batch's quads that are left, nearest first, in one upload; then their draws.
        reversed_.clear();
        opaqueRuns_.clear();
        for (auto b = opaqueBatches_.rbegin(); b != opaqueBatches_.rend(); ++b) {
            const std::size_t runStart = reversed_.size() / 4;
            for (std::size_t q = b->firstQuad + b->quads; q-- > b->firstQuad;) {
                const auto first = opaqueVertices_.begin() + static_cast<std::ptrdiff_t>(q * 4);
                OcclusionGrid::Corners pixels;
                for (int c = 0; c < 4; ++c) {
                    pixels[c] = {screen.viewport.minX() + (first[c].x - screen.origin.x) * scale.x,
                                 screen.viewport.minY() + (first[c].y - screen.origin.y) * scale.y};
                }
                if (occlusion_.hides(pixels)) {
                    continue;
                }
                occlusion_.cover(pixels);
                reversed_.insert(reversed_.end(), first, first + 4);
            }
            if (reversed_.size() / 4 > runStart) {
                opaqueRuns_.push_back({&*b, runStart, reversed_.size() / 4 - runStart});
            }
        }
        if (!reversed_.empty()) {
            const std::size_t offset = stream(reversed_.data(), reversed_.size() / 4);
            for (const Run& run : opaqueRuns_) {
                drawStreamed(run.batch->texture, run.batch->blend, run.batch->tinted,
                             offset + run.firstQuad * 4 * sizeof(Vertex), run.quads);
            }
        }
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);  // the rest is tested against the opaque quads, and writes no depth
    }
    bool depthTested = anyOpaque;
    const std::size_t blendOffset =
        blendVertices_.empty() ? 0 : stream(blendVertices_.data(), blendVertices_.size() / 4);
    for (const Batch& b : blendBatches_) {
        if (depthTested && b.firstOrder >= opaqueEnd_) {
            // From here on every quad is in front of every opaque one: none can be hidden, and
            // the depth test would only cost each pixel a read.
            glDisable(GL_DEPTH_TEST);
            depthTested = false;
        }
        drawStreamed(b.texture, b.blend, b.tinted, blendOffset + b.firstQuad * 4 * sizeof(Vertex), b.quads);
    }
    if (anyOpaque) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }
    frameQuads_ = 0;
    opaqueEnd_ = 0;
    opaqueVertices_.clear();
    opaqueBatches_.clear();
    blendVertices_.clear();
    blendBatches_.clear();
}

Image Renderer::readPixels(int x, int y, int width, int height) {
    flush();
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    flipRows(image);
    return image;
}

bool Renderer::saveScreenshot(const std::filesystem::path& file, std::string* error) {
    const GLuint previous = boundFramebuffer_;
    glBindFramebuffer(GL_FRAMEBUFFER, view_.framebuffer());
    const Size frame = view_.frameSize();
    Image image = readPixels(0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height));
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;  // the screen is opaque
    }
    const std::optional<std::string> png = encodePng(image, error);
    return png && FileUtils::instance().writeToolFile(file, *png, error);
}

}  // namespace eng
