#include "engine/render/Image.hpp"

#include <png.h>
#if SNIFFLE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/storage/FileUtils.hpp"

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

// Pictures are at most this wide and high.
constexpr std::uint32_t kMaxSide = 16384;

// A PNG's four-byte numbers (chunk lengths, checksums, sides) are big-endian.
std::uint32_t bigEndian(const unsigned char* q) {
    return (std::uint32_t{q[0]} << 24) | (std::uint32_t{q[1]} << 16) | (std::uint32_t{q[2]} << 8) | q[3];
}

#if SNIFFLE_LIBDEFLATE

// Chunks that change no pixel of an RGBA picture read as sRGB (as libpng reads it here): an sRGB
// chunk says the pixels are that already (our own saved pictures carry one).
bool harmless(std::string_view type) {
    return type == "sRGB" || type == "bKGD" || type == "pHYs" || type == "tIME" || type == "tEXt" ||
           type == "zTXt" || type == "iTXt";
}

// Undoes a row's filter in place; `prior` is the row above, unfiltered (zeros above the first).
void unfilterRow(unsigned filter, unsigned char* row, const unsigned char* prior, std::size_t stride,
                 std::size_t bpp) {
    const auto add = [](unsigned char& v, int d) { v = static_cast<unsigned char>(v + d); };
    switch (filter) {
        case 1:  // sub
            for (std::size_t i = bpp; i < stride; ++i) {
                add(row[i], row[i - bpp]);
            }
            break;
        case 2:  // up
            for (std::size_t i = 0; i < stride; ++i) {
                add(row[i], prior[i]);
            }
            break;
        case 3:  // average
            for (std::size_t i = 0; i < stride; ++i) {
                add(row[i], ((i >= bpp ? row[i - bpp] : 0) + prior[i]) / 2);
            }
            break;
        case 4:  // Paeth
            for (std::size_t i = 0; i < stride; ++i) {
                const int a = i >= bpp ? row[i - bpp] : 0, b = prior[i], c = i >= bpp ? prior[i - bpp] : 0;
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                add(row[i], pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
            }
            break;
        default:  // none
            break;
    }
}
#endif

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
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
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

std::optional<Image> decodePlainPng(std::string_view bytes) {
#if SNIFFLE_LIBDEFLATE
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        return std::nullopt;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::uint32_t width = 0, height = 0;
    std::size_t channels = 0;               // bytes a pixel: 4 RGBA, 3 RGB, 1 an index into the palette
    std::vector<unsigned char> compressed;  // the IDAT chunks' data, one zlib stream
    bool dataEnded = false;
    // A palette picture's colours, as RGBA: PLTE gives each entry's RGB, tRNS the alphas of the
    // first entries (the rest are opaque).
    std::vector<std::uint8_t> palette;
    bool transparency = false;
    for (std::size_t at = sizeof kSignature;;) {
        if (bytes.size() - at < 12) {
            return std::nullopt;  // no IEND
        }
        const std::uint32_t length = bigEndian(p + at);
        if (length > bytes.size() - at - 12) {
            return std::nullopt;
        }
        const unsigned char* type = p + at + 4;
        const unsigned char* body = type + 4;
        if (libdeflate_crc32(0, type, std::size_t{length} + 4) != bigEndian(body + length)) {
            return std::nullopt;
        }
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        if (at == sizeof kSignature) {
            if (name != "IHDR" || length != 13) {
                return std::nullopt;
            }
            width = bigEndian(body);
            height = bigEndian(body + 4);
            channels = body[9] == 6 ? 4 : body[9] == 2 ? 3 : body[9] == 3 ? 1 : 0;  // RGBA, RGB, palette
            const bool plain = body[8] == 8 && body[10] == 0 && body[11] == 0 && body[12] == 0;
            if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || channels == 0 ||
                !plain) {
                return std::nullopt;
            }
        } else if (channels == 1 && name == "PLTE") {
            if (!palette.empty() || !compressed.empty() || length == 0 || length % 3 != 0 ||
                length > 256 * 3) {
                return std::nullopt;
            }
            for (std::size_t i = 0; i < length; i += 3) {
                palette.insert(palette.end(), {body[i], body[i + 1], body[i + 2], 255});
            }
        } else if (channels == 1 && name == "tRNS") {
            if (palette.empty() || transparency || !compressed.empty() || length > palette.size() / 4) {
                return std::nullopt;
            }
            transparency = true;
            for (std::size_t i = 0; i < length; ++i) {
                palette[i * 4 + 3] = body[i];
            }
        } else if (name == "IDAT") {
            if (dataEnded || (channels == 1 && palette.empty())) {
                return std::nullopt;
            }
            compressed.insert(compressed.end(), body, body + length);
        } else if (name == "IEND") {
            break;
        } else if (harmless(name)) {
            dataEnded = !compressed.empty();
        } else {
            return std::nullopt;
        }
        at += 12 + std::size_t{length};
    }
    const std::size_t stride = std::size_t{width} * channels;
    const std::size_t filtered = std::size_t{height} * (stride + 1);  // a filter byte, then a row
    // Deflate makes at most 1032 bytes of each: a header asking for more than its data can give
    // gets nothing allocated for it here.
    if (compressed.empty() || compressed.size() * 1032 < filtered) {
        return std::nullopt;
    }
    // The rows inflate into the picture's own buffer and are unfiltered and laid out there: no
    // second buffer of the picture's size is made, filled and given back.
    const std::size_t pixels = std::size_t{width} * height * 4;
    Image image{static_cast<int>(width), static_cast<int>(height), {}};
    image.rgba.resize(std::max(filtered, pixels));
    unsigned char* const at = image.rgba.data();
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    std::size_t read = 0, written = 0;
    if (!inflater ||
        libdeflate_zlib_decompress_ex(inflater.get(), compressed.data(), compressed.size(), at, filtered,
                                      &read, &written) != LIBDEFLATE_SUCCESS ||
        read != compressed.size() || written != filtered) {
        return std::nullopt;
    }
    const std::vector<unsigned char> zeros(stride, 0);
    for (std::size_t y = 0; y < height; ++y) {
        unsigned char* row = at + y * (stride + 1);
        if (row[0] > 4) {
            return std::nullopt;
        }
        if (channels == 4) {
            // Each row moves up over the filter bytes before it, from the top down, so the row
            // above is in its place already when this one is unfiltered against it.
            unfilterRow(row[0], row + 1, y > 0 ? at + (y - 1) * stride : zeros.data(), stride, channels);
            std::memmove(at + y * stride, row + 1, stride);
        } else {
            unfilterRow(row[0], row + 1, y > 0 ? row - stride : zeros.data(), stride, channels);
        }
    }
    if (channels == 4) {
        image.rgba.resize(pixels);
        premultiply(image.rgba);
        return image;
    }
    // Each pixel spreads to four bytes, from the last one back, so that no pixel is written over
    // before it is read: an opaque one with alpha 255 (which premultiplying leaves as it is), a
    // palette index as its entry's colour.
    for (std::size_t y = height; y-- > 0;) {
        const unsigned char* from = at + y * (stride + 1) + 1;
        unsigned char* to = at + y * std::size_t{width} * 4;
        for (std::size_t x = width; x-- > 0;) {
            if (channels == 1) {
                const std::size_t entry = std::size_t{from[x]} * 4;
                if (entry >= palette.size()) {
                    return std::nullopt;  // an index past the palette
                }
                std::memcpy(to + x * 4, palette.data() + entry, 4);
                continue;
            }
            const unsigned char r = from[x * 3], g = from[x * 3 + 1], b = from[x * 3 + 2];
            to[x * 4] = r;
            to[x * 4 + 1] = g;
            to[x * 4 + 2] = b;
            to[x * 4 + 3] = 255;
        }
    }
    if (channels == 1 && transparency) {
        premultiply(image.rgba);
    }
    return image;
#else
    (void)bytes;
    return std::nullopt;
#endif
}

