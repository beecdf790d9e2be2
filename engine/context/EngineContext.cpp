#include "engine/context/EngineContext.hpp"

namespace eng {

// The members do the work: made in declaration order, destroyed in reverse.
EngineContext::EngineContext() = default;

EngineContext::~EngineContext() = default;

}  // namespace eng
