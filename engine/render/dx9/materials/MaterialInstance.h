#pragma once
// What one primitive group of a model instance draws its material with: the texture
// overrides by category, the opacity, the draw flags, the depth-bounds range, the vertex
// declaration each pass slot found last and an optional stencil override. A runtime record
// of the model instance, never stored.
//
//   zyn::MaterialInstance instance;
//   instance.Init(material);
//   instance.SetTexture(2, texture);   // category 3
//   material->ApplyPass1(context, instance, nullptr, 0, format, 0, 1.0f);

#include <array>
#include <cstdint>

#include "engine/render/dx11/materials/PCDX11MaterialData.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/materials/PCMaterialStages.h"

namespace zyn {

class PCMaterial;
class PCStreamDecl;

/// Instance flags beyond the two-sided and depth-bias ones.
constexpr uint32_t kMaterialInstancePriorityMask = 7;
constexpr uint32_t kMaterialInstanceNoColourWrites = 0x100;
constexpr uint32_t kMaterialInstanceDepthAlways = 0x400;
constexpr uint32_t kMaterialInstanceDepthGreaterEqual = 0x800;

/// Words the instance's owner keeps with it, which the back end carries but never reads.
constexpr uint32_t kMaterialInstanceOwnerWords = 3;

struct MaterialInstance {
  PCMaterial* material = nullptr;
  /// The owner's words (a batch drawable's two parameter words).
  std::array<uint32_t, kMaterialInstanceOwnerWords> ownerWords = {};
  MaterialInstanceTextures textures;
  float opacity = 1.0f;
  uint32_t flags = 0;
  /// One bit per texture override set.
  uint32_t overrideMask = 0;
  float depthBoundsMin = 0.0f;
  float depthBoundsMax = 1.0f;
  /// The declaration each pass slot drew with last; null until known.
  std::array<PCStreamDecl*, kMaterialPassCount> declarations = {};
  /// Null: the material's default stencil state.
  const StencilKey* stencilOverride = nullptr;

  /// Clears the parameter part for `material`: opacity 1, depth bounds 0 to 1, no overrides
  /// and no declarations.
  void Init(PCMaterial* owner) {
    *this = MaterialInstance{};
    material = owner;
  }
  /// Override `index` (category index + 1); a null texture clears it. Indices past the five
  /// overrides change nothing.
  void SetTexture(uint32_t index, RenderResource* texture) {
    if (index >= kMaterialInstanceTextures) return;
    textures.overrides[index] = texture;
    if (texture != nullptr) {
      overrideMask |= 1u << index;
    } else {
      overrideMask &= ~(1u << index);
    }
  }
};

}  // namespace zyn
