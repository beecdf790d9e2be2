/*
 * Holds the current context's audio engine and implements the two engines that need no output: one
 * only keeps state, the other turns calls into events and passes them to the engine it wraps.
 * Callers go through audio(), so with a recorder installed a call reaches the event log as well as
 * the inner engine. The slot starts filled and setAudioEngine refills it on null, which is why
 * audio() can dereference it unchecked.
 */
#include "engine/audio/AudioEngine.hpp"

#include "engine/base/Current.hpp"

#include <algorithm>

#include "engine/platform/EventRecorder.hpp"

namespace eng {
namespace {
std::unique_ptr<AudioEngine>& installed() {
    return Current<AudioSlot>::get().engine;
}

void recordAudio(const char* op, std::vector<std::pair<std::string, Value>> fields = {}) {
    // op goes in front, so it is the first field of each event whatever the caller passed.
    fields.insert(fields.begin(), {"op", Value(op)});
    recordEvent({"audio", std::move(fields)});
}
}  // namespace

AudioEngine& audio() {
    return *installed();
}

std::unique_ptr<AudioEngine> setAudioEngine(std::unique_ptr<AudioEngine> engine) {
    auto old = std::move(installed());
    // The move above emptied the slot, so both branches must fill it again.
    installed() = engine ? std::move(engine)
                         : std::make_unique<RecordingAudioEngine>(std::make_unique<SilentAudioEngine>());
    return old;
}

float clampVolume(float volume) {
    // NaN fails the comparison and takes the 0 branch; 1.7 gives 1 and -0.2 gives 0.
    return volume > 0 ? std::min(volume, 1.0f) : 0.0f;
}

void SilentAudioEngine::playBackgroundMusic(const std::string&, bool) {
    musicPlaying_ = true;
    musicPaused_ = false;
}

void SilentAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
}

unsigned SilentAudioEngine::playEffect(const std::string&, bool) {
    return nextId_++;
}

void SilentAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
}

// A null inner becomes a silent engine, so the methods can use inner_ unchecked.
RecordingAudioEngine::RecordingAudioEngine(std::unique_ptr<AudioEngine> inner)
    : inner_(inner ? std::move(inner) : std::make_unique<SilentAudioEngine>()) {}

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    recordAudio("playMusic", {{"file", Value(file)}, {"loop", Value(loop)}});
    inner_->playBackgroundMusic(file, loop);
}

void RecordingAudioEngine::stopBackgroundMusic() {
    recordAudio("stopMusic");
    inner_->stopBackgroundMusic();
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    recordAudio("pauseMusic");
    inner_->pauseBackgroundMusic();
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    recordAudio("resumeMusic");
    inner_->resumeBackgroundMusic();
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
    // The volume is recorded as asked, before the inner engine can clamp it: 1.5 is recorded as
    // 1.5.
    recordAudio("musicVolume", {{"volume", Value(static_cast<double>(volume))}});
    inner_->setBackgroundMusicVolume(volume);
}

unsigned RecordingAudioEngine::playEffect(const std::string& file, bool loop) {
    // Unlike the other recorded calls, this one goes to the inner engine first, since the event
    // needs the id it returns.
    const unsigned id = inner_->playEffect(file, loop);
    recordAudio("playEffect",
                {{"file", Value(file)}, {"loop", Value(loop)}, {"id", Value(static_cast<std::int64_t>(id))}});
    return id;
}

void RecordingAudioEngine::stopEffect(unsigned id) {
    recordAudio("stopEffect", {{"id", Value(static_cast<std::int64_t>(id))}});
    inner_->stopEffect(id);
}

void RecordingAudioEngine::stopAllEffects() {
    recordAudio("stopAllEffects");
    inner_->stopAllEffects();
}

void RecordingAudioEngine::pauseAllEffects() {
    recordAudio("pauseAllEffects");
    inner_->pauseAllEffects();
}

void RecordingAudioEngine::resumeAllEffects() {
    recordAudio("resumeAllEffects");
    inner_->resumeAllEffects();
}

void RecordingAudioEngine::setEffectsVolume(float volume) {
    recordAudio("effectsVolume", {{"volume", Value(static_cast<double>(volume))}});
    inner_->setEffectsVolume(volume);
}

}  // namespace eng
