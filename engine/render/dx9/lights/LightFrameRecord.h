#pragma once
// One light's record for one frame, on the frame allocator: what the light sets, the light
// constants and the shadow atlas read of the light. A runtime record, never stored.
//
//   zyn::LightFrameRecord* record = manager.PrepareFrameRecord(light);
//   if (record->usedByLightSet && record->hasCasters) ...offer it to the atlas...

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/dx11/lights/PCDX11LightRecords.h"

namespace zyn {

class PCRenderLight;
class RenderResource;
struct PassDrawableLists;

/// Light kinds (byte 288 of the light's data).
enum class LightKind : uint32_t { Point = 0, Spot = 1, Directional = 2 };

/// The shader parameter record of a light: its position, direction, colour, fades, cone
/// terms and matrices as the forward passes read them (the first six registers are the light
/// slot's constants).
inline constexpr uint32_t kLightParameterRegisters = 17;

struct LightFrameRecord {
  /// The light (null for records made without one).
  PCRenderLight* renderLight = nullptr;
  /// The light's shader parameter record (kLightParameterRegisters), or null.
  const Vector4* parameters = nullptr;
  Vector4 position{};
  Vector4 direction{};
  float inverseRange = 0.0f;
  float spotTerm = 0.0f;
  /// The light's user word as it stood when the record was made.
  uintptr_t userWord = 0;
  Vector4 colour{};  ///< colour times intensity; w the luminance 0.3 r + 0.6 g + 0.1 b
  float fadeConstants[4] = {};
  uint32_t index = 0;  ///< in the frame's light list
  bool usedByLightSet = false;
  bool hasCasters = false;
  /// Spot lights: the near offset; other lights: -range - 1.
  float spotNearOffset = 0.0f;
  float range = 0.0f;
  float spotAngle = 0.0f;  ///< the cone's half angle, radians
  Matrix inverseLight{};
  Matrix light{};
  Matrix lightSpace{};
  /// The light's projector (or shadow) texture and its matrix; null for none.
  RenderResource* projector = nullptr;
  Matrix projectorMatrix{};
  /// Where the receivers read this frame's shadow map: light view and projection, then the
  /// atlas tile (a directional light's farthest cascade, its fourth output the view depth).
  Matrix shadowMatrix{};
  /// A directional light's two shadow constants.
  Vector4 shadowConstants[2] = {};
  Vector4 receiverMax{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 0.0f};
  Vector4 receiverMin{3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 0.0f};
  /// The shadow casters: one list for point and spot lights, one per cascade for a
  /// directional light.
  ShadowCasterList casters[kLightCascades] = {};
  /// The light's own pass lists (the device's light passes), made on first use in the frame;
  /// null while the light has none. They draw after its casters in its shadow tiles.
  PassDrawableLists* passLists = nullptr;
  /// A directional light's cascades, else 1.
  uint32_t faceCount = 1;
  // What the atlas reads of the light's data, copied when the record is made.
  LightKind kind = LightKind::Point;
  uint32_t shadowResolution = 0;
  bool shadowLod = false;
  /// Full, half and quarter resolution limits.
  float lodDistances[3] = {};
};

}  // namespace zyn
