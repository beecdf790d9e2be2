/*
 * Reads audio files through FFmpeg, either to describe them or to decode them whole into stereo
 * float samples at one fixed rate. One list of function names yields both the struct of pointers
 * and the code that fills it, and the FFmpeg calls go through that struct. Both public functions
 * first check that loading succeeded, as the pointers cannot be relied on otherwise. Decoding
 * sends packets through the decoder, its frames through the resampler and the result onto the end
 * of one buffer, then flushes both stages in that order.
 */
#include "engine/audio/AudioDecoder.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <string>

#include <memory>

#include "engine/platform/SharedLibrary.hpp"

namespace eng {
namespace {

// FFmpeg's libraries (and the codecs they bring) take longer to load than all the rest of the
// program: about 65 ms at exec, of the 81 ms the desktop binary takes to start and exit. So they
// are not linked: they are opened, and their functions looked up, on the first decode, on the
// thread that decodes. The functions' types come from the headers, the libraries' names from
// the major versions the headers are of.
#define SNIFFLE_FFMPEG_FUNCTIONS(X)         \
    X(util, av_channel_layout_default)      \
    X(util, av_frame_alloc)                 \
    X(util, av_frame_free)                  \
    X(util, av_frame_unref)                 \
    X(util, av_log_set_level)               \
    X(util, av_strerror)                    \
    X(resample, swr_alloc_set_opts2)        \
    X(resample, swr_convert)                \
    X(resample, swr_free)                   \
    X(resample, swr_get_out_samples)        \
    X(resample, swr_init)                   \
    X(codec, av_packet_alloc)               \
    X(codec, av_packet_free)                \
    X(codec, av_packet_unref)               \
    X(codec, avcodec_alloc_context3)        \
    X(codec, avcodec_free_context)          \
    X(codec, avcodec_get_name)              \
    X(codec, avcodec_open2)                 \
    X(codec, avcodec_parameters_to_context) \
    X(codec, avcodec_receive_frame)         \
    X(codec, avcodec_send_packet)           \
    X(format, av_find_best_stream)          \
    X(format, av_read_frame)                \
    X(format, avformat_close_input)         \
    X(format, avformat_find_stream_info)    \
    X(format, avformat_open_input)

struct FfmpegApi {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument is a name being declared
#define SNIFFLE_FFMPEG_POINTER(library, function) decltype(&::function) function = nullptr;
    // Each pointer takes its function's name and its type from the header's declaration, so a
    // further function needs only a line in the list. The leading :: in the macro names the global
    // function, not the member being declared.
    SNIFFLE_FFMPEG_FUNCTIONS(SNIFFLE_FFMPEG_POINTER)
#undef SNIFFLE_FFMPEG_POINTER
    std::string error;  // why the libraries are not there, when they are not
};

// A library that fails to open does not end the function; the reason travels in api.error. The
// handles are not closed here, since the pointers looked up must outlive this call.
FfmpegApi load() {
    FfmpegApi api;
    // In the order they depend on each other.
    void* const util = openSharedLibrary("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), api.error);
    void* const resample =
        openSharedLibrary("libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR), api.error);
    void* const codec = openSharedLibrary("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), api.error);
    void* const format =
        openSharedLibrary("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), api.error);
// The list's first column picks the local handle of that name, so these variables and the list
// must be renamed together.
#define SNIFFLE_FFMPEG_LOOK_UP(library, function) \
    findInSharedLibrary(library, #function, api.function, api.error);
    SNIFFLE_FFMPEG_FUNCTIONS(SNIFFLE_FFMPEG_LOOK_UP)
#undef SNIFFLE_FFMPEG_LOOK_UP
    return api;
}

// FFmpeg's functions, loaded once (thread-safe); every pointer is set unless `error` says why.
const FfmpegApi& av() {
    // A load that ended with an error is kept too: later calls report the same error and do not
    // try again.
    static const FfmpegApi api = load();
    return api;
}

bool ffmpegLoaded(std::string* error) {
    if (av().error.empty()) {
        return true;
    }
    if (error) {
        *error = av().error;
    }
    return false;
}

// The deleters take the pointer by value because FFmpeg's free functions want its address and set
// it to null; here that clears only the copy.
struct FormatCloser {
    void operator()(AVFormatContext* f) const { av().avformat_close_input(&f); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { av().avcodec_free_context(&c); }
};
struct SwrFreer {
    void operator()(SwrContext* s) const { av().swr_free(&s); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av().av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av().av_frame_free(&f); }
};

std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av().av_strerror(code, text, sizeof text);
    return text;
}

// Converts whatever the resampler holds (or what `frame` adds) and appends it to `out`.
bool convert(SwrContext* swr, const AVFrame* frame, PcmSound& out) {
    const int inSamples = frame ? frame->nb_samples : 0;
    // An upper bound per channel that counts what the resampler still holds. The buffer grows by
    // that much and is then cut to what was made: with two channels, room for 1200 and 1115 made,
    // it grows by 2400 floats and gives back 170.
    const int room = av().swr_get_out_samples(swr, inSamples);
    if (room <= 0) {
        return true;
    }
    const std::size_t at = out.samples.size();
    out.samples.resize(at + static_cast<std::size_t>(room) * PcmSound::kChannels);
    auto* dst = reinterpret_cast<std::uint8_t*>(out.samples.data() + at);
    // A null input with a count of 0 makes the resampler give out what it has held back.
    const int made = av().swr_convert(
        swr, &dst, room, frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr, inSamples);
    if (made < 0) {
        // Drops the unused room, so the sound keeps only what was converted before.
        out.samples.resize(at);
        return false;
    }
    out.samples.resize(at + static_cast<std::size_t>(made) * PcmSound::kChannels);
    return true;
}

}  // namespace

// Names the format without opening a decoder itself, so a result does not promise that the file
// can be decoded. Failures give nullopt with no reason.
std::optional<AudioFileInfo> describeAudioFile(const std::filesystem::path& path) {
    if (!ffmpegLoaded(nullptr)) {
        return std::nullopt;
    }
    // This level is global to FFmpeg, so it silences the library for the whole process.
    av().av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* raw = nullptr;
    if (av().avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) {
        return std::nullopt;
    }
    // Ownership starts only here: on failure avformat_open_input has already freed the context.
    std::unique_ptr<AVFormatContext, FormatCloser> format(raw);
    if (av().avformat_find_stream_info(format.get(), nullptr) < 0) {
        return std::nullopt;
    }
    const int stream = av().av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0) {
        return std::nullopt;
    }
    AudioFileInfo info;
    info.container = format->iformat->name;
    info.codec = av().avcodec_get_name(format->streams[stream]->codecpar->codec_id);
    // The duration counts in units of 1 / AV_TIME_BASE s: 2500000 gives 2.5 s. An unknown duration
    // is negative and becomes 0.
    info.seconds = format->duration > 0 ? static_cast<double>(format->duration) / AV_TIME_BASE : 0;
    return info;
}

// Failures return through fail, which writes the reason if the caller passed a string; on success
// the string is left as it was. The unique_ptrs free whatever has been set up by then.
std::optional<PcmSound> decodeAudioFile(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<PcmSound> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    if (std::string why; !ffmpegLoaded(&why)) {
        return fail(why);
    }
    av().av_log_set_level(AV_LOG_QUIET);

    AVFormatContext* rawFormat = nullptr;
    if (const int rc = av().avformat_open_input(&rawFormat, path.c_str(), nullptr, nullptr); rc < 0) {
        return fail("cannot open: " + describe(rc));
    }
    std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
    if (const int rc = av().avformat_find_stream_info(format.get(), nullptr); rc < 0) {
        return fail("cannot read the streams: " + describe(rc));
    }
    const AVCodec* codec = nullptr;
    // Asking for the codec as well makes FFmpeg pass over streams it has no decoder for.
    const int stream = av().av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) {
        return fail("no audio stream");
    }
    std::unique_ptr<AVCodecContext, CodecFreer> decoder(av().avcodec_alloc_context3(codec));
    if (!decoder ||
        av().avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0 ||
        av().avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        return fail(std::string("cannot open the ") + codec->name + " decoder");
    }
    // Some files state only a number of channels. The resampler must know which channel is which
    // to mix them to stereo, so the usual layout for that number is assumed.
    if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av().av_channel_layout_default(&decoder->ch_layout, decoder->ch_layout.nb_channels);
    }
    SwrContext* rawSwr = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // AV_SAMPLE_FMT_FLT is packed: left and right alternate in a single plane, which is why
    // convert passes one destination pointer.
    if (av().swr_alloc_set_opts2(&rawSwr, &stereo, AV_SAMPLE_FMT_FLT, PcmSound::kSampleRate,
                                 &decoder->ch_layout, decoder->sample_fmt, decoder->sample_rate, 0,
                                 nullptr) < 0) {
        return fail("cannot set up resampling");
    }
    std::unique_ptr<SwrContext, SwrFreer> swr(rawSwr);
    if (av().swr_init(swr.get()) < 0) {
        return fail("cannot set up resampling");
    }

    std::unique_ptr<AVPacket, PacketFreer> packet(av().av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av().av_frame_alloc());
    PcmSound sound;
    bool broken = false;
    // One packet may yield no frame or several, so this takes all that are ready. After a failed
    // conversion the frames are still received but no longer converted.
    auto drain = [&] {
        while (av().avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            broken = broken || !convert(swr.get(), frame.get(), sound);
            av().av_frame_unref(frame.get());
        }
    };
    int decodeErrors = 0;
    while (av().av_read_frame(format.get(), packet.get()) >= 0) {
        // A packet the decoder refuses is counted and skipped, so a damaged stretch does not cost
        // the rest of the file.
        if (packet->stream_index == stream && av().avcodec_send_packet(decoder.get(), packet.get()) < 0) {
            ++decodeErrors;
        }
        av().av_packet_unref(packet.get());
        // Emptying the decoder after each packet keeps it ready to accept the next one.
        drain();
    }
    // A null packet marks the end and releases the frames the decoder still holds. They must pass
    // through the resampler before it is flushed in turn, or the end of the sound would be lost.
    av().avcodec_send_packet(decoder.get(), nullptr);
    drain();
    broken = broken || !convert(swr.get(), nullptr, sound);
    if (broken) {
        return fail("resampling failed");
    }
    // Refused packets alone are no failure; their count only chooses the message when nothing at
    // all came out.
    if (sound.samples.empty()) {
        return fail(decodeErrors ? "the audio data cannot be decoded" : "no audio in the file");
    }
    return sound;
}

}  // namespace eng
