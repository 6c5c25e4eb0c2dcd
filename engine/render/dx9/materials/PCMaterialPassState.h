#pragma once
// The small pieces of per-pass state every material pass sets: the opacity constant, the
// depth bias it implies, and the cull mode from the material's and instance's flags.
//
//   zyn::Vector4 constant = zyn::MaterialOpacityConstant(0.5f);   // (0.5, 1, -0.5, 0)
//   uint32_t cull = zyn::MaterialCullMode(flags, instanceFlags, zyn::MaterialCullPass::Opaque, false);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// Material flags (word 24 of the data).
constexpr uint32_t kMaterialFlagTwoSided = 0x80;
constexpr uint32_t kMaterialFlagTwoDraws = 0x800;
constexpr uint32_t kMaterialFlagCullFront = 0x2000;
/// Instance flags.
constexpr uint32_t kMaterialInstanceTwoSided = 0x40;
constexpr uint32_t kMaterialInstanceDepthBias = 0x20000000;
/// Depth biases of an instance with the bias flag and of a negative opacity.
constexpr float kMaterialInstanceBias = -7.629511e-6f;
constexpr float kMaterialNegativeOpacityBias = -1e-6f;
/// Caller flag: the instance's winding is mirrored.
constexpr uint32_t kMaterialCallerMirrored = 1u << 1;

/// Cull modes as the state manager takes them: none, back faces, front faces.
enum class MaterialCull : uint8_t { None, Back, Front };
/// How a pass decides its cull mode: passes 1 and 10 from the flags alone; passes 4-7 and
/// 12 with the stencil state; pass 10 again once its material or instance changed.
enum class MaterialCullPass : uint8_t { Opaque, WithStencil, Pass10WithStencil };

/// (o, 1, o - 1, 0) for o > 0, else (-o, -1, -o, 0).
Vector4 MaterialOpacityConstant(float opacity);
/// The depth bias of an instance drawn at `opacity`.
float MaterialDepthBias(uint32_t instanceFlags, float opacity);
/// The cull mode; `twoSidedStencil` is the stencil state's two-sided bit.
MaterialCull MaterialCullMode(uint32_t materialFlags, uint32_t instanceFlags, MaterialCullPass pass,
                              bool twoSidedStencil);

}  // namespace zyn
