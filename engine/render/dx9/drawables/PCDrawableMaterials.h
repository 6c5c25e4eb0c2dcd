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

// The flags word of the material's pass slot 2, which says how its drawables are lit.
constexpr uint32_t kMaterialSlotTwoFlagsSlot = 2;
/// The drawables read the device's shared constant block (the ambient light, seven registers).
constexpr uint32_t kMaterialReadsSharedBlock = 1u << 0;
/// Passes 4, 5 and 6 set pixel constant 4 to (1, 1, 0, 1).
constexpr uint32_t kMaterialTranslucentConstant = 1u << 4;
/// The drawables take draw flag 2.
constexpr uint32_t kMaterialDrawFlag = 1u << 7;
/// The drawables take a light set.
constexpr uint32_t kMaterialLit = 1u << 31;
/// The draw flag kMaterialDrawFlag gives.
constexpr uint16_t kDrawableMaterialFlag = 2;
/// The pixel register and value kMaterialTranslucentConstant sets.
constexpr uint32_t kTranslucentConstantRegister = 4;
inline constexpr float kTranslucentConstant[4] = {1.0f, 1.0f, 0.0f, 1.0f};

/// The flags word of the material's pass slot 2 (0 when the slot is absent).
uint32_t MaterialSlotTwoFlags(const PCMaterial* material);
/// True for the translucent passes that set kTranslucentConstant.
bool PassSetsTranslucentConstant(uint32_t pass);

/// The material's flag that draws two-sided in the passes below.
constexpr uint32_t kMaterialTwoSidedFlag = 1u << 11;
/// True for the passes two-sided materials draw both faces in: 5, 6, 7 and 12.
bool DrawsTwoSidedIn(uint32_t pass);
/// True for the passes whose materials read the light slots.
bool PassTakesLights(uint32_t pass);
/// The declaration to draw with, or null for a pass without an apply operation (the drawable
/// then draws nothing in it).
PCStreamDecl* ApplyMaterialForPass(PCRenderDevice& device, uint32_t pass, PCMaterial& material,
                                   MaterialInstance& instance, const VertexDecl* format, uint32_t variant,
                                   uint32_t callerFlags, const LightSet* lightSet, const Vector4* sharedBlock,
                                   uint32_t normalSlot = kNormalPassDefaultSlot);

}  // namespace zyn
