// Placeholder until the OpenGL backend lands.
#include "common/Direct3D.h"

namespace d3d8 {
IDirect3D8* CreateOpenGLDirect3D() { return nullptr; }
}  // namespace d3d8
