#include "hosts/headless/HeadlessHost.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/platform/HeadlessGLView.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/storage/FileUtils.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "hosts/GameModule.hpp"
#include "hosts/headless/Script.hpp"
#include "hosts/headless/Trace.hpp"

namespace host {
namespace {

std::filesystem::path freshTemporaryFolder(const char* prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// Lays the demo's screenshots (its numbered pictures, in order) out in rows of six, for a look at
// the whole run at once.
void writeContactSheet(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".png" && !name.empty() &&
            std::isdigit(static_cast<unsigned char>(name[0]))) {
            shots.push_back(entry.path());
        }
    }
    std::sort(shots.begin(), shots.end());
    std::vector<eng::Image> images;
    for (const auto& shot : shots) {
        const auto bytes = eng::FileUtils::instance().readFile(shot);
        if (auto image = bytes ? eng::decodePng(*bytes, nullptr) : std::nullopt) {
            images.push_back(std::move(*image));
        }
    }
    if (images.empty()) {
        return;
    }
    constexpr int kPerRow = 6, kGap = 8;
    const int cellW = images.front().width + kGap, cellH = images.front().height + kGap;
    const int columns = std::min<int>(kPerRow, static_cast<int>(images.size()));
    const int rows = (static_cast<int>(images.size()) + kPerRow - 1) / kPerRow;
    eng::Image sheet;
    sheet.width = columns * cellW;
    sheet.height = rows * cellH;
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 255);
    for (std::size_t n = 0; n < images.size(); ++n) {
        const eng::Image& i = images[n];
        const int x0 = static_cast<int>(n % kPerRow) * cellW, y0 = static_cast<int>(n / kPerRow) * cellH;
        const int w = std::min(i.width, cellW - kGap), h = std::min(i.height, cellH - kGap);
        for (int y = 0; y < h; ++y) {
            std::copy_n(i.rgba.begin() + static_cast<std::ptrdiff_t>(y) * i.width * 4, w * 4,
                        sheet.rgba.begin() + (static_cast<std::ptrdiff_t>(y0 + y) * sheet.width + x0) * 4);
        }
    }
    if (const auto png = eng::encodePng(sheet, nullptr)) {
        eng::FileUtils::instance().writeToolFile(dir / "contact_sheet.png", *png);
    }
}

// Spoonfuls from the bowl to the character's nose, each from where the spoon lies (taken by its
// lower edge, which the pain picture never covers); screenshots of the first scoop and bite.
std::string spoonfuls(int count, const std::string& d) {
    std::string script = "# breakfast: spoonfuls from the bowl to the nose\n";
    for (int n = 0; n < count; ++n) {
        script += n == 0 ? "down 210 140\n" : "down 239 280\n";
        script += "move 230 300\nmove 246 329\nframes 1\n";
        if (n == 0) {
            script += "screenshot " + d + "10-scoop.png\n";
        }
        script += "move 360 460\nmove 475 595\nframes 1\n";
        if (n == 0) {
            script += "screenshot " + d + "11-bite.png\n";
        }
        script += "up 475 595\nwait 1.5\n";
    }
    return script;
}

}  // namespace

std::string demoScript(const std::filesystem::path& dir) {
    const std::string d = dir.string() + "/";
    return "# the splash and its play button\n"
           "wait 1\n"
           "screenshot " +
           d +
           "01-splash.png\n"
           "tap 300 600\n"
           "wait 0.5\n"
           "tap 398 157\n"
           "# the main menu: the characters walk in; Back is the Java side's\n"
           "wait 4.5\n"
           "screenshot " +
           d +
           "02-main-menu.png\n"
           "back\n"
           "# the settings popup, the sound switched off and on again, closed\n"
           "tap 132 879\n"
           "wait 2\n"
           "screenshot " +
           d +
           "03-settings-popup.png\n"
           "tap 385 500\n"
           "wait 0.6\n"
           "screenshot " +
           d +
           "04-sound-off.png\n"
           "tap 385 500\n"
           "wait 0.6\n"
           "tap 579 830\n"
           "wait 1.5\n"
           "# the mini-games popup, closed again\n"
           "tap 646 879\n"
           "wait 2\n"
           "screenshot " +
           d +
           "05-mini-games-popup.png\n"
           "tap 579 830\n"
           "wait 1.5\n"
           "# a character named, then chosen: the story starts\n"
           "tap 300 330\n"
           "wait 0.5\n"
           "screenshot " +
           d +
           "06-emma-named.png\n"
           "tap 300 330\n"
           "wait 3\n"
           "screenshot " +
           d +
           "07-breakfast.png\n"
           "# breakfast: the milk carton dragged onto the bowl\n"
           "drag 629 275 200 262 0.5 10\n"
           "wait 1\n"
           "screenshot " +
           d +
           "08-milk.png\n"
           "wait 1.5\n"
           "# the settings panel unfolded and folded again\n"
           "tap 134 912\n"
           "wait 1\n"
           "screenshot " +
           d +
           "09-settings-panel.png\n"
           "tap 134 912\n"
           "wait 1\n" +
           spoonfuls(6, d) +
           "wait 1.5\n"
           "screenshot " +
           d + "12-stomach-pain.png\n";
}

