#include "Classes/kit/ZibString.hpp"

#include <cstdarg>
#include <cstdio>

#include "engine/render/TextureCache.hpp"

using namespace eng;

Ptr<ZibStringObject> ZibString::stringWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) {
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    return make<ZibStringObject>(std::move(text));
}

Ptr<Animate> ZibFrameAnimation::applyFrame(float delay, const ZibArray* files) {
    std::vector<Ptr<Ref>> frames;
    const std::size_t count = files ? files->count() : 0;  // read once
    for (std::size_t i = 0; i < count; ++i) {
        if (const auto* name = dynamic_cast<const ZibStringObject*>(files->objectAtIndex(i))) {
            frames.push_back(SpriteFrameCache::instance().spriteFrameByName(name->text()));
        }
    }
    return Animate::create(Animation::create(std::move(frames), delay));
}
