#pragma once

#include <cassert>
#include <cstddef>
#include <utility>

namespace eng {

/// Base of every engine object: an intrusive reference count, starting at zero.
/// Objects are owned through Ptr<T>; a parent holds its children and a node its actions, so game
/// code never retains or releases by hand.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() const noexcept { ++refCount_; }
    void release() const noexcept {
        assert(refCount_ > 0);
        if (--refCount_ == 0) {
            delete this;
        }
    }
    int refCount() const noexcept { return refCount_; }

private:
    mutable int refCount_ = 0;
};

/// Smart handle over a Ref: copies retain, destruction releases. Converts to Ptr<Base>.
template <class T>
class Ptr {
public:
    Ptr() noexcept = default;
    Ptr(std::nullptr_t) noexcept {}
    Ptr(T* object) noexcept : object_(object) {
        if (object_) {
            object_->retain();
        }
    }
    Ptr(const Ptr& other) noexcept : Ptr(other.object_) {}
    Ptr(Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    Ptr(const Ptr<U>& other) noexcept : Ptr(other.get()) {}
    template <class U>
    Ptr(Ptr<U>&& other) noexcept : object_(other.detach()) {}
    ~Ptr() { reset(); }

    Ptr& operator=(Ptr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    void reset() noexcept {
        if (T* old = std::exchange(object_, nullptr)) {
            old->release();
        }
    }
    /// Gives up ownership without releasing; the caller takes over the reference.
    T* detach() noexcept { return std::exchange(object_, nullptr); }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    friend bool operator==(const Ptr& a, const Ptr& b) noexcept { return a.object_ == b.object_; }
    friend bool operator==(const Ptr& a, std::nullptr_t) noexcept { return a.object_ == nullptr; }

private:
    T* object_ = nullptr;
};

/// Creates a new object owned by the returned handle.
template <class T, class... Args>
Ptr<T> make(Args&&... args) {
    return Ptr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace eng
