#pragma once

#include <functional>
#include <string>

namespace eng {

/// Shows a message box (text and title). The call is recorded as a `messagebox` event and handed
/// to the host's presenter, which shows it without stopping the game (none in the headless host).
void messageBox(const std::string& text, const std::string& title);

/// Installs the host's way of showing a message box (null: none).
void setMessageBoxPresenter(std::function<void(const std::string& title, const std::string& text)> presenter);

}  // namespace eng