std::optional<Image> readPngFile(const std::filesystem::path& file, int maxSide, std::string* error) {
    auto refuse = [error](std::string why) {
        if (error) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    // The signature, then IHDR (which comes first): its length, type, width and height.
    static constexpr unsigned char kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    const std::optional<std::string> head = FileUtils::instance().readFile(file, 24);
    if (!head) {
        return refuse("the file cannot be read");
    }
    if (head->size() < 24 || std::memcmp(head->data(), kStart, sizeof kStart) != 0) {
        return refuse("not a PNG file");
    }
    const auto* sides = reinterpret_cast<const unsigned char*>(head->data()) + 16;
    const std::uint64_t width = bigEndian(sides), height = bigEndian(sides + 4);
    const auto max = static_cast<std::uint64_t>(maxSide);
    if (width > max || height > max) {
        return refuse("its header gives " + std::to_string(width) + "x" + std::to_string(height) +
                      " pixels, more than the " + std::to_string(maxSide) + "x" + std::to_string(maxSide) +
                      " it may have");
    }
    // Uncompressed rows of 8-bit RGBA (what the game writes) with their filter bytes, deflate's five
    // bytes a block of 65535, and 1 MiB for every other chunk: no such PNG of these sides needs more.
    const std::uint64_t rows = (width * 4 + 1) * height;
    const std::uint64_t most = rows + rows / 65535 * 5 + (std::uint64_t{1} << 20);
    // Read one byte past the bound to see a file that exceeds it; on a 32-bit phone a bound past
    // what size_t holds is cut to the largest read there is, not wrapped round to a small one.
    const auto limit =
        static_cast<std::size_t>(std::min<std::uint64_t>(most + 1, std::numeric_limits<std::size_t>::max()));
    const std::optional<std::string> bytes = FileUtils::instance().readFile(file, limit);
    if (!bytes) {
        return refuse("the file cannot be read");
    }
    if (bytes->size() > most) {
        return refuse("the file is larger than a " + std::to_string(width) + "x" + std::to_string(height) +
                      " picture can be stored in (" + std::to_string(most) + " bytes)");
    }
    return decodePng(*bytes, error);
}

std::optional<Image> decodePng(std::string_view bytes, std::string* error) {
    if (std::optional<Image> plain = decodePlainPng(bytes)) {
        return plain;
    }
    return decodePngWithLibpng(bytes, error);
}

std::optional<Image> decodePngWithLibpng(std::string_view bytes, std::string* error) {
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
