#include "Classes/bridge/demoClass.hpp"

#include <cctype>
#include <climits>

#include "Classes/kit/Globals.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/bridge/JavaCalls.hpp"
#include "engine/bridge/MessageBridge.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/MessageBox.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/storage/SettingsStore.hpp"

using namespace eng;

void demoClass::ZibPromotion_ShowMoreButton() {
    JavaCalls::instance().callStatic(kActivityClass, "showMore", kActivitySignature);
}

void demoClass::ZibPromotion_HideMoreButton() {
    JavaCalls::instance().callStatic(kActivityClass, "hideMore", kActivitySignature);
}

void demoClass::ZibPromotion_ShowHomeScreenPopup(bool show) {
    JavaCalls::instance().callStatic(kActivityClass, show ? "mainScreenTrue" : "mainScreenFalse",
                                     kActivitySignature);
}

void demoClass::ShowFullScreenAd() {
    JavaCalls::instance().callStatic(kEngineActivityClass, "showInterstitialAd", "()V");
}

void demoClass::BackKeyHandOff() {
    JavaCalls::instance().callStatic(kActivityClass, "getInstance", kActivitySignature);
}

void demoClass::BannerUp() {
    JavaCalls::instance().callStaticThenInstance(kActivityClass, "getAd", kActivitySignature, "adup", "()V");
}

void demoClass::RegisterChangeLabelSelector(Node* scene, std::function<void(Node*, const Value&)> handler) {
    MessageBridge& bridge = MessageBridge::instance();
    bridge.removeGroup(kSelectorGroup);
    bridge.add(kSelectorGroup, kChangeLabelSelector, scene, std::move(handler));
}

void demoClass::UnregisterChangeLabelSelector(Node* scene) {
    MessageBridge::instance().removeGroup(kSelectorGroup, scene);
}

int demoClass::parseDecimal(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;  // clamp; never overflow
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

void demoClass::ScaleMyView_Global() {
    Scene* scene = Director::instance().runningScene();
    const float f = ScalePixels / 100;
    SettingsStore& store = SettingsStore::shared();
    float s = 0;
    if (store.getBool("Ad_Gravity_Bottom")) {
        if (scene) {
            scene->setAnchorPoint({0.5f, 1.0f});
        }
        s = static_cast<float>(static_cast<double>(f) + 0.01);
    } else {
        logDebug("Scale :e %f", ScalePixels);
        if (scene) {
            scene->setAnchorPoint({0.5f, 0.0f});
        }
        s = static_cast<float>(-static_cast<double>(f) - 0.01);
        if (s < 0) {
            s = -s;
        }
    }
    logDebug("Scale : %f", s);
    if (scene && s != scene->scaleY()) {
        scene->runAction(ScaleTo::create(0.5, 1.0f, s));
        store.setFloat("Scale_Ratio", s);
        store.flush();
        logDebug("Scale : %f", store.getFloat("Scale_Ratio"));
    }
}

void demoClass::ScaleMyView(const std::string& percent) {
    const int value = parseDecimal(percent);
    // The part of the window height the scene may use, in percent: anything else would shrink the
    // scene to nothing, turn it upside down or blow it up, and be stored for the next start too.
    if (value < kMinScalePercent || value > kMaxScalePercent) {
        logError("ScaleMyView: \"%s\" is not a percentage from %d to %d; the view keeps its scale",
                 percent.c_str(), kMinScalePercent, kMaxScalePercent);
        return;
    }
    ScalePixels = static_cast<float>(value);
    ScaleMyView_Global();
    logDebug("%d View Scale", value);
}

void demoClass::isAdColonyAdAvailable() {
    messageBox("AdColony ad Available", "AdColony ad Available");
    SettingsStore::shared().setBool("isAdColonyAdAvailable", true);
    SettingsStore::shared().flush();
}

void demoClass::AdColonyVideoShown() {
    messageBox("AdColony Video Compelte", "AdColony Video Compelte");
    SettingsStore::shared().setBool("isAdColonyAdAvailable", false);
    SettingsStore::shared().flush();
}
