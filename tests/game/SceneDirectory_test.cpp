#include "Classes/shell/SceneDirectory.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "Classes/kit/Globals.hpp"
#include "Classes/kit/SceneRoute.hpp"
#include "tests/game/GameTest.hpp"

namespace {

using game::test::GameTest;

class SceneDirectoryTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        analyticsNowhere();
    }
};

TEST_F(SceneDirectoryTest, EveryRowBuildsItsSceneAndTheRouteFindsIt) {
    for (const SceneDirectory::Entry& e : SceneDirectory::entries()) {
        SCOPED_TRACE(e.name);
        for (const int character : {2, 3}) {
            var_select_char = character;
            eng::Ptr<eng::Scene> made = e.make();
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->layerClassName(), e.name);
            if (!e.takesCharacter) {
                break;
            }
        }
        eng::Ptr<eng::Scene> routed = SceneRoute::sceneNamed(e.name);
        ASSERT_NE(routed, nullptr);
        EXPECT_EQ(routed->layerClassName(), e.name);
    }
    EXPECT_EQ(SceneRoute::sceneNamed("NoSuchScene"), nullptr);
    EXPECT_EQ(log().errorLines.back(), "scene route: no scene NoSuchScene to go to");
}

TEST_F(SceneDirectoryTest, TheHeadlessDocsListTheScenesOfTheTable) {
    std::ifstream docs(SNIFFLE_SOURCE_DIR "/docs/headless.md");
    ASSERT_TRUE(docs) << "docs/headless.md";
    std::stringstream text;
    text << docs.rdbuf();
    std::smatch row;
    const std::string all = text.str();
    ASSERT_TRUE(std::regex_search(all, row, std::regex(R"(\| `--scene CLASS` \|([^|]*)\|)")));
    std::vector<std::string> listed;
    const std::string cell = row[1];
    const std::regex name("`([A-Za-z_]+)`");
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), name); it != std::sregex_iterator(); ++it) {
        listed.push_back((*it)[1]);
    }
    EXPECT_EQ(listed, SceneDirectory::names());
}

}  // namespace
