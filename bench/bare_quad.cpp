// The floor of a launch: a program that makes the context the headless host makes (Mesa's
// surfaceless EGL display, a GLES2 context, a 320 × 480 colour texture with a 24-bit depth buffer
// as its framebuffer), draws one textured quad, finishes it and exits. bench/all times it against
// the game's launch to its first frame; what the game takes beyond this is its own.
//   build/release/bench/bare_quad [--frame WxH]
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/gl/SurfacelessContext.hpp"

namespace {

GLuint shader(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 320, height = 480;
    if (argc == 3 && std::string(argv[1]) == "--frame") {
        std::sscanf(argv[2], "%dx%d", &width, &height);
    }
    const SurfacelessGles2 gl = makeSurfacelessGles2Context("bare_quad");
    if (!gl) {
        return 1;
    }
    GLuint screen = 0, framebuffer = 0, depth = 0;
    glGenTextures(1, &screen);
    glBindTexture(GL_TEXTURE_2D, screen);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screen, 0);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions && std::strstr(extensions, "GL_OES_depth24")) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "bare_quad: the framebuffer is incomplete\n");
        return 1;
    }
    // One picture's worth of texture: a 2 × 2 one, sampled as a sprite is.
    const unsigned char texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GLuint picture = 0;
    glGenTextures(1, &picture);
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLuint program = glCreateProgram();
    glAttachShader(program,
                   shader(GL_VERTEX_SHADER,
                          "attribute vec2 a_position; attribute vec2 a_uv; varying vec2 v_uv;\n"
                          "void main() { v_uv = a_uv; gl_Position = vec4(a_position, 0.0, 1.0); }\n"));
    glAttachShader(program,
                   shader(GL_FRAGMENT_SHADER,
                          "precision mediump float; varying vec2 v_uv; uniform sampler2D u_texture;\n"
                          "void main() { gl_FragColor = texture2D(u_texture, v_uv); }\n"));
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_uv");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::fprintf(stderr, "bare_quad: the program does not link\n");
        return 1;
    }
    glUseProgram(program);
    const GLfloat quad[] = {-0.5f, -0.5f, 0, 0, 0.5f, -0.5f, 1, 0, -0.5f, 0.5f, 0, 1, 0.5f, 0.5f, 1, 1};
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), quad);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), quad + 2);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glFinish();
    // The quad is there: the middle pixel has the picture's colours.
    unsigned char middle[4] = {};
    glReadPixels(width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle);
    if (middle[3] != 255 || (middle[0] == 0 && middle[1] == 0 && middle[2] == 0)) {
        std::fprintf(stderr, "bare_quad: the quad was not drawn\n");
        return 1;
    }
    gl.release();
    return 0;
}
