#pragma once

// The OpenGL ES 2 API as the engine uses it.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
