#include "hosts/headless/HeadlessHost.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/context/EngineContext.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/platform/HeadlessGLView.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/storage/FileUtils.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "hosts/GameModule.hpp"
#include "hosts/StopSignals.hpp"
#include "hosts/headless/Script.hpp"
#include "hosts/headless/Trace.hpp"

// A sanitizer's build checks for leaks at exit, after the destructors: it must tear down in full.
#if defined(__SANITIZE_ADDRESS__)
#define SNIFFLE_LEAKS_CHECKED_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define SNIFFLE_LEAKS_CHECKED_AT_EXIT 1
#endif
#endif

namespace host {
namespace {

// Ends the process with `code` here, without unwinding: what the destructors and the libraries'
// exit handlers would do from here on (freeing the scenes' memory and the GL objects one by one,
// joining the picture decoder's and the driver's threads, the driver's own clean-up) the system
// does at once as the process ends. That teardown took a one-frame launch about 5 ms, twice a bare
// GL program's whole exit. Only the standard streams are left to write. In a sanitizer's build it
// returns, and the caller tears down: the leak check needs it.
void endProcessNow(int code) {
#ifndef SNIFFLE_LEAKS_CHECKED_AT_EXIT
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
#else
    static_cast<void>(code);
#endif
}

// Makes a new folder under the system's temporary directory, for example one named "sniffle-demo-"
// plus six characters for the prefix "sniffle-demo". An empty path means that the folder could not
// be made.
std::filesystem::path freshTemporaryFolder(const char* prefix) {
    // mkdtemp writes the final name over the six X characters in place, so the pattern has to be a
    // modifiable string, and after a success it holds the real path.
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// Lays the demo's screenshots (its numbered pictures, in order) out in rows of six, for a look at
// the whole run at once.
void writeContactSheet(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // The leading digit picks out the demo's own pictures. It leaves out contact_sheet.png,
        // which goes into the same folder, and the extension test leaves out the trace.
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".png" && !name.empty() &&
            std::isdigit(static_cast<unsigned char>(name[0]))) {
            shots.push_back(entry.path());
        }
    }
    // A directory is listed in no particular order, so the names are sorted. Two-digit numbers
    // make text order equal number order, and "17-breathing" comes before "17b-pump" because '-'
    // sorts before 'b'.
    std::sort(shots.begin(), shots.end());
    std::vector<eng::Image> images;
    for (const auto& shot : shots) {
        const auto bytes = eng::FileUtils::instance().readFile(shot);
        // A picture that cannot be read or decoded is passed over. The later ones move up, so it
        // leaves no empty cell.
        if (auto image = bytes ? eng::decodePng(*bytes, nullptr) : std::nullopt) {
            images.push_back(std::move(*image));
        }
    }
    // The cell size below comes from the first picture, so there must be at least one.
    if (images.empty()) {
        return;
    }
    constexpr int kPerRow = 6, kGap = 8;
    // Every cell has the size of the first picture plus the gap. A 320 by 480 picture gives cells
    // of 328 by 488.
    const int cellW = images.front().width + kGap, cellH = images.front().height + kGap;
    // Fewer than six pictures make a narrower sheet instead of empty columns.
    const int columns = std::min<int>(kPerRow, static_cast<int>(images.size()));
    // Division rounded up: 13 pictures give (13 + 5) / 6 = 3 rows, and 12 give 17 / 6 = 2.
    const int rows = (static_cast<int>(images.size()) + kPerRow - 1) / kPerRow;
    eng::Image sheet;
    sheet.width = columns * cellW;
    sheet.height = rows * cellH;
    // Filling all four channels with 255 makes opaque white, which shows in the gaps and in unused
    // cells. The cast comes first so that the product is worked out in size_t and not in int.
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 255);
    for (std::size_t n = 0; n < images.size(); ++n) {
        const eng::Image& i = images[n];
        // Picture 8, counted from 0, lands in column 8 % 6 = 2 and row 8 / 6 = 1. With cells of
        // 328 by 488 its corner is at 656, 488.
        const int x0 = static_cast<int>(n % kPerRow) * cellW, y0 = static_cast<int>(n / kPerRow) * cellH;
        // A picture larger than the first is cropped to the cell, so it cannot run into its
        // neighbour. A smaller one leaves white around it.
        const int w = std::min(i.width, cellW - kGap), h = std::min(i.height, cellH - kGap);
        for (int y = 0; y < h; ++y) {
            // Rows are copied one at a time because the two images have different strides. The
            // source steps by the picture's full width even when only `w` pixels of a row are
            // taken; each pixel is 4 bytes.
            std::copy_n(i.rgba.begin() + static_cast<std::ptrdiff_t>(y) * i.width * 4, w * 4,
                        sheet.rgba.begin() + (static_cast<std::ptrdiff_t>(y0 + y) * sheet.width + x0) * 4);
        }
    }
    if (const auto png = eng::encodePng(sheet, nullptr)) {
        eng::FileUtils::instance().writeToolFile(dir / "contact_sheet.png", *png);
    }
}

