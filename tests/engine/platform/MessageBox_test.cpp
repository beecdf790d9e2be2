/*
 * Checks that a message box is recorded with or without a presenter, and shown by a presenter only
 * while one is set.
 */
#include "engine/platform/MessageBox.hpp"

#include <gtest/gtest.h>

#include "tests/engine/EngineTest.hpp"

namespace eng {
namespace {

class MessageBoxTest : public test::EngineTest {};

TEST_F(MessageBoxTest, IsRecordedAndHandedToThePresenter) {
    std::vector<std::string> shown;
    setMessageBoxPresenter(
        [&](const std::string& title, const std::string& text) { shown.push_back(title + "|" + text); });
    messageBox("AdColony ad Available", "AdColony ad Available");
    // The presenter captures `shown` by reference, so it is removed before that vector goes.
    setMessageBoxPresenter(nullptr);
    // The text comes first and the title second; different strings here reveal a swap.
    messageBox("text", "title");
    EXPECT_EQ(shown, (std::vector<std::string>{"AdColony ad Available|AdColony ad Available"}));
    const auto events = recorder().ofKind("messagebox");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].field("title").asString(), "title");
    EXPECT_EQ(events[1].field("text").asString(), "text");
}

}  // namespace
}  // namespace eng
