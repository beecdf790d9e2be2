/*
 * These tests feed small scripts to a `ScriptRunner` and compare what comes out: the text of the
 * trace, the error returned, or the files written. `traceOf` builds a new world for each run, with
 * a layer holding one sprite, a bridge listener and a fake game module, and directs log lines and
 * engine events into one trace. The layer and the module log the input that reaches them, so a
 * command can be followed from its script line to its trace line. Global engine state is reset
 * before and after each run, which is what lets two runs be compared byte for byte.
 */
#include "hosts/headless/Script.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/bridge/MessageBridge.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Transitions.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/storage/FileUtils.hpp"
#include "hosts/headless/Trace.hpp"
#include "tests/engine/render/RenderTest.hpp"

namespace host {
namespace {

/// Stands in for the game: the module's input reaches the engine (and the scene below) as in the
/// game; the game's own entry points are only noted.
struct FakeModule final : GameModule {
    // Holds only a reference, so the renderer has to outlive the module.
    explicit FakeModule(eng::Renderer& screen) : screen_(screen) {}
    eng::Renderer* renderer() override { return &screen_; }
    void surfaceCreated(int w, int h) override { eng::logDebug("surface %dx%d", w, h); }
    // Going to the background has to leave an audio line in the trace, so this calls the engine's
    // audio instead of logging; the first test looks for `pauseMusic`.
    void didEnterBackground() override { eng::audio().pauseBackgroundMusic(); }
    void willEnterForeground() override { eng::audio().resumeBackgroundMusic(); }
    void javaEntry(const std::string& name, const std::string& arg) override {
        eng::logDebug("java %s(%s)", name.c_str(), arg.c_str());
    }
    eng::Renderer& screen_;
};

/// A layer that reports what reaches it, the way a game scene would.
class Playground : public eng::Layer {
public:
    // Turns on the three kinds of input that the overrides below report.
    Playground() {
        setTouchEnabled(true);
        setKeypadEnabled(true);
        setAccelerometerEnabled(true);
    }
    void touchesBegan(const eng::TouchList& t) override {
        const eng::Vec2 p = t[0]->location();
        eng::logDebug("began %.1f %.1f", p.x, p.y);
    }
    // The end of a touch leaves two marks, a sound and a random draw. The remainder keeps the draw
    // between 0 and 10, so after the script's `random 4` the line reads "draw 4" (4 % 11).
    void touchesEnded(const eng::TouchList&) override {
        eng::audio().playEffect("Button.m4a", false);
        eng::logDebug("draw %u", eng::randomU32() % 11);
    }
    void keyBackClicked() override { eng::logDebug("back"); }
    void didAccelerate(const eng::Acceleration& a) override { eng::logDebug("tilt %.2f", a.x); }
};

class ScriptTest : public eng::test::RenderTest {
protected:
    /// Runs the script in a fresh world and returns the trace.
    std::string traceOf(const std::string& script, std::optional<ScriptError>* error = nullptr) {
        // Clears what an earlier run left in the engine's globals. Without this, frame numbers,
        // sound ids and random draws could carry over and the second trace would differ from the
        // first.
        eng::Director::instance().reset();
        eng::setRandomSource(nullptr);
        eng::setAudioEngine(nullptr);
        std::ostringstream out;
        Trace trace(out);
        // The recorder, the log sink and the listener are in place before the scene starts, so the
        // trace also catches the scene change itself.
        eng::setEventRecorder(&trace);
        auto old = eng::setLogSink(std::make_unique<Trace::Sink>(trace));
        eng::Director::instance().setListener(&trace);
        eng::Director::instance().setRenderer(&renderer());
        eng::Ptr<eng::Scene> scene = eng::Scene::createWith(eng::make<Playground>());
        eng::Ptr<eng::Sprite> sprite = eng::Sprite::create("tile.png");
        sprite->setPosition(160, 240);
        // The layer was given no tag, so looking up `kNoTag` finds it. The sprite gets z 0 and tag
        // 7, and the dump test reads that tag back.
        scene->getChildByTag(eng::Node::kNoTag)->addChild(sprite, 0, 7);
        // Logs the number it receives, which shows that the message got through: parameter 7 must
        // appear as "bridge 7".
        eng::MessageBridge::instance().add(
            "HelloWorldSelectors", "ChangeLabelSelector", scene.get(), [](eng::Node*, const eng::Value& v) {
                eng::logDebug("bridge %lld", static_cast<long long>(v.asInt()));
            });
        eng::Director::instance().runWithScene(scene);
        FakeModule module(renderer());
        ScriptRunner runner(module, view());
        const auto result = runner.run(script);
        if (error) {
            *error = result;
        }
        // The trace and its stream are locals, so the sink and the recorder that point at them are
        // replaced before the function returns. The director is reset while both still exist.
        eng::MessageBridge::instance().clear();
        eng::Director::instance().reset();
        eng::setLogSink(std::move(old));
        eng::setEventRecorder(&recorder());
        return out.str();
    }
    void SetUp() override {
        RenderTest::SetUp();
        // The sprite's size comes from this 20 by 20 picture, and the box numbers in the dump test
        // depend on it.
        writeImage("tile.png", 20, 20, {255, 0, 0, 255});
    }
};

// The times expected below follow from these lines. Frame 1 ends at 0.017 s, the tap takes one
// more frame, and `wait 0.5` adds 30, giving frame 32 at 0.533 s. The next `frames 1` gives frame
// 33 at 0.550 s, where the lines from `java` to `up` all happen. The canvas centre 384 512 arrives
// at the layer as 160 240.
const char* kScript = R"(# the host's commands, once each
frames 1
tap 384 512          # the centre of the art canvas
wait 0.5
back
tilt 0.5
message {"calling_method_name":"ChangeLabelSelector","calling_method_params":7}
frames 1
java ScaleMyView 90
background
foreground
random 4
down 0 0 1
move 768 1024 1
up 768 1024 1
drag 100 100 300 300 0.2 4
)";

TEST_F(ScriptTest, EveryCommandLeavesItsTraceAndASecondRunIsTheSameByteForByte) {
    std::optional<ScriptError> error;
    const std::string first = traceOf(kScript, &error);
    ASSERT_FALSE(error) << error->line << ": " << error->message;
    const std::string second = traceOf(kScript);
    EXPECT_EQ(first, second);
    // The raw strings use the delimiter x because the `java ScaleMyView(90)` line contains a
    // bracket followed by a quote, which would end a plain raw string. The message is logged in
    // frame 32 but delivered in frame 33, so a bridge listener hears it on the next frame.
    for (
        const char* expected : {
            R"x({"t":0.017,"frame":1,"ev":"scene","class":"Playground"})x",
            R"x({"t":0.017,"frame":1,"ev":"log","text":"began 160.0 240.0"})x",
            R"x({"t":0.033,"frame":2,"ev":"audio","op":"playEffect","file":"Button.m4a","loop":false,"id":1})x",
            R"x({"t":0.533,"frame":32,"ev":"log","text":"back"})x",
            R"x({"t":0.533,"frame":32,"ev":"log","text":"tilt 0.50"})x",
            R"x({"t":0.533,"frame":32,"ev":"log","text":"{\"calling_method_name\":\"ChangeLabelSelector\",\"calling_method_params\":7}"})x",
            R"x({"t":0.550,"frame":33,"ev":"log","text":"bridge 7"})x",
            R"x({"t":0.550,"frame":33,"ev":"log","text":"java ScaleMyView(90)"})x",
            R"x({"t":0.550,"frame":33,"ev":"audio","op":"pauseMusic"})x",
            R"x({"t":0.550,"frame":33,"ev":"log","text":"began 0.0 0.0"})x",
            R"x({"t":0.550,"frame":33,"ev":"log","text":"draw 4"})x",
        }) {
        // The added newline makes the expected text match up to the end of its trace line, so
        // extra fields at the end would fail.
        EXPECT_NE(first.find(std::string(expected) + "\n"), std::string::npos) << expected << "\nin\n"
                                                                               << first;
    }
}

