/*
 * Declares the decoding side of Android's MediaCodec C interface. A codec is created by MIME type,
 * configured and started; then input buffers are dequeued, filled and queued while output buffers
 * are dequeued, read and released, until the end-of-stream flag comes out. Each index is good only
 * between its dequeue and its queue or release.
 */
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>
#include <media/NdkMediaError.h>
#include <media/NdkMediaFormat.h>
extern "C" {
struct AMediaCodec;
typedef struct AMediaCodec AMediaCodec;
struct AMediaCrypto;
typedef struct AMediaCrypto AMediaCrypto;
struct ANativeWindow;
typedef struct ANativeWindow ANativeWindow;
/* Filled by a successful output dequeue: the valid bytes are size bytes from offset, and the time
   is in microseconds. */
struct AMediaCodecBufferInfo {
    int32_t offset;
    int32_t size;
    int64_t presentationTimeUs;
    uint32_t flags;
};
typedef struct AMediaCodecBufferInfo AMediaCodecBufferInfo;
enum { AMEDIACODEC_BUFFER_FLAG_END_OF_STREAM = 4 };
/* These share the return value with buffer indexes, so a result of 0 or more is a buffer and a
   negative one must be tested before use. */
enum {
    AMEDIACODEC_INFO_OUTPUT_BUFFERS_CHANGED = -3,
    AMEDIACODEC_INFO_OUTPUT_FORMAT_CHANGED = -2,
    AMEDIACODEC_INFO_TRY_AGAIN_LATER = -1
};
AMediaCodec* AMediaCodec_createDecoderByType(const char* mime_type);
media_status_t AMediaCodec_delete(AMediaCodec* codec);
media_status_t AMediaCodec_configure(AMediaCodec* codec, const AMediaFormat* format, ANativeWindow* surface,
                                     AMediaCrypto* crypto, uint32_t flags);
media_status_t AMediaCodec_start(AMediaCodec* codec);
media_status_t AMediaCodec_stop(AMediaCodec* codec);
uint8_t* AMediaCodec_getInputBuffer(AMediaCodec* codec, size_t idx, size_t* out_size);
uint8_t* AMediaCodec_getOutputBuffer(AMediaCodec* codec, size_t idx, size_t* out_size);
ssize_t AMediaCodec_dequeueInputBuffer(AMediaCodec* codec, int64_t timeoutUs);
media_status_t AMediaCodec_queueInputBuffer(AMediaCodec* codec, size_t idx, off_t offset, size_t size,
                                            uint64_t time, uint32_t flags);
ssize_t AMediaCodec_dequeueOutputBuffer(AMediaCodec* codec, AMediaCodecBufferInfo* info, int64_t timeoutUs);
AMediaFormat* AMediaCodec_getOutputFormat(AMediaCodec* codec);
media_status_t AMediaCodec_releaseOutputBuffer(AMediaCodec* codec, size_t idx, bool render);
}
