#pragma once
// What the device's materials last set, so consecutive drawables of one material, key,
// parameter block and instance skip shader, blend and texture binding. One per device; a
// new pass kind, the end of a scene or a primitive without a material resets it.
//
//   if (cache.kind != kind) { cache.Reset(); cache.kind = kind; }

#include <cstdint>

namespace zyn {

class PCMaterial;
struct MaterialParamBlock;

/// The cache's pass kind when no pass is under way.
constexpr uint32_t kMaterialNoPassKind = 21;
/// The opacity and key values that match nothing.
constexpr float kMaterialNoOpacity = -2.0f;
constexpr uint32_t kMaterialNoKey = 0xFFFFFFFFu;

struct MaterialStateCache {
  uint32_t kind = kMaterialNoPassKind;
  float opacity = kMaterialNoOpacity;
  /// Vertex-shader variant in bits 8 and up, caller flags below.
  uint32_t key = kMaterialNoKey;
  const PCMaterial* material = nullptr;
  const MaterialParamBlock* block = nullptr;
  const void* instance = nullptr;
  bool translucentVariant = false;

  void Reset() { *this = MaterialStateCache{}; }
};

}  // namespace zyn
