#include "engine/render/ParticleSystem.hpp"

#include <zlib.h>

#include <climits>
#include <cmath>
#include <vector>

#include "engine/base/Current.hpp"
#include "engine/base/PropertyList.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/storage/FileUtils.hpp"

namespace eng {
namespace {

// Inflates gzip or zlib data; nothing when it is neither.
std::optional<std::string> inflateAny(const std::string& packed) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK) {  // 32: detect gzip or zlib headers
        return std::nullopt;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    std::string out;
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - z.avail_out);
        if (out.size() > (64u << 20)) {
            rc = Z_DATA_ERROR;  // refuse a decompression bomb
        }
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END ? std::optional<std::string>(std::move(out)) : std::nullopt;
}

std::uint64_t nextSeed() {
    static std::uint64_t counter = 0;
    return ++counter;
}

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Says what is wrong with the particle list `name`, the first time only.
void report(std::string_view name, const std::string& problem) {
    if (Current<ParticleReports>::get().said.emplace(name).second) {
        logError("particles \"%.*s\": %s", static_cast<int>(name.size()), name.data(), problem.c_str());
    }
}

}  // namespace

Ptr<ParticleSystem> ParticleSystem::create(std::string_view plistFile) {
    const std::string name(plistFile);
    FileUtils& files = FileUtils::instance();
    const std::optional<std::string> text = files.readFile(files.fullPathForFilename(name));
    if (!text) {
        report(name, "no such file in the assets folder");
        return Ptr<ParticleSystem>(new ParticleSystem());
    }
    std::string error;
    const std::optional<Value> plist = parsePropertyList(*text, &error);
    if (!plist) {
        report(name, "not a property list (" + error + ")");
        return Ptr<ParticleSystem>(new ParticleSystem());
    }
    return createWithDictionary(*plist, name);
}

Ptr<ParticleSystem> ParticleSystem::createWithDictionary(const Value& dictionary, std::string_view name) {
    Ptr<ParticleSystem> system(new ParticleSystem());
    system->random_.reseed(nextSeed());
    std::string problem;
    system->valid_ = system->load(dictionary, problem);
    system->active_ = system->valid_;
    if (!problem.empty()) {
        report(name, problem);
    }
    return system;
}