// The demo, as much of the game as is built. "@/" stands for the folder of its pictures; the
// lines marked "%spoonfuls", "%treatment" and "%sample" are filled in below.
constexpr const char* kDemo = R"(# the splash and its play button
wait 1
screenshot @/01-splash.png
tap 300 600
wait 0.5
tap 398 157
# the main menu: the characters walk in; Back is the Java side's
wait 4.5
screenshot @/02-main-menu.png
back
# the settings popup, the sound switched off and on again, closed
tap 132 879
wait 2
screenshot @/03-settings-popup.png
tap 385 500
wait 0.6
screenshot @/04-sound-off.png
tap 385 500
wait 0.6
tap 579 830
wait 1.5
# the mini-games popup, closed again
tap 646 879
wait 2
screenshot @/05-mini-games-popup.png
tap 579 830
wait 1.5
# a character named, then chosen: the story starts
tap 300 330
wait 0.5
screenshot @/06-emma-named.png
tap 300 330
wait 3
screenshot @/07-breakfast.png
# breakfast: the milk carton dragged onto the bowl
drag 629 275 200 262 0.5 10
wait 1
screenshot @/08-milk.png
wait 1.5
# the settings panel unfolded and folded again
tap 134 912
wait 1
screenshot @/09-settings-panel.png
tap 134 912
wait 1
%spoonfuls
wait 1.5
screenshot @/12-stomach-pain.png
%treatment
%sample
)";

// Spoonfuls from the bowl to the character's nose, each from where the spoon lies (taken by its
// lower edge, which the pain picture never covers); screenshots of the first scoop and bite.
std::string spoonfuls(int count, bool shots = true) {
    // The text ends in a line break, as the callers join it straight onto the next script line.
    // With `shots` false the same moves are made without the two pictures, which keeps a second
    // story from writing over the first one's files.
    std::string script = "# breakfast: spoonfuls from the bowl to the nose\n";
    for (int n = 0; n < count; ++n) {
        // The spoon is picked up at one point for the first scoop and at another for every later
        // one, so the first pass has its own line.
        script += n == 0 ? "down 210 140\n" : "down 239 280\n";
        // Both moves reach the game before the single frame runs. That frame lets the game act on
        // the scoop before a screenshot is taken or the spoon goes on.
        script += "move 230 300\nmove 246 329\nframes 1\n";
        if (n == 0 && shots) {
            script += "screenshot @/10-scoop.png\n";
        }
        script += "move 360 460\nmove 475 595\nframes 1\n";
        if (n == 0 && shots) {
            script += "screenshot @/11-bite.png\n";
        }
        // The finger is lifted where the last move ended, and the pause comes before the next
        // spoonful takes hold of the spoon again.
        script += "up 475 595\nwait 1.5\n";
    }
    return script;
}

// Joins `times` copies of `lines`; zero or less gives an empty string. Each copy must end in a
// line break, or the last command of one copy would run into the first of the next.
std::string repeated(const std::string& lines, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += lines;
    }
    return out;
}

