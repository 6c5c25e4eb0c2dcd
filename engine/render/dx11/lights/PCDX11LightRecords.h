#pragma once
// The per-frame records of a drawn light, taken from the frame arena and gone with the frame:
// the draw record that owns the light's shadow-caster lists and shadow matrices, and the
// constants record the deferred light shaders read. Runtime records, never stored.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class IRenderDrawable;
class IRenderScene;
class PCDX11RenderLight;

/// Singly linked drawables from the frame arena, newest at the head.
struct ShadowCasterList {
  struct Node {
    Node* next;
    IRenderDrawable* drawable;
  };
  Node* head = nullptr;
  Node* tail = nullptr;
  uint32_t count = 0;
};

inline constexpr uint32_t kLightCascades = 4;

struct LightDrawRecord {
  PCDX11RenderLight* light = nullptr;
  IRenderScene* scene = nullptr;
  /// The shadow tile's texture record once the atlas placed the light; null before.
  void* shadowTile = nullptr;
  bool rendered = false;
  bool usedByLightSet = false;
  /// Colour times flickered intensity; w the brightness 0.3 x + 0.6 y + 0.1 z.
  Vector4 colour{};
  float intensity = 0.0f;  ///< flickered
  /// A spot's apex distance, else -(range) - 1.
  float apexDistance = 0.0f;
  float range = 0.0f;
  float outerAngle = 0.0f;
  /// The light matrix (apex-shifted for spots), the view matrix its inverse.
  Matrix lightMatrix{};
  Matrix view{};
  Matrix projection{};
  Matrix projector{};
  Matrix shadow{};
  /// A directional light's shadow matrix of each cascade (its first is `shadow`).
  Matrix cascadeShadow[kLightCascades] = {};
  /// One list per cascade bit of a directional light; other lights use the first.
  ShadowCasterList casters[kLightCascades];
  Vector4 receiverMax{-3.4028235e38f, -3.4028235e38f, 1.0f, 0.0f};
  Vector4 receiverMin{3.4028235e38f, 3.4028235e38f, 1.0f, 0.0f};
  uint32_t cascadeCount = 1;
  /// In the frame's light-record table.
  uint32_t index = 0;
};

struct LightConstants {
  Vector4 colour{};
  float intensity = 0.0f;
  float falloffCoordinate = 0.0f;
  /// Plus the apex distance for spots.
  float range = 0.0f;
  float apexDistance = 0.0f;
  float spotInner = 0.0f;
  float spotOuter = 0.0f;
  float tanHalfOuter = 1.0f;
  uint32_t projectorEnabled = 0;
  Matrix projector{};
  Matrix light{};
  Matrix inverseLight{};
  uint32_t fadeOn = 0;
  float fadeStart = 0.0f;
  float fadeEnd = 0.0f;
  uint32_t cascadeCount = 1;
  IRenderScene* scene = nullptr;
};

}  // namespace zyn
