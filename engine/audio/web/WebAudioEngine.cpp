/*
 * Forwards audio calls to the page's script and keeps on this side just what the getters answer:
 * two volumes and whether music plays or is paused. Names go through load(), which resolves them
 * and hands the path to the script before a play call uses it. Music has voice 0 to itself, so
 * effect ids come from a counter that skips 0.
 */
#include "engine/audio/web/WebAudioEngine.hpp"

#include "engine/platform/Log.hpp"
#include "engine/storage/FileUtils.hpp"

// WebAudio.js. Voice 0 is the music; `music` picks the music's group or the effects'.
extern "C" {
void sniffle_audio_init();
int sniffle_audio_running();
void sniffle_audio_load(const char* path);
void sniffle_audio_play(unsigned id, const char* path, int loop, int music);
void sniffle_audio_stop(unsigned id);
void sniffle_audio_stop_group(int music);
void sniffle_audio_pause_group(int music, int paused);
void sniffle_audio_volume(int music, float volume);
}

namespace eng {

WebAudioEngine::WebAudioEngine() {
    sniffle_audio_init();
}

bool WebAudioEngine::isRunning() {
    return sniffle_audio_running() != 0;
}

std::string WebAudioEngine::load(const std::string& file) {
    FileUtils& files = FileUtils::instance();
    const std::string path = files.fullPathForFilename(file).string();
    if (!files.isFileExist(path)) {
        logError("audio: cannot play \"%s\": no such file in the assets folder", file.c_str());
        return {};
    }
    sniffle_audio_load(path.c_str());
    return path;
}

void WebAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // The old track stops before the new file is looked up, so a missing file leaves silence and
    // isBackgroundMusicPlaying() false.
    sniffle_audio_stop(0);
    const std::string path = load(file);
    musicPlaying_ = !path.empty();
    musicPaused_ = false;
    if (musicPlaying_) {
        sniffle_audio_play(0, path.c_str(), loop, 1);
    }
}

void WebAudioEngine::stopBackgroundMusic() {
    sniffle_audio_stop(0);
    musicPlaying_ = false;
}

void WebAudioEngine::pauseBackgroundMusic() {
    sniffle_audio_pause_group(1, 1);
    musicPaused_ = true;
}

void WebAudioEngine::resumeBackgroundMusic() {
    sniffle_audio_pause_group(1, 0);
    musicPaused_ = false;
}

void WebAudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is both stored and sent, so the getter reports what the script was given.
    musicVolume_ = clampVolume(volume);
    sniffle_audio_volume(1, musicVolume_);
}

unsigned WebAudioEngine::playEffect(const std::string& file, bool loop) {
    // The id is used up even when the file is missing, so the caller still gets a nonzero number.
    // When the unsigned counter wraps to 0 it moves on to 1.
    const unsigned id = nextId_++;
    if (nextId_ == 0) {
        nextId_ = 1;
    }
    if (const std::string path = load(file); !path.empty()) {
        sniffle_audio_play(id, path.c_str(), loop, 0);
    }
    return id;
}

void WebAudioEngine::stopEffect(unsigned id) {
    // Id 0 would stop the music voice, so it is ignored.
    if (id != 0) {
        sniffle_audio_stop(id);
    }
}

void WebAudioEngine::stopAllEffects() {
    sniffle_audio_stop_group(0);
}

void WebAudioEngine::pauseAllEffects() {
    sniffle_audio_pause_group(0, 1);
}

void WebAudioEngine::resumeAllEffects() {
    sniffle_audio_pause_group(0, 0);
}

void WebAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    sniffle_audio_volume(0, effectsVolume_);
}

}  // namespace eng