// The treatment, tool by tool, for either child: Alena's face lies 16 design units higher on the
// screen than Emma's, and her patch 24. `shot` names a moment's screenshot line (empty: none).
std::string treatment(int character, const std::function<std::string(const char*)>& shot) {
    const bool alena = character == 3;
    auto face = [alena](float x, float y) {
        return std::to_string(static_cast<int>(x)) + " " +
               std::to_string(static_cast<int>(y + (alena ? 16 : 0)));
    };
    auto patch = [alena](float x, float y) {
        return std::to_string(static_cast<int>(x)) + " " +
               std::to_string(static_cast<int>(y + (alena ? 24 : 0)));
    };
    std::string glasses;
    for (int glass = 0; glass < 3; ++glass) {
        glasses += "dragnode bottle_button.png 592 200 0.5\nwait 2\n";
        glasses += glass == 0 ? shot("15-water") : "";
        glasses += std::string("dragnode ") + (glass == 0 ? "glassbutton.png" : "glass.png") + " " +
                   face(379, 500) + " 0.5\nwait 2.5\n";
    }
    std::string rub;
    for (int i = 0; i < 21; ++i) {
        rub += "move " + patch(480, 405) + "\nmove " + patch(490, 415) + "\n";
    }
    // The pump is taken by its mask where it lies in the tray, and squeezed where its bag is drawn
    // on the face.
    const std::string squeeze = alena ? "tap 542 327\nwait 0.3\n" : "tap 542 313\nwait 0.3\n";
    return "# the pain picture tapped: on to the treatment\n"
           "tap 384 512\n"
           "wait 3\n" +
           shot("13-treatment") +
           "# the emergency call\n"
           "tapnode mobile_button.png\n"
           "wait 1.5\n"
           "tapnode no_9.png\nwait 0.3\ntapnode no_1.png\nwait 0.3\ntapnode no_1.png\nwait 0.3\ntapnode "
           "call.png\n"
           "wait 0.5\n" +
           shot("14-call") +
           "wait 4\n"
           "# three glasses of water\n" +
           glasses +
           "wait 2.5\n"
           "# the vomiting, photographed at the third of the four: the fourth brings the recovery's\n"
           "# smile at once\n"
           "tapnode vomitin_popup.png\n"
           "wait 1.5\n" +
           repeated("tapnode hand.png\nwait 1.3\n", 2) +
           "tapnode hand.png\n"
           "wait 0.3\n" +
           shot("16-vomiting") +
           "wait 1\n"
           "tapnode hand.png\n"
           "wait 3.3\n"
           "# medicine, the hot-water bag, the breathing glass\n"
           "dragnode liquid_spoon_blank.png " +
           face(479, 613) +
           " 0.5\n"
           "wait 2\n"
           "dragnode hotwaterpack_button.png " +
           face(372, 628) +
           " 0.5\n"
           "wait 3.5\n"
           "dragnode glass_button.png " +
           face(381, 559) +
           " 0.5\n"
           "wait 1\n" +
           shot("17-breathing") +
           "wait 6.5\n"
           "# the pump on the nose, five squeezes; the stethoscope; the torch\n"
           "drag 108 175 381 515 0.5\n"
           "wait 1\n" +
           shot("17b-pump") + repeated(squeeze, 5) +
           "wait 1.5\n"
           "dragnode stethoscope_button.png 414 447 0.5\n"
           "wait 1\n" +
           shot("18-heart") +
           "wait 5\n"
           "dragnode torch_button.png " +
           face(428, 604) +
           " 0.5\n"
           "wait 1\n" +
           shot("19-torch") +
           "wait 2.5\n"
           "# five chest presses, the heart monitor\n" +
           repeated("tapnode hand_breathing.png\nwait 0.5\n", 5) +
           "wait 0.5\n"
           "dragnode ecg.png " +
           (alena ? std::string("364 336") : std::string("401 320")) +
           " 0.5\n"
           "wait 1\n" +
           shot("20-monitor") +
           "wait 4\n"
           "# the cotton rubbed on the patch, the injection\n"
           "down 241 142\n" +
           rub + "up " + patch(490, 415) +
           "\n"
           "wait 2\n"
           "dragnode injection_button.png " +
           patch(485, 480) +
           " 0.5\n"
           "wait 1\n" +
           shot("21-injection") + "wait 5.5\n";
}

