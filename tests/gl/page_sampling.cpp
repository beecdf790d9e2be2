// Without the engine: the GL calls RenderTextureTest.ASavedPictureLoadsBackUprightWithItsAlpha
// makes, in its order and with its data, through GLES2 alone. A 20 × 20 picture, red above and
// blue below, with its one-pixel border on a 128 × 128 picture page (glTexSubImage2D), drawn
// magnified as the engine draws a sprite (24-byte vertices in a buffer, 16-bit indices, the
// renderer's two programs) into the upper half of a 20 × 40 render texture, which is read back.
// It prints the rows and exits 1 when a pixel is not what the picture has there.
//
// This is the check of the driver: where this program draws wrong, the driver does, whatever the
// engine does. Mesa's llvmpipe under qemu-arm (armhf) with its rasteriser threads draws the
// sprite red all over (180 pixels wrong), and right with GALLIVM_PERF=no_aos_sampling or with
// softpipe; on arm64 and x86 it draws right. scripts/arm-test --all runs it on armhf each way.
//   page_sampling [--rows]
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/PictureGL.hpp"
#include "tests/gl/SurfacelessContext.hpp"

namespace {

GLuint program(const char* prefix) {
    const GLuint vertex = glCreateShader(GL_VERTEX_SHADER), fragment = glCreateShader(GL_FRAGMENT_SHADER);
    const char* vertexSource[2] = {prefix, eng::kPictureVertexShader};
    const char* fragmentSource[2] = {prefix, eng::kPictureFragmentShader};
    glShaderSource(vertex, 2, vertexSource, nullptr);
    glCompileShader(vertex);
    glShaderSource(fragment, 2, fragmentSource, nullptr);
    glCompileShader(fragment);
    const GLuint p = glCreateProgram();
    glAttachShader(p, vertex);
    glAttachShader(p, fragment);
    const char* const attributes[] = {"a_position", "a_texCoord", "a_color", "a_depth"};
    for (GLuint i = 0; i < 4; ++i) {
        glBindAttribLocation(p, i, attributes[i]);
    }
    glLinkProgram(p);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &linked);
    if (!linked) {
        return 0;
    }
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "u_texture"), 0);
    return p;
}

struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
    float depth;
};

}  // namespace

int main(int argc, char** argv) {
    const bool rows = argc == 2 && std::strcmp(argv[1], "--rows") == 0;
    const SurfacelessGles2 gl = makeSurfacelessGles2Context("page_sampling");
    if (!gl) {
        return 2;
    }
    std::printf("page_sampling: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    // The headless screen: a 640 × 960 texture with a 24-bit depth buffer.
    GLuint screen = 0, screenBuffer = 0, depth = 0;
    glGenTextures(1, &screen);
    glBindTexture(GL_TEXTURE_2D, screen);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 640, 960, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &screenBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, screenBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screen, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24_OES, 640, 960);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindTexture(GL_TEXTURE_2D, 0);

    // The renderer's programs, its white texture, its index buffer of 16 383 quads, its state.
    const GLuint plain = program("");
    if (!plain || !program("#define TINTED\n")) {
        std::fprintf(stderr, "page_sampling: the programs do not link\n");
        return 2;
    }
    eng::newPictureTexture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glActiveTexture(GL_TEXTURE0);
    GLuint indexBuffer = 0, vertexBuffer = 0;
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    std::vector<std::uint16_t> indices;
    for (unsigned q = 0; q < 16383; ++q) {
        for (const unsigned corner : {0u, 1u, 2u, 2u, 1u, 3u}) {
            indices.push_back(static_cast<std::uint16_t>(q * 4 + corner));
        }
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LESS);
    glViewport(0, 0, 640, 960);
    glClearColor(0, 0, 0, 1);
    glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    glFinish();

    // The render texture, cleared to transparent.
    constexpr int kWidth = 20, kHeight = 40;
    const GLuint target = eng::newPictureTexture();
    const std::vector<std::uint8_t> transparent(kWidth * kHeight * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 transparent.data());
    GLuint targetBuffer = 0;
    glGenFramebuffers(1, &targetBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, targetBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "page_sampling: the render texture's framebuffer is incomplete\n");
        return 2;
    }
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);

    // The page, and the picture with its border at its corner: 11 rows red, 11 blue.
    const GLuint page = eng::newPictureTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 128, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    std::vector<std::uint8_t> framed(22 * 22 * 4);
    for (std::size_t i = 0; i < 22 * 22; ++i) {
        const bool top = i / 22 < 11;
        framed[i * 4] = top ? 255 : 0;
        framed[i * 4 + 2] = top ? 0 : 255;
        framed[i * 4 + 3] = 255;
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 22, 22, GL_RGBA, GL_UNSIGNED_BYTE, framed.data());

    // The sprite over the upper half, its top row (v = 1/128) at the top.
    constexpr float kFirst = 1.0f / 128, kLast = 21.0f / 128;
    const Vertex quad[4] = {{0, 20, kFirst, kLast, 255, 255, 255, 255, 0},
                            {20, 20, kLast, kLast, 255, 255, 255, 255, 0},
                            {0, 40, kFirst, kFirst, 255, 255, 255, 255, 0},
                            {20, 40, kLast, kFirst, 255, 255, 255, 255, 0}};
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glUseProgram(plain);
    glDisableVertexAttribArray(2);
    glUniform2f(glGetUniformLocation(plain, "u_scale"), 2.0f / kWidth, 2.0f / kHeight);
    glUniform2f(glGetUniformLocation(plain, "u_offset"), -1, -1);
    glBindTexture(GL_TEXTURE_2D, page);
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, depth)));
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    std::vector<std::uint8_t> pixels(kWidth * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    // From the top: 10 rows red, 10 blue (the two rows where they meet are filtered), 20 clear.
    int wrong = 0;
    for (int y = kHeight - 1; y >= 0; --y) {
        std::string line;
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* p = &pixels[static_cast<std::size_t>(y * kWidth + x) * 4];
            const bool red = p[0] > 128 && p[2]<128, blue = p[2]> 128 && p[0] < 128;
            line += p[3] == 0 ? '.' : red ? 'R' : blue ? 'B' : '?';
            const char expected = y < 20 ? '.' : y >= 30 ? 'R' : 'B';
            if (line.back() != expected && y != 29 && y != 30) {
                ++wrong;
            }
        }
        if (rows) {
            std::printf("%2d %s\n", kHeight - 1 - y, line.c_str());
        }
    }
    gl.release();
    if (wrong) {
        std::printf("page_sampling: %d of the %d pixels are wrong\n", wrong, kWidth * kHeight);
        return 1;
    }
    std::printf("page_sampling: every pixel is the picture's\n");
    return 0;
}
