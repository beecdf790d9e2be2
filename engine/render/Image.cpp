#include "engine/render/Image.hpp"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace eng {

namespace {
// Each colour channel times alpha / 255, rounded to nearest, a pixel as one 32-bit word: red and
// blue side by side in 16-bit lanes, then green. With t = x + 128, (t + (t >> 8)) >> 8 is x / 255
// rounded, exactly, for x up to 255 · 255: no division, and the compiler makes vector code of it
// (a fifth of the time the per-channel division took).
void premultiply(std::vector<std::uint8_t>& rgba) {
    static_assert(std::endian::native == std::endian::little, "a pixel's bytes R, G, B, A from the low end");
    std::uint8_t* bytes = rgba.data();
    for (std::size_t i = 0; i + 4 <= rgba.size(); i += 4) {
        std::uint32_t v;
        std::memcpy(&v, bytes + i, 4);
        const std::uint32_t a = v >> 24;
        std::uint32_t rb = (v & 0x00ff00ffu) * a + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        std::uint32_t g = ((v >> 8) & 0xffu) * a + 0x80u;
        g = ((g + (g >> 8)) >> 8) & 0xffu;
        v = rb | (g << 8) | (a << 24);
        std::memcpy(bytes + i, &v, 4);
    }
}

// Reads the header into `png`; false (and why) for bytes that are no PNG or an absurd size.
bool beginPng(std::string_view bytes, png_image& png, std::string* error) {
    png = png_image{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        if (error) {
            *error = png.message;
        }
        return false;
    }
    // Refuse absurd headers before allocating for them.
    if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
        if (error) {
            *error = "image size " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                     " is out of range";
        }
        png_image_free(&png);
        return false;
    }
    return true;
}
}  // namespace

std::optional<ImageSize> pngSize(std::string_view bytes, std::string* error) {
    png_image png;
    if (!beginPng(bytes, png, error)) {
        return std::nullopt;
    }
    const ImageSize size{static_cast<int>(png.width), static_cast<int>(png.height)};
    png_image_free(&png);
    return size;
}

std::optional<Image> decodePng(std::string_view bytes, std::string* error) {
    png_image png;
    if (!beginPng(bytes, png, error)) {
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        if (error) {
            *error = png.message;
        }
        png_image_free(&png);
        return std::nullopt;
    }
    premultiply(image.rgba);
    return image;
}

std::optional<std::string> encodePng(const Image& premultiplied, std::string* error) {
    if (premultiplied.empty()) {
        if (error) {
            *error = "no pixels to save";
        }
        return std::nullopt;
    }
    std::vector<std::uint8_t> straight = premultiplied.rgba;
    for (std::size_t i = 0; i < straight.size(); i += 4) {
        const unsigned a = straight[i + 3];
        for (int c = 0; c < 3; ++c) {
            auto& v = straight[i + static_cast<std::size_t>(c)];
            v = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (v * 255u + a / 2) / a));
        }
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(premultiplied.width);
    png.height = static_cast<png_uint_32>(premultiplied.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, straight.data(), 0, nullptr)) {
        if (error) {
            *error = png.message;
        }
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, straight.data(), 0, nullptr)) {
        if (error) {
            *error = png.message;
        }
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

void flipRows(Image& image) {
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> row(stride);
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = image.rgba.data() + static_cast<std::size_t>(top) * stride;
        std::uint8_t* b = image.rgba.data() + static_cast<std::size_t>(bottom) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

}  // namespace eng
