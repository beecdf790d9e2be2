#include "hosts/desktop/DesktopHost.hpp"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Classes/bridge/GoogleAnalytics.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/audio/SdlAudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/context/EngineContext.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/platform/EventRecorder.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Sdl.hpp"
#include "engine/render/ImageDecoder.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "hosts/GameModule.hpp"
#include "hosts/StopSignals.hpp"

namespace host {
namespace {

using eng::sdl;

/// The window's GL surface.
class SdlGLView final : public eng::GLView {
public:
    explicit SdlGLView(SDL_Window* window) : window_(window) {}
    // Can be constant because runDesktop builds this view only after creating the GL context has
    // succeeded.
    bool hasContext() const override { return true; }
    // With the swap interval of 1 set in runDesktop, this swap can wait for the display's refresh,
    // which is what paces the main loop.
    void present() override { sdl().SDL_GL_SwapWindow(window_); }

private:
    SDL_Window* window_;
};

// A player's console shows what went wrong, not the game's running commentary: debug lines only
// with --verbose.
class ConsoleLog final : public eng::LogSink {
public:
    explicit ConsoleLog(bool verbose) : verbose_(verbose) {}
    void debug(std::string_view line) override {
        if (verbose_) {
            std::cerr << line << "\n";
        }
    }
    void error(std::string_view line) override { std::cerr << line << "\n"; }

private:
    bool verbose_;
};

// What a player would see the phone do for each call into the Java side, in plain words.
std::string javaCallInPlainWords(const std::string& method) {
    static const std::pair<const char*, const char*> kWords[] = {
        {"showMore", "the more-games button shows"},
        {"hideMore", "the more-games button hides"},
        {"mainScreenTrue", "the home-screen offer shows"},
        {"mainScreenFalse", "the home-screen offer closes"},
        {"showInterstitialAd", "a full-screen ad would show here"},
        {"getInstance", "Back is left to the phone"},
        {"adup", "the ad banner rises"},
    };
    for (const auto& [name, words] : kWords) {
        if (method == name) {
            return words;
        }
    }
    return {};
}

/// Shows what the Java side would do (more-games button, ads, analytics, message boxes) on the
/// console and in the window's title, so a person sees it happen.
class ConsoleRecorder final : public eng::EventRecorder {
public:
    explicit ConsoleRecorder(SDL_Window* window) : window_(window) {}
    void record(const eng::RecordedEvent& e) override {
        // The console keeps the call's own name for whoever reads it beside the Java side; the
        // title says what the player would see.
        std::string line, title;
        if (e.kind == "java") {
            const std::string method = e.field("method").asString();
            title = javaCallInPlainWords(method);
            line = "java: " + method + (title.empty() ? "" : " (" + title + ")");
        } else if (e.kind == "messagebox") {
            title = e.field("title").asString() + " — " + e.field("text").asString();
            line = "message box: " + title;
        } else if (e.kind == "http") {
            // A build without a collection endpoint only traces its hits; say so rather than
            // claim a visit was counted.
            const bool sent = !GoogleAnalytics::endpoint().empty();
            title = sent ? "a visit counted for the game's statistics"
                         : "a visit the game's statistics would count (this build sends nothing)";
            line = (sent ? "analytics: " : "analytics (not sent): ") + e.field("url").asString();
        } else {
            return;
        }
        std::cout << line << std::endl;
        if (!title.empty()) {
            sdl().SDL_SetWindowTitle(window_, ("Sniffle Clinic — " + title).c_str());
        }
    }

private:
    SDL_Window* window_;
};

// "screenshot-2026-12-23-154210.png" in `dir`: one file a press, in the order they were taken
// ("-2", "-3", … for more in the same second).
std::filesystem::path screenshotFile(const std::filesystem::path& dir) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A stamp such as "2026-12-23-154210" takes 17 characters and its terminator, well within the
    // 32.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    std::filesystem::path file = dir / ("screenshot-" + std::string(stamp) + ".png");
    std::error_code ec;
    // The error_code overload does not throw; if the folder cannot be examined it returns false
    // and the loop ends with the current name. The name is only chosen here: the file comes into
    // being when the caller saves to it.
    for (int n = 2; std::filesystem::exists(file, ec); ++n) {
        file = dir / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    }
    return file;
}

}  // namespace

