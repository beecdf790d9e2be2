#pragma once

// How the engine draws a picture, in GL terms: the renderer's two programs and a picture's texture
// settings. Header-only, so that tests/gl/page_sampling makes the very same calls without linking
// the engine.
#include "engine/platform/GL.hpp"

namespace eng {

// Two programs. Most quads are pictures drawn as they are (white, full opacity): theirs samples
// the texture alone, which spares every pixel the colour's interpolation and multiply. Tinted and
// faded quads take the texture times their colour. A batch takes the plain one when all its quads
// are white, so the choice breaks no batch, and white times a texel is that texel: the same pixels.
// The tinted program is these sources with "#define TINTED" in front.
inline constexpr const char* kPictureVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute float a_depth;
uniform vec2 u_scale;
uniform vec2 u_offset;
varying vec2 v_texCoord;
#ifdef TINTED
attribute vec4 a_color;
varying vec4 v_color;
#endif
void main() {
    gl_Position = vec4(a_position * u_scale + u_offset, a_depth, 1.0);
    v_texCoord = a_texCoord;
#ifdef TINTED
    v_color = a_color;
#endif
})";

// Texture coordinates at high precision where there is one: mediump's step near 1.0 is half a
// texel of a 1024-pixel texture (a picture page, a tall backdrop).
inline constexpr const char* kPictureFragmentShader = R"(
precision mediump float;
#ifdef GL_FRAGMENT_PRECISION_HIGH
varying highp vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif
uniform sampler2D u_texture;
#ifdef TINTED
varying vec4 v_color;
#endif
void main() {
#ifdef TINTED
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
#else
    gl_FragColor = texture2D(u_texture, v_texCoord);
#endif
})";

/// A new GL texture, bound, that samples linearly and clamps at its edges: how pictures are drawn.
inline GLuint newPictureTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

}  // namespace eng
