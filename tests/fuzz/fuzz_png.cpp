// The PNG loader: any bytes as a picture. A decoded picture has the size it says, premultiplied.
#include "engine/render/Image.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto image = eng::decodePng(fuzz::text(data, size), &error);
    // A picture read without libpng is the one libpng reads.
    if (const auto plain = eng::decodePlainPng(fuzz::text(data, size))) {
        const auto read = eng::decodePngWithLibpng(fuzz::text(data, size), nullptr);
        fuzz::require(read && read->width == plain->width && read->height == plain->height &&
                      read->rgba == plain->rgba);
    }
    if (!image) {
        fuzz::require(!error.empty());  // every refusal says why
        return 0;
    }
    fuzz::require(image->width > 0 && image->height > 0);
    fuzz::require(image->rgba.size() == static_cast<std::size_t>(image->width) * image->height * 4);
    for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
        const auto a = image->rgba[i + 3];
        fuzz::require(image->rgba[i] <= a && image->rgba[i + 1] <= a && image->rgba[i + 2] <= a);
    }
    return 0;
}
