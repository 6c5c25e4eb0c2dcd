#pragma once
// How the device's draw routines put a drawable's material on the device for a pass: the
// light set and the shared constant block where the pass takes lights, then the material's
// apply operation of the pass (1, 2, 7, 10, 12, or the translucent set-up of 4, 5 and 6).
//
//   zyn::PCStreamDecl* decl = zyn::ApplyMaterialForPass(*device, pass, material, instance,
//                                                       format, variant, flags, lightSet, shared);
//   if (decl != nullptr) ...bind the buffers, decl->Apply(), draw...

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class PCMaterial;
class PCRenderDevice;
class PCStreamDecl;
class VertexDecl;
struct LightSet;
struct MaterialInstance;

/// The pixel registers of the shared constant block.
constexpr uint32_t kSharedBlockPixelRegister = 64;
constexpr uint32_t kSharedBlockRegisterCount = 7;
/// The pass slot pass 12 draws when the scene's normal-pass hook chooses none.
constexpr uint32_t kNormalPassDefaultSlot = 5;

/// True for the passes whose materials read the light slots.
bool PassTakesLights(uint32_t pass);
/// The declaration to draw with, or null for a pass without an apply operation (the drawable
/// then draws nothing in it).
PCStreamDecl* ApplyMaterialForPass(PCRenderDevice& device, uint32_t pass, PCMaterial& material,
                                   MaterialInstance& instance, const VertexDecl* format, uint32_t variant,
                                   uint32_t callerFlags, const LightSet* lightSet, const Vector4* sharedBlock,
                                   uint32_t normalSlot = kNormalPassDefaultSlot);

}  // namespace zyn
