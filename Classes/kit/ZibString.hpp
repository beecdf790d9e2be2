#pragma once

#include <string>
#include <vector>

#include "engine/actions/Animate.hpp"
#include "engine/base/Ref.hpp"

/// An engine string object.
class ZibStringObject : public eng::Ref {
public:
    explicit ZibStringObject(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

struct ZibString {
    /// A new string object holding the printf-formatted text.
    static eng::Ptr<ZibStringObject> stringWithFormat(const char* format, ...)
        __attribute__((format(printf, 1, 2)));
    static const char* fetchstring(const ZibStringObject* string) {
        return string ? string->text().c_str() : "";
    }
};

/// An ordered array of engine objects; it holds a reference to each.
class ZibArray : public eng::Ref {
public:
    static eng::Ptr<ZibArray> create() { return eng::make<ZibArray>(); }
    static void setObject(ZibArray* array, const eng::Ptr<eng::Ref>& object) {
        array->objects_.push_back(object);
    }
    std::size_t count() const { return objects_.size(); }
    eng::Ref* objectAtIndex(std::size_t i) const { return objects_[i].get(); }

private:
    std::vector<eng::Ptr<eng::Ref>> objects_;
};

struct ZibFrameAnimation {
    /// An animate action: one frame per file name in the array (whole images, loaded through the
    /// caches now), `delay` seconds each, played once; the sprite keeps the last frame.
    static eng::Ptr<eng::Animate> applyFrame(float delay, const ZibArray* files);
};
