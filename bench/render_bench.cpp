// Rendering figures on this machine's GLES2 (Mesa llvmpipe through EGL, no window):
//  1. N moving, rotating 32 × 32 sprites of one texture at 320 × 480 design / 640 × 960 pixels:
//     median frame time and draw calls, beside the same scene drawn by SDL2's own 2D renderer
//     (SDL_Renderer on its GLES2 backend, batching on), and the ratio of sprites per 16.7 ms frame;
//     once with an opaque checker and once with translucent art as the game's is (a soft round
//     picture in transparent corners, a third of it empty); and the game's own pictures as the
//     menu layers them: its sky (opaque), its garden (translucent, a quarter of it opaque) and N
//     fruits and bombs of six pictures at the game's scale, moving and turning.
//  2. Draw calls for 50 sprites of 5 small pictures in painter's order, against the picture changes
//     (the pictures share a texture page, so one).
//  3. Time to load a 768 × 1024 PNG into a texture, median of 20 cold loads.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/platform/HeadlessGLView.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/storage/FileUtils.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 40;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Where sprite i is at frame f: a small circle around its home, turning.
struct Pose {
    float x, y, degrees;
};
Pose pose(int i, int f) {
    const float homeX = static_cast<float>((i * 37) % 320);
    const float homeY = static_cast<float>((i * 91) % 480);
    const float phase = static_cast<float>(f) * 0.05f + static_cast<float>(i);
    return {homeX + 10 * std::cos(phase), homeY + 10 * std::sin(phase),
            static_cast<float>((f * 3 + i) % 360)};
}

eng::Image checker(int w, int h) {
    eng::Image image{w, h, {}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t v = ((x / 8 + y / 8) % 2) ? 255 : 120;
            image.rgba.insert(image.rgba.end(), {v, static_cast<std::uint8_t>(255 - v), 200, 255});
        }
    }
    return image;
}

// A translucent picture like the game's: a round shape with a soft edge, transparent outside.
eng::Image blob(int w, int h) {
    eng::Image image{w, h, {}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - w / 2.0f) / (w / 2.0f);
            const float dy = (static_cast<float>(y) + 0.5f - h / 2.0f) / (h / 2.0f);
            const float d = std::sqrt(dx * dx + dy * dy);
            const auto a = static_cast<std::uint8_t>(d < 0.7f ? 230 : d < 0.8f ? 230 * (0.8f - d) / 0.1f : 0);
            image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(250 * a / 255),
                                                 static_cast<std::uint8_t>(140 * a / 255),
                                                 static_cast<std::uint8_t>(60 * a / 255), a});
        }
    }
    return image;
}

struct Result {
    double frameMs;
    int drawCalls;
};

// The game's pictures of the third case: the backdrops, then the fruits in runs of one picture.
const char* const kBackdrops[] = {"main_sky_bg.png", "main_bg.png"};
const char* const kFruits[] = {"Basket_Fruit1.png", "Basket_Fruit2.png", "Basket_Fruit3.png",
                               "Basket_Fruit4.png", "Basket_Fruit5.png", "Bomb.png"};
constexpr float kArtScale = 320.0f / 768;  // canvas points to window points across
int fruitOf(int i, int count) {
    return i * 6 / count;
}

// The median frame of `scene` with `sprites` moving and turning, and the last frame's draw calls.
Result timeFrames(eng::Renderer& renderer, const eng::Ptr<eng::Scene>& scene,
                  const std::vector<eng::Sprite*>& sprites) {
    eng::Director& director = eng::Director::instance();
    director.setRenderer(&renderer);
    director.replaceScene(scene);
    director.mainLoop(1.0 / 60);
    std::vector<double> times;
    for (int f = 0; f < kFrames; ++f) {
        const auto start = Clock::now();
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const Pose p = pose(static_cast<int>(i), f);
            sprites[i]->setPosition(p.x, p.y);
            sprites[i]->setRotation(p.degrees);
        }
        director.mainLoop(1.0 / 60);
        glFinish();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const int calls = eng::Renderer::current()->drawCallsLastFrame();
    director.reset();
    return {median(times), calls};
}

Result runGamePictures(eng::Renderer& renderer, int count) {
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    for (const char* file : kBackdrops) {
        eng::Ptr<eng::Sprite> s = eng::Sprite::create(file);
        s->setAnchorPoint({0, 0});
        s->setScaleX(kArtScale);
        s->setScaleY(480.0f / 1024);
        scene->addChild(s);
    }
    std::vector<eng::Sprite*> sprites;
    for (int i = 0; i < count; ++i) {
        eng::Ptr<eng::Sprite> s = eng::Sprite::create(kFruits[fruitOf(i, count)]);
        s->setScale(kArtScale);
        sprites.push_back(s.get());
        scene->addChild(s);
    }
    return timeFrames(renderer, scene, sprites);
}

