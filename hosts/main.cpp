// sniffle-clinic: plays the game in a window, or with --headless runs it from a script.
#include <cstdlib>
#include <iostream>
#include <string>

#include "hosts/desktop/DesktopHost.hpp"
#include "hosts/headless/HeadlessHost.hpp"

namespace {

constexpr const char* kUsage =
    "usage: sniffle-clinic [--frame WxH] [--data-dir DIR] [--assets DIR] [--scene CLASS [--character 2|3]]\n"
    "       sniffle-clinic --headless [--frame WxH] [--data-dir DIR] [--assets DIR] [--seed N]\n"
    "                      [--script FILE] [--trace FILE] [--analytics-url URL]\n"
    "                      [--scene CLASS [--character 2|3]]\n"
    "--scene starts at that scene (e.g. Treatment_View) instead of the splash.\n"
    "Without --script the headless host plays its demo and says where its pictures are.\n"
    "Script commands (points on the 768 x 1024 art canvas, origin bottom-left; docs/headless.md has them "
    "all):\n"
    "  wait S | frames N | down/move/up/cancel X Y [ID] | tap X Y | drag X1 Y1 X2 Y2 S [STEPS]\n"
    "  tapnode IMAGE [N] | dragnode IMAGE X Y S [STEPS] | back | tilt AX [AY AZ] | message TEXT\n"
    "  java NAME [ARG] | background | foreground | surface W H | random V... | screenshot FILE | dump FILE\n"
    "Exit codes: 0 done, 2 a bad option or script line, 3 a command that could not act, 1 no GL.\n";

bool parseFrame(const std::string& text, eng::Size& frame) {
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x) {
        return false;
    }
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0' || w < 16 || h < 16 || w > 8192 || h > 8192) {
        return false;
    }
    frame = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    host::HeadlessOptions h;
    host::DesktopOptions d;
    h.assetsDir = d.assetsDir = SNIFFLE_DEFAULT_ASSETS_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "sniffle-clinic: " << arg << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--frame") {
            eng::Size frame;
            if (!parseFrame(value(), frame)) {
                std::cerr << "sniffle-clinic: --frame takes WxH, e.g. 720x1280\n";
                return 2;
            }
            h.frame = d.frame = frame;
        } else if (arg == "--data-dir") {
            h.dataDir = d.dataDir = value();
        } else if (arg == "--assets") {
            h.assetsDir = d.assetsDir = value();
        } else if (arg == "--seed") {
            h.seed = std::strtoull(value().c_str(), nullptr, 10);
        } else if (arg == "--script") {
            h.script = value();
        } else if (arg == "--scene") {
            h.scene = d.scene = value();
        } else if (arg == "--character") {
            const std::string c = value();
            if (c != "2" && c != "3") {
                std::cerr << "sniffle-clinic: --character takes 2 or 3\n";
                return 2;
            }
            h.character = d.character = c == "2" ? 2 : 3;
        } else if (arg == "--trace") {
            h.trace = value();
        } else if (arg == "--analytics-url") {
            // Where the analytics hits go instead of the built-in endpoint (a loopback server in tests).
            setenv("SNIFFLE_ANALYTICS_URL", value().c_str(), 1);
        } else if (arg == "--quit-after") {
            d.quitAfter = std::strtod(value().c_str(), nullptr);
        } else if (arg == "--screenshot-at-exit") {
            d.screenshotAtExit = value();
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "sniffle-clinic: unknown option " << arg << "\n" << kUsage;
            return 2;
        }
    }
    if (headless) {
        return host::runHeadless(h);
    }
    if (!host::hasDisplay()) {
        std::cerr << "sniffle-clinic: no display here (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "run the headless demo instead: sniffle-clinic --headless\n";
        return 1;
    }
    return host::runDesktop(d);
}
