#pragma once

// OpenGL 3.3 core declarations with their prototypes; the desktop build links libGL, whose
// entry points cover them. The renderer keeps to what OpenGL ES 3.0 also offers.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstddef>

namespace engine {

/// A byte offset into the bound buffer in the form the GL vertex calls take it.
inline const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace engine
