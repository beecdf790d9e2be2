#include "engine/audio/AudioDecoder.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <memory>

namespace eng {
namespace {

struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrFreer {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Converts whatever the resampler holds (or what `frame` adds) and appends it to `out`.
bool convert(SwrContext* swr, const AVFrame* frame, PcmSound& out) {
    const int inSamples = frame ? frame->nb_samples : 0;
    const int room = swr_get_out_samples(swr, inSamples);
    if (room <= 0) {
        return true;
    }
    const std::size_t at = out.samples.size();
    out.samples.resize(at + static_cast<std::size_t>(room) * PcmSound::kChannels);
    auto* dst = reinterpret_cast<std::uint8_t*>(out.samples.data() + at);
    const int made = swr_convert(
        swr, &dst, room, frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr, inSamples);
    if (made < 0) {
        out.samples.resize(at);
        return false;
    }
    out.samples.resize(at + static_cast<std::size_t>(made) * PcmSound::kChannels);
    return true;
}

}  // namespace

std::optional<AudioFileInfo> describeAudioFile(const std::filesystem::path& path) {
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) {
        return std::nullopt;
    }
    std::unique_ptr<AVFormatContext, FormatCloser> format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) {
        return std::nullopt;
    }
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0) {
        return std::nullopt;
    }
    AudioFileInfo info;
    info.container = format->iformat->name;
    info.codec = avcodec_get_name(format->streams[stream]->codecpar->codec_id);
    info.seconds = format->duration > 0 ? static_cast<double>(format->duration) / AV_TIME_BASE : 0;
    return info;
}

std::optional<PcmSound> decodeAudioFile(const std::filesystem::path& path, std::string* error) {
    av_log_set_level(AV_LOG_QUIET);
    auto fail = [&](const std::string& why) -> std::optional<PcmSound> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };

    AVFormatContext* rawFormat = nullptr;
    if (const int rc = avformat_open_input(&rawFormat, path.c_str(), nullptr, nullptr); rc < 0) {
        return fail("cannot open: " + describe(rc));
    }
    std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
    if (const int rc = avformat_find_stream_info(format.get(), nullptr); rc < 0) {
        return fail("cannot read the streams: " + describe(rc));
    }
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) {
        return fail("no audio stream");
    }
    std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        return fail(std::string("cannot open the ") + codec->name + " decoder");
    }
    if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&decoder->ch_layout, decoder->ch_layout.nb_channels);
    }
    SwrContext* rawSwr = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&rawSwr, &stereo, AV_SAMPLE_FMT_FLT, PcmSound::kSampleRate, &decoder->ch_layout,
                            decoder->sample_fmt, decoder->sample_rate, 0, nullptr) < 0) {
        return fail("cannot set up resampling");
    }
    std::unique_ptr<SwrContext, SwrFreer> swr(rawSwr);
    if (swr_init(swr.get()) < 0) {
        return fail("cannot set up resampling");
    }

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    PcmSound sound;
    bool broken = false;
    auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            broken = broken || !convert(swr.get(), frame.get(), sound);
            av_frame_unref(frame.get());
        }
    };
    int decodeErrors = 0;
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) < 0) {
            ++decodeErrors;
        }
        av_packet_unref(packet.get());
        drain();
    }
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    broken = broken || !convert(swr.get(), nullptr, sound);
    if (broken) {
        return fail("resampling failed");
    }
    if (sound.samples.empty()) {
        return fail(decodeErrors ? "the audio data cannot be decoded" : "no audio in the file");
    }
    return sound;
}

}  // namespace eng
