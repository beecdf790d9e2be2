#include "tests/engine/render/RenderTest.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/render/TextureCache.hpp"
#include "engine/storage/FileUtils.hpp"

namespace eng::test {

bool glLeftOut() {
    const char* value = std::getenv("SNIFFLE_TESTS_WITHOUT_GL");
    return value && std::string_view{value} == "1";
}

namespace {

/// Whether the running test is named in the environment variable's ':'-separated list.
bool runningTestListed(const char* variable) {
    const char* value = std::getenv(variable);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!value || !test) {
        return false;
    }
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    std::string_view rest{value};
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(':'), rest.size());
        if (rest.substr(0, end) == name) {
            return true;
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

}  // namespace

void skipWhereDrawnWrong() {
    if (runningTestListed("SNIFFLE_TESTS_DRAWN_WRONG")) {
        GTEST_SKIP() << "this run's driver does not draw it right (SNIFFLE_TESTS_DRAWN_WRONG)";
    }
}

void RenderTest::SetUp() {
    EngineTest::SetUp();
    auto view = HeadlessGLView::create({640, 960});
    ASSERT_NE(view, nullptr) << "no headless GL context";
    view->setDesignResolution({320, 480}, ResolutionPolicy::NoBorder);
    view_ = view.get();
    director().setView(std::move(view));
    renderer_ = std::make_unique<Renderer>(*view_);
    ASSERT_TRUE(renderer_->init());
    director().setRenderer(renderer_.get());
    FileUtils::instance().setAssetsDir(assets_.path());
    TextureCache::instance().removeAllTextures();
    SpriteFrameCache::instance().removeSpriteFrames();
}

void RenderTest::TearDown() {
    director().reset();  // the scene goes first, while the GL context is alive
    TextureCache::instance().removeAllTextures();
    SpriteFrameCache::instance().removeSpriteFrames();
    renderer_.reset();
    EngineTest::TearDown();  // the view and its GL context go with the engine
}

void RenderTest::writeImage(const std::string& name, int width, int height, Color4B color) {
    writeImage(name, width, height, color, color);
}

void RenderTest::writeImage(const std::string& name, int width, int height, Color4B top, Color4B bottom) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        const Color4B c = y < height / 2 ? top : bottom;
        for (int x = 0; x < width; ++x) {
            // encodePng takes premultiplied pixels.
            image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(c.r * c.a / 255),
                                                 static_cast<std::uint8_t>(c.g * c.a / 255),
                                                 static_cast<std::uint8_t>(c.b * c.a / 255), c.a});
        }
    }
    std::string error;
    const auto png = encodePng(image, &error);
    ASSERT_TRUE(png) << error;
    writeAsset(name, *png);
}

void RenderTest::writeAsset(const std::string& name, std::string_view bytes) {
    ASSERT_TRUE(FileUtils::instance().writeFileAtomically(assets_.path() / name, bytes));
}

Ptr<Sprite> RenderTest::addSprite(Node& parent, const char* file, float x, float y, float scale,
                                  float rotation) {
    Ptr<Sprite> s = Sprite::create(file);
    s->setPosition(x, y);
    s->setScale(scale);
    s->setRotation(rotation);
    parent.addChild(s);
    return s;
}

Color4B RenderTest::screenAt(float x, float y) {
    frames(1);
    return pixelAt(x, y);
}

Color4B RenderTest::pixelAt(float x, float y) {
    const int px = static_cast<int>(x * view_->scale() + view_->viewport().minX());
    const int glY = static_cast<int>(y * view_->scale() + view_->viewport().minY());
    renderer_->pushTarget(view_->framebuffer(), view_->viewport(), view_->designSize());
    const Image one = renderer_->readPixels(px, glY, 1, 1);
    renderer_->popTarget();
    return {one.rgba[0], one.rgba[1], one.rgba[2], one.rgba[3]};
}

::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance) {
    const int d[4] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b,
                      actual.a - expected.a};
    for (int v : d) {
        if (std::abs(v) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
                   << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
                   << int(expected.b) << ", " << int(expected.a) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameButForRounding(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) {
        return ::testing::AssertionFailure() << "the screens differ in size";
    }
    std::size_t differing = 0;
    int worst = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) {
        const int d = std::abs(int{a.rgba[i]} - int{b.rgba[i]});
        differing += d != 0;
        worst = std::max(worst, d);
    }
    if (worst > 2 || differing > a.rgba.size() / 2500) {
        return ::testing::AssertionFailure()
               << differing << " channels differ, by up to " << worst << " (at most 0.04 % may, by 2)";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace eng::test
