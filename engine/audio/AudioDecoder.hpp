#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

/// Decoded sound: interleaved stereo float samples at 44.1 kHz.
struct PcmSound {
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    std::vector<float> samples;

    std::size_t frames() const { return samples.size() / kChannels; }
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
};

/// Decodes an audio file (AAC in MP4 ".m4a", MP3, WAV, anything FFmpeg reads) to PcmSound.
/// On failure returns nothing and says why in `error`.
std::optional<PcmSound> decodeAudioFile(const std::filesystem::path& path, std::string* error);

}  // namespace eng