bool ParticleSystem::load(const Value& d, std::string& problem) {
    if (d.type() != Value::Type::Dictionary) {
        problem = "the property list is not a dictionary";
        return false;
    }
    auto num = [&](const char* key, float fallback) { return static_cast<float>(d[key].asDouble(fallback)); };
    auto color = [&](const char* prefix) {
        const std::string p(prefix);
        return Color4F{num((p + "Red").c_str(), 0), num((p + "Green").c_str(), 0),
                       num((p + "Blue").c_str(), 0), num((p + "Alpha").c_str(), 0)};
    };
    // A whole number from a list that may hold anything (1e30, -inf, nan): kept in range before it
    // is converted, since an out-of-range conversion is undefined.
    auto whole = [&](const char* key, double fallback, double lo, double hi) {
        const double v = d[key].asDouble(fallback);
        return std::isnan(v) ? fallback : std::clamp(v, lo, hi);
    };
    maxParticles_ = static_cast<std::size_t>(whole("maxParticles", 0, 0, 100000));
    s_.emitterType = static_cast<int>(whole("emitterType", 0, INT_MIN, INT_MAX));
    // The designer's key for each number, with the value an absent key gets.
    struct Field {
        const char* key;
        float Settings::*member;
        float fallback;
    };
    static constexpr Field kFields[] = {
        {"duration", &Settings::duration, -1},
        {"angle", &Settings::angle, 90},
        {"angleVariance", &Settings::angleVar, 0},
        {"particleLifespan", &Settings::life, 1},
        {"particleLifespanVariance", &Settings::lifeVar, 0},
        {"startParticleSize", &Settings::startSize, 10},
        {"startParticleSizeVariance", &Settings::startSizeVar, 0},
        {"finishParticleSize", &Settings::endSize, -1},
        {"finishParticleSizeVariance", &Settings::endSizeVar, 0},
        {"rotationStart", &Settings::startSpin, 0},
        {"rotationStartVariance", &Settings::startSpinVar, 0},
        {"rotationEnd", &Settings::endSpin, 0},
        {"rotationEndVariance", &Settings::endSpinVar, 0},
        {"speed", &Settings::speed, 0},
        {"speedVariance", &Settings::speedVar, 0},
        {"radialAcceleration", &Settings::radialAccel, 0},
        {"radialAccelVariance", &Settings::radialAccelVar, 0},
        {"tangentialAcceleration", &Settings::tangentialAccel, 0},
        {"tangentialAccelVariance", &Settings::tangentialAccelVar, 0},
        {"maxRadius", &Settings::maxRadius, 0},
        {"maxRadiusVariance", &Settings::maxRadiusVar, 0},
        {"minRadius", &Settings::minRadius, 0},
        {"rotatePerSecond", &Settings::rotatePerSecond, 0},
        {"rotatePerSecondVariance", &Settings::rotatePerSecondVar, 0},
    };
    for (const Field& f : kFields) {
        s_.*f.member = num(f.key, f.fallback);
    }
    s_.sourcePosition = {num("sourcePositionx", 0), num("sourcePositiony", 0)};
    s_.sourcePositionVar = {num("sourcePositionVariancex", 0), num("sourcePositionVariancey", 0)};
    s_.gravity = {num("gravityx", 0), num("gravityy", 0)};
    s_.startColor = color("startColor");
    s_.startColorVar = color("startColorVariance");
    s_.endColor = color("finishColor");
    s_.endColorVar = color("finishColorVariance");
    blend_ = BlendFunc{static_cast<GLenum>(whole("blendFuncSource", GL_ONE, 0, 0xFFFF)),
                       static_cast<GLenum>(whole("blendFuncDestination", GL_ONE_MINUS_SRC_ALPHA, 0, 0xFFFF))};
    // Designers write (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) for straight alpha; our textures are
    // premultiplied, so the source factor becomes ONE.
    if (blend_.src == GL_SRC_ALPHA) {
        blend_.src = GL_ONE;
    }
    emissionRate_ = s_.life > 0 ? static_cast<float>(maxParticles_) / s_.life : 0;

    const std::string textureName = d["textureFileName"].asString();
    const std::string& embedded = d["textureImageData"].asString();
    if (!embedded.empty()) {
        // Base64 of a gzipped PNG (or of a plain PNG).
        const std::optional<std::string> packed = decodeBase64(embedded);
        std::optional<std::string> png = packed ? inflateAny(*packed) : std::nullopt;
        if (!png && packed) {
            png = packed;
        }
        std::string error;
        std::optional<Image> image = png ? decodePng(*png, &error) : std::nullopt;
        if (image) {
            texture_ = Texture2D::create(*image, [image] { return image; });
            texture_->setFileName(textureName);
        } else {
            problem = "the embedded texture cannot be read (" +
                      (!packed         ? std::string("not base64")
                       : error.empty() ? "not a PNG"
                                       : error) +
                      ")";
        }
    }
    if (!texture_ && !textureName.empty()) {
        texture_ = TextureCache::instance().addImage(textureName);
    }
    if (!texture_ || texture_->isEmpty()) {
        problem = problem.empty() ? "no texture" : "no texture: " + problem;
        return false;
    }
    return maxParticles_ > 0;
}

float ParticleSystem::minusOneToOne() {
    return static_cast<float>(random_.next() / 4294967296.0 * 2.0 - 1.0);
}

