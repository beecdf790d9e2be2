// Each scene of the game as a phone would draw it: the headless view at 720 × 1280 (--frame),
// every frame finished (glFinish) before the next, the game idle on the scene for a few seconds
// (--seconds) after its build. Prints, per scene: the build frame (the scene made and the frame
// drawn, as when a tap builds it), the worst frame until the new scene is on the screen and how
// many frames the old one went on meanwhile (pictures decoding), the mean, 99th percentile and
// worst frame after it, draw calls, the bytes of vertices and indices handed to GL a quad, heap
// allocations per steady frame (the whole process's), the texture memory then and the part of it
// the scene's own pictures take ("used"); "ours" counts the
// allocations of the same kind of frame on the game thread without drawing, so without the GL
// driver's own or the HTTP worker's. With --plain the sprites' quads are not shrunk to their
// pictures' visible boxes, for the figures before and after that in one run; with --own-textures
// every picture has a texture of its own (no shared pages). Then the menu's two popups: the frame
// of the tap that builds one and the worst of the next half second. --workers N decodes the
// pictures on N threads, as the window and the phone do (0, the default, as the headless host).
// --growth S then leaves each scene running S seconds undrawn, and prints the nodes in it and the
// game's and engine's time a frame (no drawing) over its first and its last second. --rgba8888
// keeps every pixel of every picture as RGBA8888 (no packed texels: the upload before them);
// --compare-texels N instead builds each scene 2N times from nothing (every picture read, decoded
// and uploaded again), alternating the two uploads, and prints the median scene change and the
// texture memory of each side by side. --textures lists, for each scene, every picture of its own
// with the format and the part its texels keep and the bytes they take, largest first, then what
// the shared pages take (a picture kept in bands: its first band's part).
// --interiors 1/8,1/32,0 draws the steady frames with each of these smallest shares of the target
// an opaque interior must cover to go into the depth pass, taking turns every 10 frames (the first
// gives the table's figures), and prints each one's mean, 99th percentile and draw calls beside
// the first's.
//   LP_NUM_THREADS=2 build/release/bench/scene_bench [--frame 720x1280] [--seconds 4] [--plain]
//       [--own-textures] [--rgba8888] [--workers N] [--growth S] [--compare-texels N]
//       [--interiors A,B,...] [--textures]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Classes/shell/SceneDirectory.hpp"
#include "bench/AllocationCounter.hpp"
#include "engine/context/EngineContext.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/platform/HeadlessGLView.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/ImageDecoder.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "hosts/GameModule.hpp"
#include "hosts/headless/Trace.hpp"

namespace {

using Clock = std::chrono::steady_clock;

class QuietSink final : public eng::LogSink {
public:
    void debug(std::string_view) override {}
    void error(std::string_view) override {}
};

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::size_t nodesIn(const eng::Node* node) {
    if (!node) {
        return 0;
    }
    std::size_t n = 1;
    for (const eng::Ptr<eng::Node>& child : node->children()) {
        n += nodesIn(child.get());
    }
    return n;
}

// The pictures the scene's nodes hold (shown or not yet), each once: the bytes their pixels take.
void collectTextures(const eng::Node* node, std::set<const eng::Texture2D*>* out) {
    if (!node) {
        return;
    }
    const eng::Texture2D* texture = nullptr;
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node)) {
        texture = sprite->texture();
    } else if (const auto* particles = dynamic_cast<const eng::ParticleSystem*>(node)) {
        texture = particles->texture();
    }
    if (texture) {
        out->insert(texture);
    }
    for (const eng::Ptr<eng::Node>& child : node->children()) {
        collectTextures(child.get(), out);
    }
}

const char* formatName(eng::TexelFormat format) {
    switch (format) {
        case eng::TexelFormat::Rgba8888:
            return "RGBA8888";
        case eng::TexelFormat::Rgb565:
            return "RGB565";
    }
    return "?";
}

