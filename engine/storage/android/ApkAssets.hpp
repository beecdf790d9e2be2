#pragma once

#include <optional>
#include <string>

#include "engine/storage/FileUtils.hpp"

struct AAssetManager;

namespace eng {

/// The assets packed in the application's package, read through the platform's asset manager
/// (the Java side hands it over; it lives as long as the application). FileUtils answers for
/// every path under `kRoot` through it.
class ApkAssets final : public AssetSource {
public:
    /// The assets folder the game sees on a phone, the name Android's own tools give it.
    static constexpr const char* kRoot = "/android_asset";

    explicit ApkAssets(AAssetManager* manager) : manager_(manager) {}

    bool exists(const std::string& relative) const override;
    std::optional<std::string> read(const std::string& relative) const override;

    /// A file descriptor onto an asset stored uncompressed in the package (sounds are), with
    /// where in it the asset starts and how long it is; -1 when the asset is missing or
    /// compressed. The caller closes the descriptor.
    int openDescriptor(const std::string& relative, long long* start, long long* length) const;

private:
    AAssetManager* manager_;
};

}  // namespace eng
