/*
 * Records each message box as an event, then passes it to the one process-wide presenter, if one
 * is set.
 */
#include "engine/platform/MessageBox.hpp"

#include "engine/platform/EventRecorder.hpp"

namespace eng {
namespace {
std::function<void(const std::string&, const std::string&)>& presenter() {
    static std::function<void(const std::string&, const std::string&)> show;
    return show;
}
}  // namespace

void messageBox(const std::string& text, const std::string& title) {
    recordEvent({"messagebox", {{"title", Value(title)}, {"text", Value(text)}}});
    if (presenter()) {
        // The presenter takes the title first, the reverse of this function's own order.
        presenter()(title, text);
    }
}

void setMessageBoxPresenter(std::function<void(const std::string&, const std::string&)> show) {
    presenter() = std::move(show);
}

}  // namespace eng