// Every picture of the scene with a texture of its own, largest first, and the pages.
void listTextures(const std::string& scene, const eng::Node* root) {
    std::set<const eng::Texture2D*> textures;
    collectTextures(root, &textures);
    std::vector<const eng::Texture2D*> own;
    std::size_t onPages = 0;
    for (const eng::Texture2D* t : textures) {
        if (t->isOnPage()) {
            onPages += t->pixelBytes();
        } else {
            own.push_back(t);
        }
    }
    std::sort(own.begin(), own.end(), [](const eng::Texture2D* a, const eng::Texture2D* b) {
        return a->pixelBytes() > b->pixelBytes();
    });
    std::printf("\n%s: %.2f MiB of textures live\n  %-34s %11s %9s %21s %8s\n", scene.c_str(),
                static_cast<double>(eng::Texture2D::liveBytes()) / (1 << 20), "picture", "pixels", "format",
                "kept (x,y w×h)", "MiB");
    for (const eng::Texture2D* t : own) {
        const eng::Texture2D::TexCoords c = t->texCoords();
        const int w = static_cast<int>(std::lround(1 / c.du)), h = static_cast<int>(std::lround(1 / c.dv));
        char size[32], kept[48], bands[24];
        std::snprintf(bands, sizeof bands, "%zu bands", t->bandCount());
        std::snprintf(size, sizeof size, "%d×%d", t->pixelsWide(), t->pixelsHigh());
        std::snprintf(kept, sizeof kept, "%ld,%ld %d×%d", std::lround(-c.u0 / c.du),
                      std::lround(-c.v0 / c.dv), w, h);
        std::printf("  %-34s %11s %9s %21s %8.2f\n",
                    t->fileName().empty() ? "(drawn: a label, a target)" : t->fileName().c_str(), size,
                    t->bandCount() > 1 ? bands : formatName(t->texelFormat()), kept,
                    static_cast<double>(t->pixelBytes()) / (1 << 20));
    }
    std::printf("  %-34s %11s %9s %21s %8.2f\n  %-34s %11s %9s %21s %8.2f\n",
                "(its pictures on shared pages)", "", "", "", static_cast<double>(onPages) / (1 << 20),
                "(the shared pages, whole)", "", "", "",
                static_cast<double>(eng::TexturePage::liveBytes()) / (1 << 20));
}

std::size_t bytesUsedBy(const eng::Node* scene) {
    std::set<const eng::Texture2D*> textures;
    collectTextures(scene, &textures);
    std::size_t bytes = 0;
    for (const eng::Texture2D* t : textures) {
        bytes += t->pixelBytes();
    }
    return bytes;
}

// "1/8,1/32,0": shares of the target; empty when any part is not a share from 0 to 1.
std::vector<float> parseShares(const std::string& list) {
    std::vector<float> shares;
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        const std::string part = list.substr(at, comma - at);
        double over = 1;
        double share = std::atof(part.c_str());
        if (const std::size_t slash = part.find('/'); slash != std::string::npos) {
            over = std::atof(part.c_str() + slash + 1);
        }
        if (part.empty() || over <= 0 || share / over < 0 || share / over > 1) {
            return {};
        }
        shares.push_back(static_cast<float>(share / over));
        at = comma + 1;
    }
    return shares;
}

struct Steady {
    std::vector<double> times;
    int calls = 0;
    double mean() const {
        double sum = 0;
        for (double t : times) {
            sum += t;
        }
        return sum / static_cast<double>(std::max<std::size_t>(1, times.size()));
    }
    // After sorting.
    double p99() const { return times[times.size() * 99 / 100]; }
};

}  // namespace

