#pragma once

#include <memory>

#include "engine/platform/GLView.hpp"
#include "engine/render/Renderer.hpp"
#include "hosts/headless/Script.hpp"

namespace host {

/// Gives the director its view and a renderer on it; null (after a log line) when the renderer
/// cannot start. The view stays the director's; the renderer is the caller's to keep.
std::unique_ptr<eng::Renderer> installView(std::unique_ptr<eng::GLView> view);

/// The game as both hosts drive it: the same entry points the Java side calls on a phone.
class GameModule final : public Module {
public:
    void surfaceCreated(int width, int height) override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    /// "ScaleMyView" (with its argument), "isAdColonyAdAvailable", "AdColonyVideoShown";
    /// other names are logged and ignored.
    void javaEntry(const std::string& name, const std::string& argument) override;
};

}  // namespace host