void ParticleSystem::resetSystem() {
    active_ = valid_;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = s_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::emit() {
    Particle p{};
    p.timeToLive = std::max(0.0f, s_.life + s_.lifeVar * minusOneToOne());
    p.pos = {s_.sourcePosition.x + s_.sourcePositionVar.x * minusOneToOne(),
             s_.sourcePosition.y + s_.sourcePositionVar.y * minusOneToOne()};
    p.startPos = position();
    auto vary = [&](const Color4F& base, const Color4F& var) {
        return Color4F{std::clamp(base.r + var.r * minusOneToOne(), 0.0f, 1.0f),
                       std::clamp(base.g + var.g * minusOneToOne(), 0.0f, 1.0f),
                       std::clamp(base.b + var.b * minusOneToOne(), 0.0f, 1.0f),
                       std::clamp(base.a + var.a * minusOneToOne(), 0.0f, 1.0f)};
    };
    const Color4F start = vary(s_.startColor, s_.startColorVar);
    const Color4F end = vary(s_.endColor, s_.endColorVar);
    p.color = start;
    const float life = p.timeToLive > 0 ? p.timeToLive : 1;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    p.size = std::max(0.0f, s_.startSize + s_.startSizeVar * minusOneToOne());
    if (s_.endSize >= 0) {
        p.deltaSize = (std::max(0.0f, s_.endSize + s_.endSizeVar * minusOneToOne()) - p.size) / life;
    }
    const float startSpin = s_.startSpin + s_.startSpinVar * minusOneToOne();
    const float endSpin = s_.endSpin + s_.endSpinVar * minusOneToOne();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
    const float angle = degreesToRadians(s_.angle + s_.angleVar * minusOneToOne());
    if (s_.emitterType == 0) {
        const float speed = s_.speed + s_.speedVar * minusOneToOne();
        p.direction = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = s_.radialAccel + s_.radialAccelVar * minusOneToOne();
        p.tangentialAccel = s_.tangentialAccel + s_.tangentialAccelVar * minusOneToOne();
    } else {
        const float startRadius = s_.maxRadius + s_.maxRadiusVar * minusOneToOne();
        p.radius = startRadius;
        p.deltaRadius = (s_.minRadius - startRadius) / life;
        p.angle = angle;
        p.degreesPerSecond = degreesToRadians(s_.rotatePerSecond + s_.rotatePerSecondVar * minusOneToOne());
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        const float rate = 1.0f / emissionRate_;
        if (particles_.size() < maxParticles_) {
            emitCounter_ += dt;
        }
        while (particles_.size() < maxParticles_ && emitCounter_ > rate) {
            emit();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (s_.duration >= 0 && elapsed_ > s_.duration) {
            stopSystem();
        }
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (s_.emitterType == 0) {
            const float length = p.pos.length();
            const Vec2 radial = length > 0 ? p.pos * (1.0f / length) : Vec2{};
            const Vec2 tangential{-radial.y, radial.x};
            const Vec2 accel = s_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
            p.direction += accel * dt;
            p.pos += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                   p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_ || texture_->isEmpty()) {
        return;
    }
    const Vec2 here = position();
    // A picture kept in bands of rows draws as a quad a band, each over its share of the particle.
    const float wide = static_cast<float>(texture_->pixelsWide());
    const float high = static_cast<float>(texture_->pixelsHigh());
    std::vector<Texture2D::Band> bands(texture_->bandCount());
    for (std::size_t i = 0; i < bands.size(); ++i) {
        bands[i] = texture_->band(i);
    }
    for (const Particle& p : particles_) {
        // Free particles: where they were emitted, whatever the emitter did since.
        const Vec2 centre = p.pos + (p.startPos - here);
        const float half = p.size * 0.5f;
        const float r = -degreesToRadians(p.rotation);
        const float cs = std::cos(r), sn = std::sin(r);
        const float a = std::clamp(p.color.a, 0.0f, 1.0f);
        const std::uint8_t cr = toByte(p.color.r * a), cg = toByte(p.color.g * a), cb = toByte(p.color.b * a),
                           ca = toByte(a);
        auto corner = [&](float dx, float dy, float u, float v) {
            const Vec2 local{centre.x + dx * cs - dy * sn, centre.y + dx * sn + dy * cs};
            const Vec2 w = toWorld.apply(local);
            return Vertex{w.x, w.y, u, v, cr, cg, cb, ca};
        };
        for (const Texture2D::Band& b : bands) {
            // Picture rows run from the top; the particle's y from its bottom.
            const float yTop = half - p.size * b.top / high, yBottom = half - p.size * b.bottom / high;
            const float u0 = b.at.u(0), u1 = b.at.u(wide), vTop = b.at.v(b.top), vBottom = b.at.v(b.bottom);
            renderer.drawQuad(b.name, blend_,
                              Quad{{corner(-half, yBottom, u0, vBottom), corner(half, yBottom, u1, vBottom),
                                    corner(-half, yTop, u0, vTop), corner(half, yTop, u1, vTop)}});
        }
    }
}

}  // namespace eng
