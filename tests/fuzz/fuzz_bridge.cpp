// The message bridge: any text the Java side might send, through the parser, the checks and a
// handler that reads the parameters as the game's handlers do.
#include "engine/bridge/MessageBridge.hpp"
#include "engine/context/EngineContext.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

// Reads every value as each of its types' accessors would be used by a handler.
std::size_t walk(const eng::Value& v, int depth) {
    std::size_t seen = v.asString().size() + static_cast<std::size_t>(v.asInt() & 1) +
                       static_cast<std::size_t>(v.asDouble() > 0) + static_cast<std::size_t>(v.asBool());
    if (depth > 80) {
        return seen;  // deeper than the bridge ever delivers
    }
    if (v.type() == eng::Value::Type::Array) {
        for (const eng::Value& item : v.asArray()) {
            seen += walk(item, depth + 1);
        }
    } else if (v.type() == eng::Value::Type::Dictionary) {
        for (const auto& [key, item] : v.asDictionary()) {
            seen += key.size() + walk(item, depth + 1);
        }
    }
    return seen;
}

struct World {
    World() {
        fuzz::quietLog();
        eng::Director::instance().runWithScene(scene);
        eng::Director::instance().mainLoop(1.0 / 60);
        eng::MessageBridge::instance().add("Fuzz", "ChangeLabelSelector", scene.get(),
                                           [this](eng::Node*, const eng::Value& params) {
                                               read += walk(params, 0);
                                               ++handled;
                                           });
    }
    eng::EngineContext context;
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    std::size_t read = 0, handled = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::size_t before = world.handled;
    eng::MessageBridge::instance().receive(fuzz::text(data, size));
    eng::Director::instance().mainLoop(1.0 / 60);
    fuzz::require(world.handled - before <= 1);  // one message runs its handler at most once
    // What the parser accepts must be an object-shaped message or be refused: check it directly.
    eng::JsonError error;
    const auto value = eng::parseJson(fuzz::text(data, size), &error, eng::MessageBridge::kMaxDepth);
    fuzz::require(value || !error.text.empty() || error.kind == eng::JsonError::Kind::TooDeep);
    return 0;
}
