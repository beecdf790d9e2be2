#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/audio/MixingAudioEngine.hpp"
#include "engine/storage/android/ApkAssets.hpp"

struct AAudioStreamStruct;

namespace eng {

/// Plays for real on a phone: the platform's media codecs decode the AAC and MP3 files straight
/// from the package (nothing cross-built), an AAudio stream (Android 8.0 and later) mixes and
/// plays. When the output goes away (headphones pulled, another app took the device) the stream is
/// opened again on the next frame; without any output the engine keeps every call's state silently.
class AAudioEngine final : public MixingAudioEngine {
public:
    explicit AAudioEngine(std::shared_ptr<const ApkAssets> assets);
    ~AAudioEngine() override;

    bool hasDevice() const { return stream_ != nullptr; }

private:
    bool open();
    void close();
    // AAudio's data and error callbacks, on its own threads.
    static std::int32_t render(AAudioStreamStruct* stream, void* self, void* audio, std::int32_t frames);
    static void lost(AAudioStreamStruct* stream, void* self, std::int32_t error);

    AAudioStreamStruct* stream_ = nullptr;
    std::atomic<bool> lost_{false};
};

/// Decodes an audio file with AMediaExtractor and AMediaCodec to PcmSound (44.1 kHz stereo
/// floats): assets under ApkAssets::kRoot are read from the package, other paths from disk.
std::optional<PcmSound> decodeWithMediaCodec(const ApkAssets& assets, const std::string& path,
                                             std::string* error);

}  // namespace eng