bool hasDisplay() {
    // Tests only that a variable is set, not that a display answers; runDesktop finds that out
    // from the driver SDL picked.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

std::filesystem::path userDataFolder() {
    // An empty XDG_DATA_HOME counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "sniffle-clinic";
    }
    const char* home = std::getenv("HOME");
    // Without HOME the folder falls under the current directory, as ./.local/share/sniffle-clinic.
    return std::filesystem::path(home ? home : ".") / ".local/share/sniffle-clinic";
}

int runDesktop(const DesktopOptions& o) {
    // Window titles and typed text are UTF-8: the character type follows the user's locale (or
    // C.UTF-8), so the title's dash reaches the window manager intact. Numbers keep the C locale.
    if (!std::setlocale(LC_CTYPE, "") || !std::strstr(std::setlocale(LC_CTYPE, nullptr), "UTF-8")) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    eng::EngineContext engine;  // first made, last gone: the window and GL context outlive none of it
    eng::setLogSink(std::make_unique<ConsoleLog>(o.verbose));
    if (!sdl().error.empty()) {
        std::cerr << "sniffle-clinic: cannot start the window system: " << sdl().error << "\n";
        return 1;
    }
    if (sdl().SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "sniffle-clinic: cannot start the window system: " << sdl().SDL_GetError() << "\n";
        return 1;
    }
    // A display named but not there (a stale DISPLAY) makes SDL fall back to a driver with no
    // window at all, where the game would run unseen: say so instead, unless the user chose it.
    const char* driver = sdl().SDL_GetCurrentVideoDriver();
    const std::string used = driver ? driver : "";
    if (!std::getenv("SDL_VIDEODRIVER") && used != "x11" && used != "wayland") {
        const char* display = std::getenv("DISPLAY");
        std::cerr << "sniffle-clinic: cannot open a window: the display "
                  << (display ? std::string("DISPLAY=") + display : std::string("named by WAYLAND_DISPLAY"))
                  << " does not answer; run the headless demo instead: sniffle-clinic --headless\n";
        sdl().SDL_Quit();
        return 1;
    }
    sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    sdl().SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        sdl().SDL_CreateWindow("Sniffle Clinic", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(o.frame.width), static_cast<int>(o.frame.height),
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? sdl().SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::cerr << "sniffle-clinic: cannot open a GLES2 window: " << sdl().SDL_GetError() << "\n";
        sdl().SDL_Quit();
        return 1;
    }
    sdl().SDL_GL_SetSwapInterval(1);

    GameModule module;
    eng::ImageDecoder::instance().setWorkers(2);  // scene builds leave their pictures' pixels to these
    const std::filesystem::path dataDir = o.dataDir.empty() ? userDataFolder() : o.dataDir;
    module.setPaths(o.assetsDir, dataDir);
    eng::setRandomSource(std::make_unique<eng::SeededRandom>(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    eng::setAudioEngine(std::make_unique<eng::RecordingAudioEngine>(std::make_unique<eng::SdlAudioEngine>()));
    ConsoleRecorder console(window);
    eng::setEventRecorder(&console);

    int drawableW = 0, drawableH = 0;
    sdl().SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
    auto view = std::make_unique<SdlGLView>(window);
    SdlGLView* rawView = view.get();
    if (!module.setView(std::move(view))) {
        return 1;
    }
    eng::Renderer& renderer = *module.renderer();
    module.surfaceCreated(drawableW, drawableH);
    if (!o.scene.empty() && !module.startAt(o.scene, o.character)) {
        // As the headless host: a scene asked for by name that is not there ends the run.
        std::cerr << "sniffle-clinic: there is no scene " << o.scene << "\n";
        eng::Director::instance().reset();
        sdl().SDL_GL_DeleteContext(context);
        sdl().SDL_DestroyWindow(window);
        sdl().SDL_Quit();
        return 2;
    }

    // Window points to drawable pixels (they differ on high-density screens).
    int windowW = 0, windowH = 0;
    sdl().SDL_GetWindowSize(window, &windowW, &windowH);
    auto toPixels = [&](int x, int y) {
        return std::pair{static_cast<float>(x) * drawableW / std::max(1, windowW),
                         static_cast<float>(y) * drawableH / std::max(1, windowH)};
    };

    bool mouseDown = false;
    bool pinch = false;
    std::pair<float, float> pinchAt{0, 0};
    float tilt = 0;
    bool running = true;
    const auto now = [] { return std::chrono::steady_clock::now(); };
    const auto start = now();
    auto last = start;
    while (running) {
        SDL_Event e;
        while (sdl().SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        const auto [x, y] = toPixels(e.button.x, e.button.y);
                        mouseDown = true;
                        std::vector<Finger> down{{0, {x, y}}};
                        if (sdl().SDL_GetModState() & KMOD_SHIFT) {
                            pinch = true;
                            pinchAt = {2 * drawableW / 2.0f - x,
                                       2 * drawableH / 2.0f - y};  // mirrored about the centre
                            down.push_back({1, {pinchAt.first, pinchAt.second}});
                        }
                        module.touches(TouchPhase::Began, down);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown) {
                        const auto [x, y] = toPixels(e.motion.x, e.motion.y);
                        module.touches(TouchPhase::Moved, {{0, {x, y}}});
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                        const auto [x, y] = toPixels(e.button.x, e.button.y);
                        std::vector<Finger> up{{0, {x, y}}};
                        if (pinch) {
                            up.push_back({1, {pinchAt.first, pinchAt.second}});
                        }
                        module.touches(TouchPhase::Ended, up);
                        mouseDown = pinch = false;
                    }
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
                        running = false;
                        break;
                    }
                    switch (e.key.keysym.sym) {
                        case SDLK_ESCAPE:
                        case SDLK_BACKSPACE:
                            module.backKey();
                            break;
                        case SDLK_LEFT:
                        case SDLK_a:
                            tilt = -0.5f;
                            break;
                        case SDLK_RIGHT:
                        case SDLK_d:
                            tilt = 0.5f;
                            break;
                        case SDLK_F12: {
                            const auto file = screenshotFile(dataDir);
                            std::string error;
                            std::cout
                                << (renderer.saveScreenshot(file, &error) ? "screenshot: " + file.string()
                                                                          : "screenshot failed: " + error)
                                << std::endl;
                            break;
                        }
                        default:
                            break;
                    }
                    break;
                case SDL_KEYUP:
                    if (e.key.keysym.sym == SDLK_LEFT || e.key.keysym.sym == SDLK_RIGHT ||
                        e.key.keysym.sym == SDLK_a || e.key.keysym.sym == SDLK_d) {
                        tilt = 0;
                    }
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        module.didEnterBackground();
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        module.willEnterForeground();
                    } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        sdl().SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
                        sdl().SDL_GetWindowSize(window, &windowW, &windowH);
                        // Keeps the no-border layout for the new size.
                        rawView->setFrameSize({static_cast<float>(drawableW), static_cast<float>(drawableH)});
                    }
                    break;
                default:
                    break;
            }
        }
        if (stopSignal()) {
            running = false;  // Ctrl+C in the terminal, or SIGTERM: leave as a quit does
        }
        if (tilt != 0) {
            module.tilt(tilt, 0, -1, std::chrono::duration<double>(now() - start).count());
        }
        const auto frameStart = now();
        const double dt = std::min(0.1, std::chrono::duration<double>(frameStart - last).count());
        last = frameStart;
        module.frame(dt > 0 ? dt : 1.0 / 60);
        if (o.quitAfter > 0 && std::chrono::duration<double>(frameStart - start).count() >= o.quitAfter) {
            running = false;
        }
    }
    // Leaving as a phone app leaves: the game goes to the background first, and what it stored
    // reaches its file.
    module.didEnterBackground();
    eng::SettingsStore::shared().flush();
    if (stopSignal()) {
        std::cerr << "sniffle-clinic: stopped by " << stopSignalName(stopSignal())
                  << "; the settings are saved\n";
    }
    if (!o.screenshotAtExit.empty()) {
        std::string error;
        if (!renderer.saveScreenshot(o.screenshotAtExit, &error)) {
            std::cerr << "sniffle-clinic: screenshot failed: " << error << "\n";
        }
    }
    eng::HttpClient::instance().shutdown();
    eng::Director::instance().reset();
    eng::setEventRecorder(nullptr);
    eng::setAudioEngine(nullptr);
    sdl().SDL_GL_DeleteContext(context);
    sdl().SDL_DestroyWindow(window);
    sdl().SDL_Quit();
    return stopSignal() ? 128 + stopSignal() : 0;
}

}  // namespace host
