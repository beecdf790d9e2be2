/*
 * Plays the mixer through an AAudio stream and decodes sound files with Android's MediaCodec.
 * AAudio's thread calls render, which has the base class mix into its buffer; a disconnect only
 * sets lost_, and the frame hook then closes and reopens the stream. Decoding is separate: the
 * base class's worker calls decodeWithMediaCodec, which finds the audio track, pumps it through a
 * codec and converts the output to stereo floats at 44.1 kHz. The stream has to close before the
 * base class goes, since render uses its voices.
 */
#include "engine/audio/android/AAudioEngine.hpp"

#include <aaudio/AAudio.h>
#include <fcntl.h>
#include <media/NdkMediaCodec.h>
#include <media/NdkMediaExtractor.h>
#include <media/NdkMediaFormat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "engine/platform/Log.hpp"
#include "engine/scene/Director.hpp"

namespace eng {

// The decoder lambda holds its own share of assets, which keeps them alive for as long as the
// worker may decode.
AAudioEngine::AAudioEngine(std::shared_ptr<const ApkAssets> assets)
    : MixingAudioEngine([assets](const std::string& path, std::string* error) {
          return decodeWithMediaCodec(*assets, path, error);
      }) {
    if (!open()) {
        logError("audio: no audio output; playing silently");
    }
    // A stream the system took away is opened again here, never on AAudio's own threads.
    Director::instance().addFrameHook(this, [this](double) {
        // exchange reads and clears the flag in one step, so a disconnect reported just afterwards
        // is kept for the next frame.
        if (lost_.exchange(false)) {
            close();
            if (!open()) {
                logError("audio: the audio output went away and cannot be opened again; playing silently");
            }
        }
    });
}

AAudioEngine::~AAudioEngine() {
    Director::instance().removeFrameHooks(this);
    close();  // no callback runs after the stream is closed
}

bool AAudioEngine::open() {
    AAudioStreamBuilder* builder = nullptr;
    if (AAudio_createStreamBuilder(&builder) != AAUDIO_OK) {
        return false;
    }
    AAudioStreamBuilder_setDirection(builder, AAUDIO_DIRECTION_OUTPUT);
    AAudioStreamBuilder_setSampleRate(builder, PcmSound::kSampleRate);  // AAudio converts if it must
    AAudioStreamBuilder_setChannelCount(builder, PcmSound::kChannels);
    AAudioStreamBuilder_setFormat(builder, AAUDIO_FORMAT_PCM_FLOAT);
    AAudioStreamBuilder_setPerformanceMode(builder, AAUDIO_PERFORMANCE_MODE_LOW_LATENCY);
    AAudioStreamBuilder_setSharingMode(builder, AAUDIO_SHARING_MODE_SHARED);
    AAudioStreamBuilder_setDataCallback(builder, &AAudioEngine::render, this);
    AAudioStreamBuilder_setErrorCallback(builder, &AAudioEngine::lost, this);
    AAudioStream* stream = nullptr;
    const aaudio_result_t opened = AAudioStreamBuilder_openStream(builder, &stream);
    // The builder is needed only up to the open call; deleting it before the result is checked
    // releases it on both paths.
    AAudioStreamBuilder_delete(builder);
    if (opened != AAUDIO_OK) {
        logError("audio: cannot open an AAudio stream (%s)", AAudio_convertResultToText(opened));
        return false;
    }
    if (const aaudio_result_t started = AAudioStream_requestStart(stream); started != AAUDIO_OK) {
        logError("audio: cannot start the AAudio stream (%s)", AAudio_convertResultToText(started));
        AAudioStream_close(stream);
        return false;
    }
    // Stored only once the stream has started, so a failed open leaves stream_ null and close has
    // nothing to do.
    stream_ = stream;
    return true;
}

void AAudioEngine::close() {
    if (stream_) {
        AAudioStream_requestStop(stream_);
        AAudioStream_close(stream_);
        stream_ = nullptr;
    }
}

std::int32_t AAudioEngine::render(AAudioStreamStruct*, void* self, void* audio, std::int32_t frames) {
    auto* out = static_cast<float*>(audio);
    const auto n = static_cast<std::size_t>(frames);
    // mix only adds to the buffer, so it must start at zero; 192 stereo frames are 1536 bytes.
    std::memset(out, 0, n * PcmSound::kChannels * sizeof(float));
    // A real-time thread: it never waits for the game thread (which holds the voices only to
    // change one); if it is busy just then, this burst is silent.
    static_cast<AAudioEngine*>(self)->mix(out, n, /*mayWait=*/false);
    return AAUDIO_CALLBACK_RESULT_CONTINUE;
}

void AAudioEngine::lost(AAudioStreamStruct*, void* self, std::int32_t error) {
    if (error == AAUDIO_ERROR_DISCONNECTED) {
        static_cast<AAudioEngine*>(self)->lost_.store(true);
    }
}

namespace {

// Owns what the decoder opens, in the order it must be let go.
struct Decoding {
    int fd = -1;
    AMediaExtractor* extractor = nullptr;
    AMediaFormat* format = nullptr;
    AMediaCodec* codec = nullptr;
    // The codec goes before the format and the extractor, and the descriptor last, because the
    // extractor reads through it. Each member is tested, so a decode that fails halfway releases
    // just what it got.
    ~Decoding() {
        if (codec) {
            AMediaCodec_stop(codec);
            AMediaCodec_delete(codec);
        }
        if (format) {
            AMediaFormat_delete(format);
        }
        if (extractor) {
            AMediaExtractor_delete(extractor);
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

std::optional<PcmSound> fail(std::string* error, std::string what) {
    if (error) {
        *error = std::move(what);
    }
    return std::nullopt;
}

// 16-bit PCM of `channels` channels at `rate` to the mixer's stereo floats at 44.1 kHz (linear
// interpolation; the game's files are 44.1 kHz already, so this is mostly a copy).
void appendConverted(const std::int16_t* pcm, std::size_t frames, int channels, int rate, double* position,
                     std::vector<float>* planar, PcmSound* out) {
    for (std::size_t f = 0; f < frames; ++f) {
        // Dividing by 32768 maps the 16-bit range to -1 up to just under 1: 16384 becomes 0.5.
        // Mono goes to both sides, and channels past the second are dropped.
        const float left = pcm[f * static_cast<std::size_t>(channels)] / 32768.0f;
        const float right = channels > 1 ? pcm[f * static_cast<std::size_t>(channels) + 1] / 32768.0f : left;
        planar->push_back(left);
        planar->push_back(right);
    }
    // Input frames to move per output frame: 22050 Hz gives 0.5, so about two frames out for each
    // one in.
    const double step = static_cast<double>(rate) / PcmSound::kSampleRate;
    const std::size_t available = planar->size() / 2;
    // Interpolation needs frame i and the one after it, so the last frame waits for the next
    // buffer. At step 0.5 with two frames A and B, this writes A and the midpoint, then stops at
    // position 1.
    while (*position + 1 < static_cast<double>(available)) {
        const auto i = static_cast<std::size_t>(*position);
        const auto t = static_cast<float>(*position - static_cast<double>(i));
        for (int c = 0; c < 2; ++c) {
            const float a = (*planar)[2 * i + static_cast<std::size_t>(c)];
            const float b = (*planar)[2 * (i + 1) + static_cast<std::size_t>(c)];
            out->samples.push_back(a + (b - a) * t);
        }
        *position += step;
    }
    // Keep only the frame the next interpolation starts from.
    const auto consumed = static_cast<std::size_t>(*position);
    // position counts from the front of planar, so it drops by the number of frames erased. In the
    // example above one frame goes, B becomes frame 0 and position returns to 0 for the next call.
    if (consumed > 0) {
        planar->erase(planar->begin(), planar->begin() + static_cast<std::ptrdiff_t>(2 * consumed));
        *position -= static_cast<double>(consumed);
    }
}

}  // namespace

std::optional<PcmSound> decodeWithMediaCodec(const ApkAssets& assets, const std::string& path,
                                             std::string* error) {
    Decoding d;
    long long start = 0;
    long long length = 0;
    const std::string_view root = ApkAssets::kRoot;
    // The slash test keeps out a path that merely begins with the same letters as the root, and
    // the size test one with no name after it.
    if (path.size() > root.size() + 1 && path.compare(0, root.size(), root) == 0 &&
        path[root.size()] == '/') {
        // An asset is a slice of a larger file: start and length tell the extractor which bytes
        // behind the descriptor are this sound.
        d.fd = assets.openDescriptor(path.substr(root.size() + 1), &start, &length);
        if (d.fd < 0) {
            return fail(error,
                        "missing from the package, or stored compressed (sounds must be stored as they are)");
        }
    } else {
        d.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (d.fd < 0) {
            return fail(error, "cannot open the file");
        }
        length = ::lseek(d.fd, 0, SEEK_END);
    }
    d.extractor = AMediaExtractor_new();
    if (!d.extractor || AMediaExtractor_setDataSourceFd(d.extractor, d.fd, start, length) != AMEDIA_OK) {
        return fail(error, "the media extractor cannot read it");
    }
    const char* mime = nullptr;
    std::size_t track = AMediaExtractor_getTrackCount(d.extractor);
    for (std::size_t i = 0; i < AMediaExtractor_getTrackCount(d.extractor); ++i) {
        AMediaFormat* format = AMediaExtractor_getTrackFormat(d.extractor, i);
        if (AMediaFormat_getString(format, AMEDIAFORMAT_KEY_MIME, &mime) &&
            std::string_view(mime).rfind("audio/", 0) == 0) {
            // The format is kept, not deleted: mime points into it and is used again to create the
            // codec and to word its error.
            d.format = format;
            track = i;
            break;
        }
        AMediaFormat_delete(format);
    }
    if (!d.format) {
        return fail(error, "no audio stream");
    }
    int32_t rate = PcmSound::kSampleRate;
    int32_t channels = 2;
    AMediaFormat_getInt32(d.format, AMEDIAFORMAT_KEY_SAMPLE_RATE, &rate);
    AMediaFormat_getInt32(d.format, AMEDIAFORMAT_KEY_CHANNEL_COUNT, &channels);
    AMediaExtractor_selectTrack(d.extractor, track);
    d.codec = AMediaCodec_createDecoderByType(mime);
    if (!d.codec || AMediaCodec_configure(d.codec, d.format, nullptr, nullptr, 0) != AMEDIA_OK ||
        AMediaCodec_start(d.codec) != AMEDIA_OK) {
        return fail(error, std::string("no decoder for ") + mime);
    }

    PcmSound out;
    std::vector<float> planar;
    double position = 0;
    bool inputDone = false;
    constexpr int64_t kWaitUs = 10000;
    // idle counts the passes that gave nothing since the last decoded buffer. The output wait
    // alone makes 500 waits of 10 ms, or 5 s; waiting for input can add to that.
    for (int idle = 0; idle < 500;) {  // 5 s without any progress: the codec is stuck
        if (!inputDone) {
            const ssize_t in = AMediaCodec_dequeueInputBuffer(d.codec, kWaitUs);
            if (in >= 0) {
                std::size_t capacity = 0;
                uint8_t* buffer =
                    AMediaCodec_getInputBuffer(d.codec, static_cast<std::size_t>(in), &capacity);
                const ssize_t size = AMediaExtractor_readSampleData(d.extractor, buffer, capacity);
                // A negative size means the track has ended. The empty buffer with the end flag
                // makes the codec hand out what it still holds, so output is read on after input
                // stops.
                if (size < 0) {
                    AMediaCodec_queueInputBuffer(d.codec, static_cast<std::size_t>(in), 0, 0, 0,
                                                 AMEDIACODEC_BUFFER_FLAG_END_OF_STREAM);
                    inputDone = true;
                } else {
                    const int64_t time = AMediaExtractor_getSampleTime(d.extractor);
                    AMediaCodec_queueInputBuffer(d.codec, static_cast<std::size_t>(in), 0,
                                                 static_cast<std::size_t>(size), static_cast<uint64_t>(time),
                                                 0);
                    AMediaExtractor_advance(d.extractor);
                }
            }
        }
        AMediaCodecBufferInfo info;
        const ssize_t outIndex = AMediaCodec_dequeueOutputBuffer(d.codec, &info, kWaitUs);
        if (outIndex >= 0) {
            idle = 0;
            std::size_t capacity = 0;
            const uint8_t* buffer =
                AMediaCodec_getOutputBuffer(d.codec, static_cast<std::size_t>(outIndex), &capacity);
            // The end buffer can be empty, and channels is a divisor below. 4096 bytes of 16-bit
            // stereo are 1024 frames.
            if (buffer && info.size > 0 && channels > 0) {
                const auto* pcm = reinterpret_cast<const std::int16_t*>(buffer + info.offset);
                const std::size_t frames = static_cast<std::size_t>(info.size) /
                                           (sizeof(std::int16_t) * static_cast<std::size_t>(channels));
                appendConverted(pcm, frames, channels, rate, &position, &planar, &out);
            }
            // appendConverted has copied the samples, so the buffer can go back; a codec whose
            // output buffers are all held stops producing.
            AMediaCodec_releaseOutputBuffer(d.codec, static_cast<std::size_t>(outIndex), false);
            // Checked after the samples are taken, since the last buffer may carry both sound and
            // the flag.
            if (info.flags & AMEDIACODEC_BUFFER_FLAG_END_OF_STREAM) {
                break;
            }
        } else if (outIndex == AMEDIACODEC_INFO_OUTPUT_FORMAT_CHANGED) {
            // What the codec puts out can differ from the container's figures, as with AAC whose
            // rate doubles on decoding; later buffers are converted with these values.
            AMediaFormat* changed = AMediaCodec_getOutputFormat(d.codec);
            AMediaFormat_getInt32(changed, AMEDIAFORMAT_KEY_SAMPLE_RATE, &rate);
            AMediaFormat_getInt32(changed, AMEDIAFORMAT_KEY_CHANNEL_COUNT, &channels);
            AMediaFormat_delete(changed);
        } else {
            ++idle;
        }
    }
    if (out.samples.empty()) {
        return fail(error, "the decoder gave no sound");
    }
    return out;
}

}  // namespace eng
