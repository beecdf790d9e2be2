#pragma once

#include <memory>

#include "engine/platform/HeadlessGLView.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "tests/engine/EngineTest.hpp"

namespace eng::test {

/// True when the environment says this run leaves out the tests that draw
/// (SNIFFLE_TESTS_WITHOUT_GL=1: under emulation llvmpipe makes them the slow part of the suite).
bool glLeftOut();

/// Skips the test, named as one that draws, when this run leaves those out (glLeftOut()).
#define SNIFFLE_SKIP_WITHOUT_GL()                                                                     \
    do {                                                                                              \
        if (::eng::test::glLeftOut()) {                                                               \
            GTEST_SKIP() << "draws through GL, which this run leaves out (SNIFFLE_TESTS_WITHOUT_GL)"; \
        }                                                                                             \
    } while (false)

/// Where the driver of a run is known to round a test's pictures off (softpipe, which the armhf
/// preset draws through, rounds one blend a level off on any processor), the run names the test in
/// SNIFFLE_TESTS_DRAWN_WRONG (Suite.Test, ':' between them) and it is skipped with the reason.
void skipWhereDrawnWrong();

/// The engine with a real GLES2 context (Mesa through EGL, no window): a 640 × 960 pixel screen
/// (design 320 × 480 at scale 2), a renderer, and an assets folder of pictures made by the test.
/// Skipped, before its SetUp or any fixture's built on it runs, when this run leaves GL out.
class RenderTest : public EngineTest {
protected:
    RenderTest() {
        skipWithoutGl();
        if (!IsSkipped()) {
            skipWhereDrawnWrong();
        }
    }
    void SetUp() override;
    void TearDown() override;

    /// Writes a PNG of one colour (straight alpha), or of a top half and a bottom half, to the assets.
    void writeImage(const std::string& name, int width, int height, Color4B color);
    void writeImage(const std::string& name, int width, int height, Color4B top, Color4B bottom);
    void writeAsset(const std::string& name, std::string_view bytes);

    /// A sprite of the asset `file` added to `parent`, at (x, y) design points, scaled and turned
    /// (degrees).
    static Ptr<Sprite> addSprite(Node& parent, const char* file, float x, float y, float scale,
                                 float rotation);

    /// Runs a frame and returns the screen pixel under the design point (x, y).
    Color4B screenAt(float x, float y);
    /// The last drawn screen's pixel under a design point, without a new frame.
    Color4B pixelAt(float x, float y);

    HeadlessGLView& view() { return *view_; }
    Renderer& renderer() { return *renderer_; }
    const std::filesystem::path& assets() const { return assets_.path(); }

private:
    static void skipWithoutGl() { SNIFFLE_SKIP_WITHOUT_GL(); }

    HeadlessGLView* view_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    TempDir assets_;
};

/// Channels within `tolerance` of each other.
::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance = 2);

/// Whether two screens are the same but for rounding: texture coordinates interpolated over
/// other triangles, or from another origin, may round a sample the other way (llvmpipe: a few
/// dozen of the 2.4 million channels, by 1 or 2 levels).
::testing::AssertionResult sameButForRounding(const Image& a, const Image& b);

}  // namespace eng::test