// From the main menu through the mini-games popup into the game of the button showing `button`,
// with a screenshot of its help picture (`shot`; empty: none).
std::string miniGame(const char* button, const char* shot) {
    // The tap on 646 879 opens the popup from the main menu only, which is why the callers go back
    // and wait before each game. An empty `shot` adds no line at all, so the name must be an empty
    // string and not null.
    return std::string(
               "tap 646 879\n"
               "wait 2\n"
               "tapnode ") +
           button +
           "\n"
           "wait 3\n" +
           (*shot ? "screenshot @/" + std::string(shot) + ".png\n" : std::string());
}

// The food sample spooned into the box, the ambulance, the go-paint button and the drawing.
std::string sampleAndAmbulance() {
    // Where each piece lies in the bowl, as the spoon's tip must meet it (the tip is 95, 5 off).
    const char* pieces[] = {"187 286", "242 303", "310 294", "214 279", "270 272"};
    // The spoon is taken once, by the "down" line before these moves, and stays held for all five
    // pieces. The frame between the two moves lets the game see the spoon at the piece before it
    // goes to the box at 456 430.
    std::string spooned;
    for (const char* at : pieces) {
        spooned += std::string("move ") + at + "\nframes 1\nmove 456 430\nwait 1.2\n";
    }
    // Each stage starts from where the one before it left the game: the sample, the ambulance, the
    // drawing, the four mini-games, then the second story. A "child" line may end before its time,
    // so the screenshots after it show the game as play left it.
    return "# the food sample: the lid opened, five pieces spooned into the box, the lid closed\n"
           "wait 1\n"
           "screenshot @/22-food-sample.png\n"
           "tapnode box3.png\n"
           "wait 1.2\n"
           "down 210 155\n" +
           spooned +
           "up 456 430\n"
           "screenshot @/23-sample-packed.png\n"
           "tapnode box3.png\n"
           "wait 1.5\n"
           "# the ambulance takes the box and drives off; go paint\n"
           "wait 1.5\n"
           "screenshot @/24-ambulance.png\n"
           "wait 8\n"
           "screenshot @/25-ambulance-gone.png\n"
           "tapnode gopaint_new.png\n"
           "wait 1.5\n"
           "# the drawing over the captured picture: a red stroke, a rainbow one, a sticker\n"
           "drag 150 700 600 760 0.5 20\n"
           "tapnode multicolor.png 1\n"
           "wait 0.3\n"
           "drag 150 620 620 640 0.8 40\n"
           "tapnode Mainpanel_3_paint.png\n"
           "wait 0.3\n"
           "tapnode Category1_Clip_Art_2.png\n"
           "wait 0.8\n"
           "screenshot @/26-drawing.png\n"
           "# Back to the main menu, and the four mini-games, each handed to a child who plays by what\n"
           "# is drawn: fruit collect, the seat steered by a tilt every frame to a completed level\n"
           "back\n"
           "wait 5\n" +
           miniGame("minigame_1.png", "27-fruit-collect-help") +
           "child 4\n"
           "screenshot @/28-fruit-collect.png\n"
           "child 60\n"
           "wait 1.5\n"
           "screenshot @/28b-fruit-collect-completed.png\n"
           "# shoot the fruit: the arm aimed by a drag, a fruit shot each reload\n"
           "back\n"
           "wait 5\n" +
           miniGame("minigame_2.png", "28c-shoot-help") +
           "child 6\n"
           "screenshot @/28d-shoot-the-fruit.png\n"
           "child 60\n"
           "wait 1.5\n"
           "screenshot @/28e-shoot-completed.png\n"
           "# basket fruit: each basket tilted under its own fruit\n"
           "back\n"
           "wait 5\n" +
           miniGame("minigame_3.png", "") +
           "child 8\n"
           "screenshot @/29-basket-fruit.png\n"
           "child 60\n"
           "wait 1.5\n"
           "screenshot @/29b-basket-completed.png\n"
           "# flappy fruit: taps through the gaps to the fruit, for 30 s or until the run ends; then the\n"
           "# fall (1.5 s at most) and the fade to a new run are over before Back\n"
           "back\n"
           "wait 5\n" +
           miniGame("minigame_4.png", "29c-flappy-help") +
           "child 6\n"
           "screenshot @/29d-flappy-fruit.png\n"
           "child 24\n"
           "screenshot @/29e-flappy-scored.png\n"
           "wait 3\n"
           "# and Alena's story from the main menu to the food sample\n"
           "back\n"
           "wait 5\n"
           "tap 510 350\n"
           "wait 0.5\n"
           "tap 510 350\n"
           "wait 3\n"
           "drag 629 275 200 262 0.5 10\n"
           "wait 2.5\n" +
           spoonfuls(6, false) + "wait 1.5\n" +
           treatment(3,
                     [](const char* moment) {
                         // Made into a std::string so that the comparisons below look at the text;
                         // two const char pointers would be compared by address.
                         const std::string m = moment;
                         // Three moments get a picture in the second story, under names of their
                         // own. The others return an empty string and so add no line to the
                         // script.
                         return m == "13-treatment" ? "screenshot @/30-alena-treatment.png\n"
                                : m == "17b-pump"   ? "screenshot @/31-alena-pump.png\n"
                                : m == "18-heart"   ? "screenshot @/32-alena-heart.png\n"
                                                    : "";
                     }) +
           "wait 2\n"
           "screenshot @/33-alena-food-sample.png\n";
}

