// The particle list loader: any bytes as a ".plist", through the property-list parser, the
// emitter's settings and a second of emitting and moving particles.
#include "engine/base/PropertyList.hpp"
#include "engine/context/EngineContext.hpp"
#include "engine/platform/HeadlessGLView.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

// A GL context, for the textures a list may embed.
struct World {
    World() {
        fuzz::quietLog();
        view = eng::HeadlessGLView::create({32, 32});
        fuzz::require(view != nullptr);
    }
    eng::EngineContext context;
    std::unique_ptr<eng::HeadlessGLView> view;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    std::string error;
    const auto plist = eng::parsePropertyList(fuzz::text(data, size), &error);
    if (!plist) {
        fuzz::require(!error.empty());
        return 0;
    }
    eng::Ptr<eng::ParticleSystem> system = eng::ParticleSystem::createWithDictionary(*plist, "fuzz.plist");
    for (int i = 0; i < 30; ++i) {
        system->update(1.0f / 30);
    }
    return 0;
}
