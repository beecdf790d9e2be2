#pragma once

#include "hosts/headless/Script.hpp"

namespace host {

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