int main(int argc, char** argv) {
    eng::Size frame{720, 1280};
    double seconds = 4;
    bool plain = false;
    bool ownTextures = false;
    int workers = 0;
    double growth = 0;
    std::vector<float> shares{eng::Renderer::kDefaultInteriorShare};
    bool rgba8888 = false;
    int compareTexels = 0;
    bool textures = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frame" && i + 1 < argc) {
            int w = 0, h = 0;
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
                frame = {static_cast<float>(w), static_cast<float>(h)};
            }
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::max(0.5, std::atof(argv[++i]));
        } else if (a == "--plain") {
            plain = true;
        } else if (a == "--own-textures") {
            ownTextures = true;
        } else if (a == "--rgba8888") {
            rgba8888 = true;
        } else if (a == "--compare-texels" && i + 1 < argc) {
            compareTexels = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--textures") {
            textures = true;
        } else if (a == "--growth" && i + 1 < argc) {
            growth = std::max(2.0, std::atof(argv[++i]));
        } else if (a == "--workers" && i + 1 < argc) {
            workers = std::atoi(argv[++i]);
        } else if (a == "--interiors" && i + 1 < argc && !parseShares(argv[i + 1]).empty()) {
            shares = parseShares(argv[++i]);
        } else {
            std::fprintf(
                stderr,
                "usage: scene_bench [--frame WxH] [--seconds S] [--plain] [--own-textures] [--rgba8888] "
                "[--workers N] [--growth S] [--compare-texels N] [--interiors A,B,...] [--textures]\n");
            return 2;
        }
    }
    setenv("SNIFFLE_ANALYTICS_URL", "http://127.0.0.1:9/collect", 0);  // refused at once, as offline
    eng::EngineContext engine;
    eng::setLogSink(std::make_unique<QuietSink>());
    std::string folder = (std::filesystem::temp_directory_path() / "scene-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        return 1;
    }
    eng::SettingsStore::closeShared();
    auto view = eng::HeadlessGLView::create(frame);
    if (!view) {
        std::fprintf(stderr, "scene_bench: no headless GL context\n");
        return 1;
    }
    host::GameModule module;
    module.setPaths(SNIFFLE_ASSETS_DIR, folder);
    if (!module.setView(std::move(view))) {
        return 1;
    }
    eng::Sprite::setTightQuads(!plain);
    eng::TextureCache::instance().setSharedPages(!ownTextures);
    eng::TextureCache::instance().setCompactTexels(!rgba8888);
    eng::ImageDecoder::instance().setWorkers(workers);
    module.surfaceCreated(static_cast<int>(frame.width), static_cast<int>(frame.height));
    const auto step = [&] {
        const auto t0 = Clock::now();
        module.frame(1.0 / 60);
        return ms(Clock::now() - t0);
    };
    step();
    // Starts the scene and runs frames until it is on the screen: the frame that builds it, and the
    // worst frame until then (the scene change) and how many frames the old scene went on.
    struct Change {
        double build, worst;
        int held;
    };
    const auto change = [&](const std::string& name) {
        const auto t0 = Clock::now();
        module.startAt(name, 2);
        Change c{ms(Clock::now() - t0) + step(), 0, 0};  // it takes over at the end of this frame
        c.worst = c.build;
        for (; eng::Director::instance().isWaitingForScene() && c.held < 600; ++c.held) {
            c.worst = std::max(c.worst, step());
        }
        return c;
    };
    const auto mib = [](std::size_t bytes) { return static_cast<double>(bytes) / (1 << 20); };
    const char* threads = std::getenv("LP_NUM_THREADS");
    const auto finish = [&] {
        eng::HttpClient::instance().shutdown();
        eng::Director::instance().reset();
        eng::setLogSink(nullptr);
        std::filesystem::remove_all(folder);
        return 0;
    };
    if (textures) {
        for (const std::string& name : SceneDirectory::names()) {
            change(name);
            for (int f = 0; f < 30; ++f) {  // the old scene's pictures go
                step();
            }
            listTextures(name, eng::Director::instance().runningScene());
        }
        return finish();
    }
    if (compareTexels > 0) {
        std::printf(
            "scene_bench: %gx%g pixels, LP_NUM_THREADS=%s, %d decoding workers: each scene built %d times "
            "from nothing with each upload, alternating; medians\n%-16s %11s %11s %11s %11s %11s %11s\n",
            frame.width, frame.height, threads ? threads : "(all)", workers, compareTexels, "scene",
            "rgba ms", "packed ms", "rgba MiB", "packed MiB", "rgba used", "packed used");
        double worstRgba = 0, worstPacked = 0, largestPacked = 0;
        for (const std::string& name : SceneDirectory::names()) {
            std::vector<double> changes[2], live[2], used[2];
            for (int round = 0; round < 2 * compareTexels; ++round) {
                // RGBA8888 first in one round, packed first in the next.
                const int side = (round + round / 2) % 2;
                eng::TextureCache::instance().setCompactTexels(side == 1);
                eng::TextureCache::instance().removeAllTextures();
                eng::SpriteFrameCache::instance().removeSpriteFrames();
                changes[side].push_back(change(name).worst);
                for (int f = 0; f < 30; ++f) {  // the old scene's pictures go
                    step();
                }
                live[side].push_back(mib(eng::Texture2D::liveBytes()));
                used[side].push_back(mib(bytesUsedBy(eng::Director::instance().runningScene())));
            }
            const auto median = [](std::vector<double> v) {
                std::sort(v.begin(), v.end());
                return v[v.size() / 2];
            };
            std::printf("%-16s %11.1f %11.1f %11.1f %11.1f %11.1f %11.1f\n", name.c_str(), median(changes[0]),
                        median(changes[1]), median(live[0]), median(live[1]), median(used[0]),
                        median(used[1]));
            worstRgba = std::max(worstRgba, median(changes[0]));
            worstPacked = std::max(worstPacked, median(changes[1]));
            largestPacked = std::max(largestPacked, median(live[1]));
        }
        std::printf(
            "the largest scene change: %.1f ms with RGBA8888, %.1f ms packed (%.2f×); the most texture "
            "memory packed: %.1f MiB\n",
            worstRgba, worstPacked, worstPacked / worstRgba, largestPacked);
        return finish();
    }
    std::printf(
        "scene_bench: %gx%g pixels, LP_NUM_THREADS=%s, %s quads, %s, %s, %d decoding workers, %g s on "
        "each scene\n",
        frame.width, frame.height, threads ? threads : "(all)", plain ? "plain" : "tight",
        ownTextures ? "a texture for each picture" : "small pictures on shared pages",
        rgba8888 ? "every pixel RGBA8888" : "packed texels", workers, seconds);
    std::printf("%-16s %9s %9s %5s %8s %8s %8s %6s %7s %8s %8s %9s %9s\n", "scene", "build ms", "change ms",
                "held", "mean ms", "p99 ms", "max ms", "calls", "B/quad", "allocs", "ours", "tex MiB",
                "used MiB");
    eng::Renderer& renderer = *module.renderer();
    std::vector<std::string> interiorRows;
    for (const std::string& name : SceneDirectory::names()) {
        const Change c = change(name);
        std::vector<Steady> steady(shares.size());
        const auto frames = static_cast<int>(seconds * 60);
        std::size_t bytes = 0, quads = 0;
        const std::uint64_t allocationsBefore = bench::allocationCount();
        for (int f = 0; f < frames * static_cast<int>(shares.size()); ++f) {
            const std::size_t k = static_cast<std::size_t>(f / 10) % shares.size();
            renderer.setInteriorShare(shares[k]);
            steady[k].times.push_back(step());
            steady[k].calls = std::max(steady[k].calls, renderer.drawCallsLastFrame());
            if (k == 0) {
                bytes += renderer.bytesToGLLastFrame();
                quads += renderer.quadsLastFrame();
            }
        }
        renderer.setInteriorShare(shares[0]);
        const double allocations = static_cast<double>(bench::allocationCount() - allocationsBefore) /
                                   static_cast<double>(frames * static_cast<int>(shares.size()));
        // The same frames without drawing, on the game thread: what the game and the engine allocate
        // a frame, without the driver's (nor the HTTP worker's, sending the scene's analytics hit).
        eng::Director::instance().setRenderer(nullptr);
        const std::uint64_t ownBefore = bench::threadAllocationCount();
        for (int f = 0; f < 120; ++f) {
            module.frame(1.0 / 60);
        }
        const double own = static_cast<double>(bench::threadAllocationCount() - ownBefore) / 120.0;
        eng::Director::instance().setRenderer(module.renderer());
        for (Steady& s : steady) {
            std::sort(s.times.begin(), s.times.end());
        }
        const Steady& first = steady[0];
        std::printf("%-16s %9.1f %9.1f %5d %8.2f %8.2f %8.2f %6d %7.1f %8.1f %8.2f %9.1f %9.1f\n",
                    name.c_str(), c.build, c.worst, c.held, first.mean(), first.p99(), first.times.back(),
                    first.calls,
                    static_cast<double>(bytes) / static_cast<double>(std::max<std::size_t>(1, quads)),
                    allocations, own, mib(eng::Texture2D::liveBytes()),
                    mib(bytesUsedBy(eng::Director::instance().runningScene())));
        char row[512];
        int used = std::snprintf(row, sizeof row, "%-16s", name.c_str());
        for (const Steady& s : steady) {
            if (used >= static_cast<int>(sizeof row)) {
                break;  // more shares than a line holds
            }
            used +=
                std::snprintf(row + used, sizeof row - static_cast<std::size_t>(used),
                              " %8.2f %8.2f %6d %7.3f", s.mean(), s.p99(), s.calls, s.mean() / first.mean());
        }
        interiorRows.emplace_back(row);
    }
    if (shares.size() > 1) {
        std::printf(
            "\nscene_bench: interiors in the depth pass from these shares of the target on, taking turns "
            "every "
            "10 frames\n%-16s",
            "scene");
        for (const float share : shares) {
            char head[80];
            std::snprintf(head, sizeof head, "share %g", share);
            std::printf(" %-32s", head);
        }
        std::printf("\n%-16s", "");
        for (std::size_t k = 0; k < shares.size(); ++k) {
            std::printf(" %8s %8s %6s %7s", "mean ms", "p99 ms", "calls", "/first");
        }
        std::printf("\n");
        for (const std::string& row : interiorRows) {
            std::printf("%s\n", row.c_str());
        }
    }
    // The menu's two popups, built by a tap (no scene change waits for them): the tap's frame and
    // the worst of the next half second.
    std::printf("\nscene_bench: the menu's popups, built by a tap\n%-22s %9s %9s\n", "popup", "tap ms",
                "worst ms");
    for (const char* button : {"setting.png", "MINI-GAMES.png"}) {
        module.startAt("HelloWorld", 2);
        for (int f = 0; f < 120; ++f) {  // in, and its buttons come in
            module.frame(1.0 / 60);
        }
        const std::vector<const eng::Node*> shown =
            host::nodesShowing(*eng::Director::instance().runningScene(), button);
        if (shown.empty()) {
            continue;
        }
        const eng::Rect box = host::worldBox(*shown.back());
        const eng::Vec2 at = eng::Director::instance().view().designToView({box.midX(), box.midY()});
        const auto t0 = Clock::now();
        module.touches(host::TouchPhase::Began, {{0, at}});
        module.touches(host::TouchPhase::Ended, {{0, at}});
        const double tap = ms(Clock::now() - t0) + step();
        double worst = tap;
        for (int f = 0; f < 30; ++f) {
            worst = std::max(worst, step());
        }
        std::printf("%-22s %9.1f %9.1f\n", button, tap, worst);
    }
    if (growth > 0) {
        std::printf(
            "\nscene_bench: each scene left %g s, undrawn: nodes and the time a frame, over the first "
            "and the last second\n%-16s %8s %10s %8s %10s\n",
            growth, "scene", "nodes", "us/frame", "nodes", "us/frame");
        eng::Director::instance().setRenderer(nullptr);
        for (const std::string& name : SceneDirectory::names()) {
            module.startAt(name, 2);
            module.frame(1.0 / 60);
            const auto second = [&] {
                const auto t0 = Clock::now();
                for (int f = 0; f < 60; ++f) {
                    module.frame(1.0 / 60);
                }
                return ms(Clock::now() - t0) * 1000 / 60;
            };
            const double first = second();
            const std::size_t firstNodes = nodesIn(eng::Director::instance().runningScene());
            for (int s = 2; s < static_cast<int>(growth); ++s) {
                second();
            }
            const double last = second();
            std::printf("%-16s %8zu %10.1f %8zu %10.1f\n", name.c_str(), firstNodes, first,
                        nodesIn(eng::Director::instance().runningScene()), last);
        }
        eng::Director::instance().setRenderer(module.renderer());
    }
    return finish();
}
