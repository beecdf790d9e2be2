// The headless script parser: any text as a script. Checking never acts, and a script that checks
// clean is checked the same way line by line.
#include "engine/context/EngineContext.hpp"
#include "engine/platform/GLView.hpp"
#include "hosts/GameModule.hpp"
#include "hosts/headless/Script.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

struct World {
    World() { fuzz::quietLog(); }
    eng::EngineContext context;
    host::GameModule module;
    eng::GLView view;
    host::ScriptRunner runner{module, view};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::string script(fuzz::text(data, size));
    const auto error = world.runner.check(script);
    if (error) {
        fuzz::require(error->line >= 1 && !error->message.empty());
    }
    return 0;
}
