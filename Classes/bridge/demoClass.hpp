#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.hpp"

namespace eng {
class Node;
}

/// The calls the game makes into the Java side, and the view scaling the Java side asks for. No
/// instances, no state. A class or method that cannot be found is skipped.
class demoClass {
public:
    /// The application's main activity class.
    static constexpr const char* kActivityClass = "com/mooncrab/SniffleClinic/SniffleClinic";
    /// The engine's activity class, which carries showInterstitialAd.
    static constexpr const char* kEngineActivityClass = "com/mooncrab/SniffleClinic/engine/GameActivity";
    static constexpr const char* kActivitySignature = "()Lcom/mooncrab/SniffleClinic/SniffleClinic;";

    static void ZibPromotion_ShowMoreButton();
    static void ZibPromotion_HideMoreButton();
    static void ZibPromotion_ShowHomeScreenPopup(bool show);
    static void ShowFullScreenAd();
    /// The Back key in the splash and the main menu is the Java side's to handle.
    static void BackKeyHandOff();
    /// Raises the ad banner (drawing scene): getAd, then adup on the activity it returns.
    static void BannerUp();

    /// Scales the running scene to ScalePixels percent of the window height, pinned to the edge
    /// away from the banner.
    static void ScaleMyView_Global();

    /// The message bridge's one registration: a scene that is built replaces it with its own
    /// ("HelloWorldSelectors", "ChangeLabelSelector", its handler, itself) and removes it when it
    /// leaves, so no registration outlives its target. Leaving removes only the scene's own
    /// registration: the next scene is built (and registers) before the old one leaves.
    static constexpr const char* kSelectorGroup = "HelloWorldSelectors";
    static constexpr const char* kChangeLabelSelector = "ChangeLabelSelector";
    static void RegisterChangeLabelSelector(eng::Node* scene,
                                            std::function<void(eng::Node*, const eng::Value&)> handler);
    static void UnregisterChangeLabelSelector(eng::Node* scene);

    /// The native entries of the Java class AndroidJNI. ScaleMyView takes the percent of the window
    /// height the scene may use (the rest is the ad banner's); a value outside 1 … 100 is refused
    /// with a line on the error output, and scale, "Scale_Ratio" and ScalePixels stay as they were.
    static constexpr int kMinScalePercent = 1, kMaxScalePercent = 100;
    static void ScaleMyView(const std::string& percent);
    static void isAdColonyAdAvailable();
    static void AdColonyVideoShown();

    /// Parses a decimal integer the way the view-scale entry needs: leading white space skipped,
    /// an optional sign, digits up to the first non-digit; none gives 0; values past the int range
    /// clamp to it.
    static int parseDecimal(const std::string& text);
};