Result runEngine(eng::Renderer& renderer, int count, const char* file) {
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    std::vector<eng::Sprite*> sprites;
    for (int i = 0; i < count; ++i) {
        eng::Ptr<eng::Sprite> s = eng::Sprite::create(file);
        sprites.push_back(s.get());
        scene->addChild(s);
    }
    return timeFrames(renderer, scene, sprites);
}

// The median frame of SDL's renderer drawing what `draw` draws for frame f (after a first,
// untimed frame).
double timeSdlFrames(SDL_Renderer* renderer, const std::function<void(int f)>& draw) {
    auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    std::vector<double> times;
    for (int f = 0; f < kFrames + 1; ++f) {
        const auto start = Clock::now();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        draw(f);
        SDL_RenderFlush(renderer);
        finish();
        if (f > 0) {
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    return median(times);
}

double runSdl(SDL_Renderer* renderer, SDL_Texture* texture, int count) {
    return timeSdlFrames(renderer, [&](int f) {
        for (int i = 0; i < count; ++i) {
            const Pose p = pose(i, f);
            const SDL_FRect dst{p.x - 16, 480 - p.y - 16, 32, 32};
            SDL_RenderCopyExF(renderer, texture, nullptr, &dst, p.degrees, nullptr, SDL_FLIP_NONE);
        }
    });
}

// A picture of the game's as SDL's renderer takes it: the same premultiplied pixels.
SDL_Texture* sdlTexture(SDL_Renderer* renderer, const eng::Image& image) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                             image.width, image.height);
    SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
    // Premultiplied pixels, blended as ours are.
    SDL_SetTextureBlendMode(
        texture, SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                            SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                            SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
    return texture;
}

double runSdlGamePictures(SDL_Renderer* renderer, const std::filesystem::path& assets, int count) {
    std::vector<SDL_Texture*> backdrops, fruits;
    std::vector<float> fruitSizes;
    const auto load = [&](const char* file) {
        const std::optional<std::string> bytes = eng::FileUtils::instance().readFile(assets / file);
        const std::optional<eng::Image> image = bytes ? eng::decodePng(*bytes, nullptr) : std::nullopt;
        return image ? sdlTexture(renderer, *image) : nullptr;
    };
    for (const char* file : kBackdrops) {
        backdrops.push_back(load(file));
    }
    for (const char* file : kFruits) {
        fruits.push_back(load(file));
        int w = 0;
        SDL_QueryTexture(fruits.back(), nullptr, nullptr, &w, nullptr);
        fruitSizes.push_back(static_cast<float>(w) * kArtScale);
    }
    const double frame = timeSdlFrames(renderer, [&](int f) {
        for (SDL_Texture* backdrop : backdrops) {
            SDL_RenderCopy(renderer, backdrop, nullptr, nullptr);
        }
        for (int i = 0; i < count; ++i) {
            const Pose p = pose(i, f);
            const int k = fruitOf(i, count);
            const float size = fruitSizes[static_cast<std::size_t>(k)];
            const SDL_FRect dst{p.x - size / 2, 480 - p.y - size / 2, size, size};
            SDL_RenderCopyExF(renderer, fruits[static_cast<std::size_t>(k)], nullptr, &dst, p.degrees,
                              nullptr, SDL_FLIP_NONE);
        }
    });
    for (SDL_Texture* t : backdrops) {
        SDL_DestroyTexture(t);
    }
    for (SDL_Texture* t : fruits) {
        SDL_DestroyTexture(t);
    }
    return frame;
}

}  // namespace

