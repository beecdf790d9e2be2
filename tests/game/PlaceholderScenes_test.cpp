/*
 * Opens a placeholder scene afresh for each way out of it and expects the main menu every time.
 * Two tables drive the test, one of scenes and one of ways to leave, and nested loops cross them,
 * so a new row in either is tried against the whole of the other.
 */
#include "Classes/PlaceholderScenes.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "Classes/ArtCanvas.hpp"
#include "engine/render/Label.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::GameTest;

class ComingSoonTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        analyticsNowhere();
        start();
    }
};

TEST_F(ComingSoonTest, EveryUnbuiltSceneSaysSoAndBackTheJavaSidesMessageAndHomeLeadToTheMenu) {
    const struct {
        const char* layer;
        std::function<eng::Ptr<eng::Scene>()> scene;
        const char* title;
    } scenes[] = {
        {"GameEngineLayer", GameEngineLayer::scene, "Shoot the fruit"},
    };
    // Art coordinates, converted once to the window point that touch() takes.
    const eng::Vec2 homeButton = ArtCanvas::point(134, 912);
    const struct {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"Back", [&] { back(); }},
        {"bridge message",
         [&] { message(R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":{}})"); }},
        {"home button",
         [&] {
             touch(kDown, homeButton.x, homeButton.y);
             touch(kUp, homeButton.x, homeButton.y);
         }},
    };
    for (const auto& s : scenes) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(s.layer) + " by " + way.name);
            // The previous way out ended on the menu, so the scene has to be built again for each
            // one.
            director().replaceScene(s.scene());
            frames(1);
            ASSERT_EQ(runningLayer(), s.layer);
            bool said = false;
            for (const auto& child : director().runningScene()->children()[0]->children()) {
                if (auto* label = dynamic_cast<eng::Label*>(child.get())) {
                    // Finding the text at position 0 makes this a prefix test: the card may say
                    // more after the sentence, but it must open with the title on a line of its
                    // own.
                    said = label->string().rfind(std::string(s.title) + "\nis still being made.", 0) == 0;
                }
            }
            EXPECT_TRUE(said) << "the card names the scene";
            way.leave();
            frames(2);
            EXPECT_EQ(runningLayer(), "HelloWorld");
        }
    }
}

}  // namespace