// Replaces every `what` in `text`. The search goes on after the inserted text, so a replacement
// that itself holds `what` is not replaced again and the loop ends. `what` must not be empty,
// since an empty string is found at every position.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

}  // namespace

// The inserted stretches bring screenshot lines with "@/" of their own, so the folder is put in
// last; done earlier, those would keep the bare mark. Each marker is replaced together with its
// line break because the inserted text ends in one.
std::string demoScript(const std::filesystem::path& dir) {
    std::string script = kDemo;
    replaceAll(script, "%spoonfuls\n", spoonfuls(6));
    replaceAll(script, "%treatment\n", treatment(2, [](const char* moment) {
                   return "screenshot @/" + std::string(moment) + ".png\n";
               }));
    replaceAll(script, "%sample\n", sampleAndAmbulance());
    replaceAll(script, "@/", dir.string() + "/");
    return script;
}

int runHeadless(const HeadlessOptions& o) {
    eng::EngineContext engine;  // first made, last gone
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

    // The paths first: the first scene's pictures decode while the GL context is being made.
    GameModule module;
    module.setPaths(o.assetsDir, dataDir);
    auto view = eng::HeadlessGLView::create(o.frame);
    if (!view) {
        std::cerr << "sniffle-clinic: no headless GL context (Mesa's EGL is needed)\n";
        return 1;
    }
    const eng::HeadlessGLView& screen = *view;
    if (!module.setView(std::move(view))) {
        return 1;
    }
    eng::Director& director = eng::Director::instance();
    director.setListener(&trace);
    eng::HttpClient::instance().setWaitForAnswers(true);

    ScriptRunner runner(module, screen);
    runner.stopWhen([] { return stopSignal() != 0; });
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
        const int signal = stopSignal();
        std::cerr << "sniffle-clinic: " << (o.script.empty() ? "demo" : o.script.string()) << ":"
                  << stopped->line << ": "
                  << (signal ? std::string("stopped by ") + stopSignalName(signal) : stopped->message)
                  << "\n";
        exitCode = 3;
    }
    if (const int signal = stopSignal()) {
        eng::SettingsStore::shared().flush();  // what the game set and has not written yet
        exitCode = 128 + signal;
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
    // All that outlives the process is written: the trace a line at a time, every settings flush
    // synced (the store writes nothing when it is destroyed), each screenshot and dump closed.
    traceFile.close();
    endProcessNow(exitCode);
    return exitCode;
}

}  // namespace host