TEST_F(ScriptTest, ABadLineStopsTheRunBeforeAnythingHappensAndNamesTheLine) {
    const struct {
        const char* script;
        int line;
        const char* message;
    } cases[] = {
        {"frames 1\nwait\n", 2, "'wait' takes 1 numbers, not 0"},
        {"tap 1 two\n", 1, "'two' is not a number"},
        {"\n\nfly 1 2\n", 3, "unknown command 'fly'"},
        {"frames 1.5\n", 1, "'1.5' is not a whole number in range"},
        {"random -1\n", 1, "'-1' is not a 32-bit unsigned value"},
        {"message\n", 1, "'message' needs the text of the message"},
        {"child\n", 1, "'child' takes 1 number, not 0"},
        {"child 60 2\n", 1, "'child' takes 1 number, not 2"},
        {"child soon\n", 1, "'soon' is not a number"},
        {"child -1\n", 1, "a time must be between 0 and 86400 seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::optional<ScriptError> error;
        const std::string trace = traceOf(c.script, &error);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->line, c.line);
        EXPECT_EQ(error->message, c.message);
        // In the first case the bad line comes after a valid `frames 1`. An empty trace therefore
        // shows that the whole script is checked before its first line runs.
        EXPECT_TRUE(trace.empty()) << "nothing ran: " << trace;
    }
}

