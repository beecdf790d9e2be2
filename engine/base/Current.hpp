#pragma once

namespace eng {

/// Where a service's `instance()` finds the object it answers with: the one the current engine
/// context installed (see engine/context/EngineContext.hpp), else one made on first use for the
/// whole process. That process-wide one is never destroyed, so objects that outlive main() (a
/// test's statics) can still reach it; a host makes a context and never sees it.
template <class T>
class Current {
public:
    static T& get() {
        if (installed_) {
            return *installed_;
        }
        static T* const processWide = new T();
        return *processWide;
    }
    /// Installs `instance` (null: none) and returns what was installed before.
    static T* exchange(T* instance) {
        T* before = installed_;
        installed_ = instance;
        return before;
    }

private:
    static inline T* installed_ = nullptr;
};

}  // namespace eng
