#include "game/render/screen/ScreenEffectShaderLib.h"

#include "engine/render/device/RenderMode.h"

namespace zyn {

bool EnsureScreenEffectShaderLib() { return RenderMode == kRenderModeD3D11 || RenderMode == kRenderModeD3D9; }

}  // namespace zyn
