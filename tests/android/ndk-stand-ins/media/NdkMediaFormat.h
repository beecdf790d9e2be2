/*
 * Declares the key-to-value description of a media track, read by the key constants; the getters
 * return false when the key is absent, and the caller deletes the format.
 */
#pragma once
#include <stdint.h>
#include <media/NdkMediaError.h>
extern "C" {
struct AMediaFormat;
typedef struct AMediaFormat AMediaFormat;
extern const char* AMEDIAFORMAT_KEY_MIME;
extern const char* AMEDIAFORMAT_KEY_SAMPLE_RATE;
extern const char* AMEDIAFORMAT_KEY_CHANNEL_COUNT;
media_status_t AMediaFormat_delete(AMediaFormat* format);
bool AMediaFormat_getInt32(AMediaFormat* format, const char* name, int32_t* out);
bool AMediaFormat_getString(AMediaFormat* format, const char* name, const char** out);
}
