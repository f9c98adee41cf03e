#pragma once

// OpenGL 3.3 core declarations with their prototypes; the desktop build links libGL, whose
// entry points cover them. The renderer keeps to what OpenGL ES 3.0 also offers.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