TEST_F(ScriptTest, AFingerNumberOrASurfaceSizeOutOfRangeIsABadLineAndAPointMayBeAnyFiniteNumber) {
    const char* finger = "is not a finger number (a whole number from 0 to 2147483647)";
    const char* surface = "'surface' takes W H from 16 16 to 4096 4096, not ";
    // Finger numbers go up to the largest int, 2147483647, and one more is refused, as are
    // fractions and values far beyond the range. Coordinates have no such limit, so 1e300 passes
    // as a point but not as a finger or a surface side. "nan" fails earlier, as no number at all,
    // and so gets a different message.
    const struct {
        const char* line;
        std::string refusal;  // empty: the line runs
    } cases[] = {
        {"down 1 1 0", ""},
        {"up 1 1 2147483647", ""},
        {"move 1 1 2147483648", std::string("'2147483648' ") + finger},
        {"cancel 1 1 -1", std::string("'-1' ") + finger},
        {"down 100 100 1e20", std::string("'1e20' ") + finger},
        {"down 1 1 1.5", std::string("'1.5' ") + finger},
        {"down 1 1 1e300", std::string("'1e300' ") + finger},
        {"down 1 1 -1e300", std::string("'-1e300' ") + finger},
        {"down 1 1 nan", "'nan' is not a number"},
        {"down 1e300 -1e300 1", ""},
        {"move -1e300 1e300", ""},
        {"surface 16 16", ""},
        {"surface 4096 4096", ""},
        {"surface 15 480", std::string(surface) + "15 480"},
        {"surface 320 4097", std::string(surface) + "320 4097"},
        {"surface 16384 16384", std::string(surface) + "16384 16384"},
        {"surface 1e300 480", std::string(surface) + "1e300 480"},
        {"surface -1e300 480", std::string(surface) + "-1e300 480"},
        {"surface nan 480", "'nan' is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::optional<ScriptError> error;
        traceOf(std::string(c.line) + "\n", &error);
        // An empty refusal means the line has to run, so there is no message to compare.
        if (c.refusal.empty()) {
            EXPECT_FALSE(error) << error->message;
            continue;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message, c.refusal);
    }
}

TEST_F(ScriptTest, AChildHandedAGameThatIsNoMiniGameEndsAtOnceAndTouchesNothing) {
    std::optional<ScriptError> error;
    // If `child 5` played for its five seconds, the tap would come much later. Its log line must
    // still carry frame 1 and time 0.017.
    const std::string trace = traceOf("frames 1\nchild 5\ntap 384 512\n", &error);
    ASSERT_FALSE(error) << error->line << ": " << error->message;
    EXPECT_NE(trace.find(R"x({"t":0.017,"frame":1,"ev":"log","text":"began 160.0 240.0"})x"),
              std::string::npos)
        << "the tap after it came at once, and the only touch is the tap's:\n"
        << trace;
    // The first and the last match are the same, so there is exactly one touch in the trace.
    EXPECT_EQ(trace.find("began"), trace.rfind("began")) << trace;
}

TEST_F(ScriptTest, TheDumpHasEveryFieldOfEveryNodeAndTheScreenshotIsWritten) {
    const auto dump = dataDir() / "scene.json";
    const auto shot = dataDir() / "shot.png";
    std::optional<ScriptError> error;
    traceOf("frames 2\ndump " + dump.string() + "\nscreenshot " + shot.string() + "\n", &error);
    ASSERT_FALSE(error);
    const auto text = eng::FileUtils::instance().readFile(dump);
    ASSERT_TRUE(text);
    std::string jsonError;
    const auto parsed = eng::parseJson(*text, nullptr, 64);
    ASSERT_TRUE(parsed) << *text;
    // Goes from the scene to its layer and on to the sprite, the only node that `traceOf` adds
    // below the layer.
    const eng::Value& sprite = (*parsed)["children"][0]["children"][0];
    const char* fields[] = {"type", "tag",  "z",       "pos",     "anchor", "scale",
                            "rot",  "size", "visible", "opacity", "color",  "image",
                            "text", "flip", "actions", "bbox",    "world",  "children"};
    // Equal sizes together with each name being present mean that the node has exactly these
    // fields; an added one fails here.
    EXPECT_EQ(sprite.size(), std::size(fields));
    for (const char* f : fields) {
        EXPECT_TRUE(sprite.asDictionary().count(f)) << f;
    }
    EXPECT_EQ(sprite["type"].asString(), "Sprite");
    EXPECT_EQ(sprite["tag"].asInt(), 7);
    EXPECT_EQ(sprite["image"].asString(), "tile.png");
    EXPECT_TRUE(sprite["text"].isNull());
    EXPECT_EQ(sprite["pos"][0].asDouble(), 160);
    EXPECT_EQ(sprite["bbox"][2].asDouble(), 20);
    // The sprite's centre is at 160 and it is 20 wide, so its left edge is at 160 - 10 = 150.
    EXPECT_EQ(sprite["world"][0].asDouble(), 150) << "the box in window points";
    EXPECT_EQ(sprite["world"][3].asDouble(), 20);
    EXPECT_EQ((*parsed)["type"].asString(), "Scene");
    EXPECT_EQ((*parsed)["children"][0]["type"].asString(), "Playground");
    // The keys come in the documented order.
    EXPECT_LT(text->find("\"type\""), text->find("\"tag\""));
    // The order is checked in the raw text, where `find` stops at the first match, which belongs
    // to the root node.
    EXPECT_LT(text->find("\"bbox\""), text->find("\"world\""));
    EXPECT_LT(text->find("\"world\""), text->find("\"children\""));
    EXPECT_TRUE(eng::FileUtils::instance().isFileExist(shot));
}

TEST_F(ScriptTest, TapnodeTouchesTheCentreOfTheNodeShowingThePictureAndAMissingOneStopsTheRun) {
    std::optional<ScriptError> error;
    const std::string trace =
        traceOf("frames 1\ntapnode tile.png\nframes 1\ntapnode nothing.png\nback\n", &error);
    EXPECT_NE(trace.find("began 160.0 240.0"), std::string::npos) << trace;
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 4);
    EXPECT_EQ(error->message, "no visible node shows nothing.png");
    // The quotes are part of the search, so it matches only a log text that is exactly "back".
    EXPECT_EQ(trace.find("\"back\""), std::string::npos) << "nothing after the line runs";

    std::optional<ScriptError> bad;
    traceOf("tapnode tile.png 0\n", &bad);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->line, 1);
}

}  // namespace
}  // namespace host
