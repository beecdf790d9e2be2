/*
 * Holds the table of scenes to what depends on it: the scenes its rows build, the route that looks
 * them up by name, and the list in the headless docs. A row that is renamed or added has to agree
 * with all of these.
 */
#include "Classes/shell/SceneDirectory.hpp"

#include <gtest/gtest.h>

#include <fstream>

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
        // A scene that takes a character is built for both 2 and 3; for the others the choice
        // makes no difference, so the break below ends after one build.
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
    // An unknown name gives null and also logs an error, which must be the latest one.
    EXPECT_EQ(log().errorLines.back(), "scene route: no scene NoSuchScene to go to");
}

TEST_F(SceneDirectoryTest, TheHeadlessDocsListTheScenesOfTheTable) {
    std::ifstream docs(SNIFFLE_SOURCE_DIR "/docs/headless.md");
    ASSERT_TRUE(docs) << "docs/headless.md";
    std::string line;
    // The empty body is intended: the loop ends with the wanted row still in line.
    while (std::getline(docs, line) && line.rfind("| `--scene CLASS` |", 0) != 0) {
    }
    ASSERT_FALSE(line.empty()) << "the docs have no row for --scene";
    // The row's second cell: "start at this scene instead of the splash: `A`, `B`, …".
    const std::size_t from = line.find('|', 2) + 1, to = line.find('|', from);
    const std::string cell = line.substr(from, to - from);
    std::vector<std::string> listed;
    for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
        const std::size_t close = cell.find('`', open + 1);
        listed.push_back(cell.substr(open + 1, close - open - 1));
        // Steps past the closing backtick, which would otherwise be taken for the next opening
        // one.
        open = close + 1;
    }
    // Order and number count as well as the names, so another word in backticks in that cell would
    // fail this.
    EXPECT_EQ(listed, SceneDirectory::names());
}

}  // namespace
