#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Random.hpp"
#include "engine/base/Value.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

/// The particle lists whose damage has been said, one set per engine context.
struct ParticleReports {
    std::set<std::string, std::less<>> said;
};

/// A particle emitter as particle designers describe it in a property list: gravity mode (speed,
/// angle, gravity, radial and tangential acceleration) or radius mode (particles circling from a
/// start radius to an end radius), life, sizes, colours and spins with variances, an emission
/// rate of maxParticles / life, a duration (−1: forever), the blend factors and a texture (by
/// file name, or embedded as base64 of a gzipped or plain PNG).
///
/// Particles are emitted in the node's parent space and stay where they were emitted when the
/// emitter moves on. The system runs while in the running scene; its draws come from a random
/// generator of its own, so it never takes draws from the game's random source.
class ParticleSystem : public Node {
public:
    /// A system from the asset `plistFile`; a missing or bad file gives an empty system that emits
    /// nothing, and one clear line the first time it is asked for (a game makes the same effect
    /// again and again; the file is as damaged the tenth time as the first).
    static Ptr<ParticleSystem> create(std::string_view plistFile);
    /// A system from an already parsed property list; `name` is for the log line, said once for
    /// each name as for a file.
    static Ptr<ParticleSystem> createWithDictionary(const Value& dictionary, std::string_view name);

    /// Starts emitting from the beginning, dropping the particles alive now.
    void resetSystem();
    /// Stops emitting; live particles run out their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    std::size_t particleCount() const { return particles_.size(); }
    std::size_t maxParticles() const { return maxParticles_; }
    /// Whether the property list loaded (an empty system never emits).
    bool isValid() const { return valid_; }
    Texture2D* texture() const { return texture_.get(); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    struct Particle {
        Vec2 pos;       // relative to the emitter's position at emission
        Vec2 startPos;  // the emitter's position at emission (parent space)
        Color4F color, deltaColor;
        float size, deltaSize, rotation, deltaRotation, timeToLive;
        // gravity mode
        Vec2 direction;
        float radialAccel, tangentialAccel;
        // radius mode
        float angle, degreesPerSecond, radius, deltaRadius;
    };
    struct Settings {
        int emitterType = 0;  // 0 gravity, 1 radius
        float duration = -1, angle = 90, angleVar = 0, life = 1, lifeVar = 0;
        float startSize = 10, startSizeVar = 0, endSize = -1, endSizeVar = 0;
        float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
        Vec2 sourcePosition, sourcePositionVar;
        Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0}, endColor{1, 1, 1, 0},
            endColorVar{0, 0, 0, 0};
        Vec2 gravity;
        float speed = 0, speedVar = 0, radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0,
              tangentialAccelVar = 0;
        float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0, rotatePerSecondVar = 0;
    };

    ParticleSystem() = default;
    /// False, with what is wrong in `problem`, when the list cannot make a system; `problem` may
    /// also say what was wrong with a list that still makes one (a broken embedded texture with a
    /// readable texture file).
    bool load(const Value& dictionary, std::string& problem);
    void emit();
    float minusOneToOne();

    Settings s_;
    std::vector<Particle> particles_;
    std::size_t maxParticles_ = 0;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = false;
    bool valid_ = false;
    BlendFunc blend_;
    Ptr<Texture2D> texture_;
    SeededRandom random_;
};

}  // namespace eng
