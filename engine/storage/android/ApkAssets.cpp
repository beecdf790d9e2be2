/*
 * Every method opens the named asset afresh and closes it before returning, so nothing here keeps
 * an asset open between calls.
 */
#include "engine/storage/android/ApkAssets.hpp"

#include <android/asset_manager.h>

namespace eng {

bool ApkAssets::exists(const std::string& relative) const {
    AAsset* asset = AAssetManager_open(manager_, relative.c_str(), AASSET_MODE_UNKNOWN);
    if (!asset) {
        return false;
    }
    AAsset_close(asset);
    return true;
}

std::optional<std::string> ApkAssets::read(const std::string& relative) const {
    AAsset* asset = AAssetManager_open(manager_, relative.c_str(), AASSET_MODE_BUFFER);
    if (!asset) {
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    const off64_t length = AAsset_getLength64(asset);
    // The buffer belongs to the asset, so its bytes are copied before the close. A negative length
    // or a null buffer leaves the result as nullopt.
    if (const void* buffer = length >= 0 ? AAsset_getBuffer(asset) : nullptr) {
        bytes.emplace(static_cast<const char*>(buffer), static_cast<std::size_t>(length));
    }
    AAsset_close(asset);
    return bytes;
}

int ApkAssets::openDescriptor(const std::string& relative, long long* start, long long* length) const {
    AAsset* asset = AAssetManager_open(manager_, relative.c_str(), AASSET_MODE_UNKNOWN);
    if (!asset) {
        return -1;
    }
    off64_t at = 0;
    off64_t size = 0;
    // A negative result means no descriptor, yet start and length are still written; for a missing
    // asset they stay untouched.
    const int fd = AAsset_openFileDescriptor64(asset, &at, &size);
    AAsset_close(asset);  // the descriptor stays open on its own
    *start = at;
    *length = size;
    return fd;
}

}  // namespace eng
