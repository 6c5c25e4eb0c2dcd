#pragma once
// What a render-core texture binds with on Direct3D 9: a target's or depth buffer's view over
// its device texture (written into the caller's record), or a texture resource's own record.
//
//   PCBoundTexture record;
//   const PCBoundTexture* binding = nullptr;
//   if (zyn::BindingOfRenderTexture(texture, &record, &binding)) states.SetTexture(0, binding, filter, 0.0f);

namespace zyn {

class RenderTexture;
struct PCBoundTexture;

/// False for a texture of neither kind, or one whose device texture is not made yet.
bool BindingOfRenderTexture(RenderTexture* texture, PCBoundTexture* record, const PCBoundTexture** binding);

}  // namespace zyn
