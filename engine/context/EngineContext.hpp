#pragma once

#include <memory>

#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Current.hpp"
#include "engine/base/NotificationCenter.hpp"
#include "engine/bridge/JavaCalls.hpp"
#include "engine/bridge/MessageBridge.hpp"
#include "engine/input/InputDelegates.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/render/ImageDecoder.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/FileUtils.hpp"
#include "engine/storage/SettingsStore.hpp"

namespace eng {

/// One engine: every service the game reaches through `X::instance()` (and `audio()`,
/// `keypadDelegates()`, `SettingsStore::shared()`), made fresh and installed as the current ones
/// for as long as the context lives. A host makes one before anything else and keeps it to the
/// end; a test makes one per case instead of resetting each service by hand.
///
/// Made in this order, each only using those before it, and torn down in reverse:
///   files, notification centre, shared settings, audio, Java calls, Back-key and accelerometer
///   delegates, touch dispatcher, director (scheduler, actions, view, running scene, application
///   object), picture decoder, texture and sprite-frame caches, message bridge, HTTP client.
/// So the HTTP client goes first (transfers in flight are aborted, their targets released), then
/// the bridge's registrations, the caches, and the scene with the application object while the
/// dispatcher and delegate lists it unregisters from still stand. A context made while another
/// lives installs its own services; the other's come back when it ends.
///
/// The log sink, the event recorder and the random source stay process-wide (hosts and tests
/// install their own).
class EngineContext {
public:
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

private:
    /// A service object installed as the current one; on destruction it is destroyed first and the
    /// one installed before comes back (so its destructor still reaches itself).
    template <class T>
    class Installed {
    public:
        Installed() : object_(std::make_unique<T>()), before_(Current<T>::exchange(object_.get())) {}
        ~Installed() {
            object_.reset();
            Current<T>::exchange(before_);
        }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;

    private:
        std::unique_ptr<T> object_;
        T* before_;
    };

    Installed<FileUtils> files_;
    Installed<NotificationCenter> notifications_;
    Installed<SharedSettings> settings_;
    Installed<AudioSlot> audio_;
    Installed<JavaCalls> java_;
    Installed<DelegateList<KeypadDelegate>> keypad_;
    Installed<DelegateList<AccelerometerDelegate>> accelerometer_;
    Installed<TouchDispatcher> touches_;
    Installed<Director> director_;
    Installed<ImageDecoder> decoder_;  // its workers stop after the textures that wait on them go
    Installed<TextureCache> textures_;
    Installed<ParticleReports> particleReports_;
    Installed<SpriteFrameCache> frames_;
    Installed<MessageBridge> bridge_;
    Installed<HttpClient> http_;
};

}  // namespace eng