int runHeadless(const HeadlessOptions& o) {
    const std::filesystem::path dataDir =
        o.dataDir.empty() ? freshTemporaryFolder("sniffle-data") : o.dataDir;
    eng::FileUtils& files = eng::FileUtils::instance();
    eng::SettingsStore::closeShared();
    eng::setRandomSource(std::make_unique<eng::SeededRandom>(o.seed));

    std::string script;
    std::filesystem::path demoDir;
    std::filesystem::path tracePath = o.trace;
    if (o.script.empty()) {
        demoDir = freshTemporaryFolder("sniffle-demo");
        script = demoScript(demoDir);
        if (tracePath.empty()) {
            tracePath = demoDir / "trace.jsonl";
        }
    } else {
        const auto text = files.readFile(o.script);
        if (!text) {
            std::cerr << "sniffle-clinic: cannot read the script " << o.script << "\n";
            return 2;
        }
        script = *text;
    }

    std::ofstream traceFile;
    std::ostringstream discard;
    if (!tracePath.empty()) {
        traceFile.open(tracePath, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            std::cerr << "sniffle-clinic: cannot write the trace " << tracePath << "\n";
            return 1;
        }
    }
    std::ostream& out = tracePath.empty() ? static_cast<std::ostream&>(discard) : traceFile;
    Trace trace(out);
    eng::setEventRecorder(&trace);
    eng::setLogSink(std::make_unique<Trace::Sink>(trace));

    auto view = eng::HeadlessGLView::create(o.frame);
    if (!view) {
        std::cerr << "sniffle-clinic: no headless GL context (Mesa's EGL is needed)\n";
        return 1;
    }
    const eng::HeadlessGLView& screen = *view;
    GameModule module;
    module.setPaths(o.assetsDir, dataDir);
    if (!module.setView(std::move(view))) {
        return 1;
    }
    eng::Director& director = eng::Director::instance();
    director.setListener(&trace);
    eng::HttpClient::instance().setWaitForAnswers(true);

    ScriptRunner runner(module, screen);
    int exitCode = 0;
    // Check the whole script before the game starts, so a bad line changes nothing.
    if (const auto error = runner.check(script)) {
        std::cerr << "sniffle-clinic: " << (o.script.empty() ? "demo" : o.script.string()) << ":"
                  << error->line << ": " << error->message << "\n";
        return 2;
    }
    module.surfaceCreated(static_cast<int>(o.frame.width), static_cast<int>(o.frame.height));
    if (!o.scene.empty() && !module.startAt(o.scene, o.character)) {
        std::cerr << "sniffle-clinic: there is no scene " << o.scene << "\n";
        eng::Director::instance().reset();
        return 2;
    }
    if (const auto stopped = runner.run(script)) {
        std::cerr << "sniffle-clinic: " << (o.script.empty() ? "demo" : o.script.string()) << ":"
                  << stopped->line << ": " << stopped->message << "\n";
        exitCode = 3;
    }

    eng::HttpClient::instance().shutdown();
    director.reset();
    eng::setEventRecorder(nullptr);
    eng::setLogSink(nullptr);
    if (!demoDir.empty()) {
        writeContactSheet(demoDir);
        std::cout << "sniffle-clinic: the headless demo's pictures, contact sheet and trace are in "
                  << demoDir.string() << "\n";
    }
    return exitCode;
}

}  // namespace host
