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

/// What an audio file holds, as its container says.
struct AudioFileInfo {
    std::string container;  ///< e.g. "mov,mp4,m4a,3gp,3g2,mj2" or "mp3"
    std::string codec;      ///< e.g. "aac" or "mp3"
    double seconds = 0;
};

/// Reads the container's description of the first audio stream; nothing when it cannot.
std::optional<AudioFileInfo> describeAudioFile(const std::filesystem::path& path);

/// Decodes an audio file (AAC in MP4 ".m4a", MP3, WAV, anything FFmpeg reads) to PcmSound.
/// On failure returns nothing and says why in `error`.
std::optional<PcmSound> decodeAudioFile(const std::filesystem::path& path, std::string* error);

}  // namespace eng
