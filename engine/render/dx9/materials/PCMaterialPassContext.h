#pragma once
// What the material apply operations draw with: the state manager and the device's material
// state cache, the stage binder, the declaration cache with the stream-request bridge, the
// device's built-in shaders, and the frame's lighting and scene values the light manager and
// the scene set before they draw.
//
//   zyn::PCMaterialPassContext& context = device->GetMaterialPassContext();
//   context.shadowMode = lights.GetShadowMode();
//   zyn::PCStreamDecl* decl = material->ApplyPass1(context, instance, block, variant, format, flags, 1.0f);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/render/dx9/materials/MaterialStateCache.h"

namespace zyn {

class MaterialShaderInputs;
class PCMaterialStates;
class PCPixelShader;
class PCStateManager;
class PCStreamDeclCache;
class PCVertexShader;

/// Vertex-shader variants: rigid, skinned, skinned with two sets.
constexpr uint32_t kMaterialShaderVariants = 3;
/// Shadow modes of the light manager: none, Fetch4 depth, colour-encoded depth, hardware
/// comparison.
constexpr uint32_t kShadowModeCount = 4;

/// The device's own shaders the material passes fall back on.
struct PCMaterialBuiltInShaders {
  /// The opaque pixel shader of pass 1: rigid, then skinned (variants 1 and 2).
  PCPixelShader* opaquePixel[2] = {};
  /// The depth pixel shader of pass 2, without and with the shadow-map flag.
  PCPixelShader* depthPixel[2] = {};
  /// The fallback vertex shader of each variant and the solid-colour pixel shader.
  PCVertexShader* errorVertex[kMaterialShaderVariants] = {};
  PCPixelShader* solidPixel = nullptr;
};

/// What the scene tells the materials; the scene fills it, a frame without one leaves the
/// defaults.
class PCMaterialScene {
 public:
  /// The pass record asks for the scene's colour before it draws.
  virtual void CaptureColour() = 0;
  /// The scene renders into a bloom target whose alpha channel materials may write.
  virtual bool HasBloomTarget() const = 0;
  /// The scene's pixel constant 0.
  virtual Vector4 GetPixelConstant0() const = 0;

 protected:
  ~PCMaterialScene() = default;
};

/// The scene of a frame that has none: no capture, no bloom target, a zero constant.
PCMaterialScene& LeastPCMaterialScene();

struct PCMaterialPassContext {
  PCStateManager* states = nullptr;
  MaterialStateCache* cache = nullptr;
  PCMaterialStates* stages = nullptr;
  PCStreamDeclCache* declarations = nullptr;
  MaterialShaderInputs* inputs = nullptr;
  PCMaterialBuiltInShaders shaders;
  PCMaterialScene* scene = &LeastPCMaterialScene();
  /// The light manager's shadow mode (0-3), which picks the translucent pixel variant.
  uint32_t shadowMode = 0;
  /// Pass 2 draws shadow maps (set by the light manager).
  bool shadowMapPass = false;
  /// Added to the vertex variant in pass 2: 4 spot, 8 directional, 0 otherwise.
  uint32_t lightKindOffset = 0;
  /// The two fixed pixel constants 0 the predator set-up chooses by blend-word bits 29-30.
  Vector4 predatorConstants[2] = {};
};

/// Binds the fallback vertex shader of the variant and the solid-colour pixel shader, and sets
/// pixel constant 5 to `colour`.
void UseMaterialErrorShader(PCMaterialPassContext& context, uint32_t variant, const Vector4& colour);

}  // namespace zyn
