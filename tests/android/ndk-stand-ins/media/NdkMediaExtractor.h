/*
 * Declares the demuxing side of Android's media C interface: a source is set from a descriptor's
 * byte range, a track is selected, and samples are read one by one with advance between them.
 */
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>
#include <media/NdkMediaError.h>
#include <media/NdkMediaFormat.h>
extern "C" {
struct AMediaExtractor;
typedef struct AMediaExtractor AMediaExtractor;
AMediaExtractor* AMediaExtractor_new();
media_status_t AMediaExtractor_delete(AMediaExtractor* extractor);
media_status_t AMediaExtractor_setDataSourceFd(AMediaExtractor* extractor, int fd, off64_t offset, off64_t length);
size_t AMediaExtractor_getTrackCount(AMediaExtractor* extractor);
AMediaFormat* AMediaExtractor_getTrackFormat(AMediaExtractor* extractor, size_t idx);
media_status_t AMediaExtractor_selectTrack(AMediaExtractor* extractor, size_t idx);
/* Gives the bytes read, or a negative value when no sample is left. */
ssize_t AMediaExtractor_readSampleData(AMediaExtractor* extractor, uint8_t* buffer, size_t capacity);
int64_t AMediaExtractor_getSampleTime(AMediaExtractor* extractor);
bool AMediaExtractor_advance(AMediaExtractor* extractor);
}
