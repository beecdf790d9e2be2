/*
 * Declares read access to packaged assets: the manager opens one by name, its bytes come from a
 * buffer or a file descriptor, and the opener closes it.
 */
#pragma once
#include <sys/types.h>
extern "C" {
struct AAssetManager;
typedef struct AAssetManager AAssetManager;
struct AAsset;
typedef struct AAsset AAsset;
enum { AASSET_MODE_UNKNOWN = 0, AASSET_MODE_RANDOM = 1, AASSET_MODE_STREAMING = 2, AASSET_MODE_BUFFER = 3 };
AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int mode);
void AAsset_close(AAsset* asset);
const void* AAsset_getBuffer(AAsset* asset);
off64_t AAsset_getLength64(AAsset* asset);
int AAsset_openFileDescriptor64(AAsset* asset, off64_t* outStart, off64_t* outLength);
}