int main() {
    const std::filesystem::path assets = std::filesystem::temp_directory_path() / "sniffle-render-bench";
    std::filesystem::create_directories(assets);
    eng::FileUtils::instance().setAssetsDir(assets);
    const eng::Image sprite = checker(32, 32);
    eng::FileUtils::instance().writeFileAtomically(assets / "sprite.png", *eng::encodePng(sprite, nullptr));
    const eng::Image translucent = blob(32, 32);
    eng::FileUtils::instance().writeFileAtomically(assets / "blob.png",
                                                   *eng::encodePng(translucent, nullptr));
    for (int t = 0; t < 5; ++t) {
        eng::FileUtils::instance().writeFileAtomically(assets / ("t" + std::to_string(t) + ".png"),
                                                       *eng::encodePng(checker(16, 16), nullptr));
    }
    std::vector<const char*> gamePictures(std::begin(kBackdrops), std::end(kBackdrops));
    gamePictures.insert(gamePictures.end(), std::begin(kFruits), std::end(kFruits));
    for (const char* file : gamePictures) {
        std::filesystem::copy_file(std::filesystem::path(SNIFFLE_ASSETS_DIR) / file, assets / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const std::string background = *eng::encodePng(checker(768, 1024), nullptr);
    eng::FileUtils::instance().writeFileAtomically(assets / "background.png", background);

    // --- our renderer -----------------------------------------------------------------------------
    auto view = eng::HeadlessGLView::create({640, 960});
    if (!view) {
        std::fprintf(stderr, "render_bench: no headless GL context\n");
        return 1;
    }
    view->setDesignResolution({320, 480}, eng::ResolutionPolicy::NoBorder);
    eng::HeadlessGLView* rawView = view.get();
    eng::Director& director = eng::Director::instance();
    director.setView(std::move(view));
    eng::Renderer renderer(*rawView);
    renderer.init();
    director.setRenderer(&renderer);

    const int counts[] = {1000, 10000, 50000};
    const int gameCounts[] = {100, 1000, 5000};  // the game's fruits are bigger
    Result ours[3][3];
    for (int k = 0; k < 3; ++k) {
        ours[0][k] = runEngine(renderer, counts[k], "sprite.png");
        ours[1][k] = runEngine(renderer, counts[k], "blob.png");
        ours[2][k] = runGamePictures(renderer, gameCounts[k]);
    }

    // Painter's order over 5 textures.
    {
        director.setRenderer(&renderer);
        eng::Ptr<eng::Scene> scene = eng::Scene::create();
        int changes = 0, previous = -1;
        for (int i = 0; i < 50; ++i) {
            const int t = (i / 4) % 5;
            changes += t != previous;
            previous = t;
            eng::Ptr<eng::Sprite> s = eng::Sprite::create("t" + std::to_string(t) + ".png");
            s->setPosition(static_cast<float>(5 + i * 6), 240);
            scene->addChild(s);
        }
        director.replaceScene(scene);
        director.mainLoop(1.0 / 60);
        std::printf(
            "painter's order: 50 sprites of 5 small pictures: %d draw calls for %d picture changes "
            "(shared pages: 1)\n",
            renderer.drawCallsLastFrame(), changes);
        director.reset();
    }

    // Cold PNG loads.
    std::vector<double> loads;
    for (int i = 0; i < 20; ++i) {
        eng::TextureCache::instance().removeAllTextures();
        const auto start = Clock::now();
        eng::Ptr<eng::Texture2D> t = eng::TextureCache::instance().addImage("background.png");
        glFinish();
        loads.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("768 x 1024 PNG into a texture, cold: median %.2f ms over 20 loads\n", median(loads));
    eng::TextureCache::instance().removeAllTextures();

    // --- SDL's renderer -----------------------------------------------------------------------------
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Linear filtering, as our sprites are drawn: the same picture on both sides.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    double sdl[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 640, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_Renderer* sdlRenderer =
            window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (sdlRenderer) {
            SDL_RenderSetLogicalSize(sdlRenderer, 320, 480);
            const eng::Image* pictures[2] = {&sprite, &translucent};
            for (int p = 0; p < 2; ++p) {
                SDL_Texture* texture = sdlTexture(sdlRenderer, *pictures[p]);
                for (int k = 0; k < 3; ++k) {
                    sdl[p][k] = runSdl(sdlRenderer, texture, counts[k]);
                }
                SDL_DestroyTexture(texture);
            }
            for (int k = 0; k < 3; ++k) {
                sdl[2][k] = runSdlGamePictures(sdlRenderer, assets, gameCounts[k]);
            }
            SDL_DestroyRenderer(sdlRenderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }
    if (sdl[0][0] == 0) {
        std::printf("SDL's GLES2 renderer is not available here: %s\n", SDL_GetError());
    }

    const char* kinds[3] = {"opaque checker", "translucent round art",
                            "the game's pictures (sky, garden, N fruits)"};
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("\nLP_NUM_THREADS=%s\n", threads ? threads : "(all)");
    for (int p = 0; p < 3; ++p) {
        const int* n = p == 2 ? gameCounts : counts;
        std::printf("%s:\n%8s %14s %11s %14s %20s\n", kinds[p], "sprites", "ours (ms)", "draw calls",
                    "SDL (ms)", "ours/SDL per frame");
        for (int k = 0; k < 3; ++k) {
            const double oursPerFrame = n[k] * 16.7 / ours[p][k].frameMs;
            const double sdlPerFrame = sdl[p][k] > 0 ? n[k] * 16.7 / sdl[p][k] : 0;
            std::printf("%8d %14.2f %11d %14.2f %19.2fx\n", n[k], ours[p][k].frameMs, ours[p][k].drawCalls,
                        sdl[p][k], sdlPerFrame > 0 ? oursPerFrame / sdlPerFrame : 0.0);
        }
    }
    std::printf(
        "(goals: at least 2.5x the sprites of SDL's renderer per 16.7 ms frame with opaque art, 1.5x with "
        "translucent)\n");
    director.reset();
    std::filesystem::remove_all(assets);
    return 0;
}
