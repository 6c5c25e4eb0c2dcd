#pragma once
// The exploration camera's three framing keys (upper, middle, lower), each with the cover
// values the cover weight blends in, and the mixed key the current pitch picks from them
// every frame through the data's two mixing curves.
//
//   framing.Load(data);                          // activation: every key jumps to the data
//   each frame: framing.Advance(dt);  framing.Adjust(...);  framing.Mix(pitch, coverWeight);
//   float distance = framing.mixed.distance.GetValue();

#include <cstdint>

#include "engine/camera/framing/CameraFramingSet.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct ExplorationCameraData;

/// A framing key with its cover values (radians for angles).
struct ExplorationFramingKey {
  CameraFramingSet set;
  float coverDistance = 0.0f;
  Vector4 coverOffset = {};
  float coverFieldOfView = 0.0f;

  /// Distance, offset and field of view at cover weight k.
  float DistanceAt(float k) const { return (1.0f - k) * set.distance.GetValue() + k * coverDistance; }
  Vector4 OffsetAt(float k) const;
  float FieldOfViewAt(float k) const { return (1.0f - k) * set.fieldOfView.GetValue() + k * coverFieldOfView; }
};

/// The clamps of the tuning adjustments.
struct FramingClamps {
  float distanceMin = 30.0f, distanceMax = 1000.0f;
  Vector4 offsetMin = {-300.0f, 0.0f, 50.0f, 0.0f};
  Vector4 offsetMax = {300.0f, 0.0f, 500.0f, 0.0f};
  float fieldOfViewMin = 0.017453292f, fieldOfViewMax = 1.5707964f;
};

class ExplorationFraming {
 public:
  static constexpr int32_t kUpper = 0;
  static constexpr int32_t kMiddle = 1;
  static constexpr int32_t kLower = 2;

  /// The constructor's defaults: a middle key at pitch 0, 260 away, 55 degrees; the others
  /// its copies a key of 55 degrees above and below; cover distance 162.
  ExplorationFraming();
  /// Every key jumps to the data, cover values copied.
  void Load(const ExplorationCameraData& data);
  /// Every key blends to the data over the time along the curve; cover values copied.
  void Retarget(const ExplorationCameraData& data, float time, int32_t curve);
  void Advance(float dt);
  /// The tuning inputs of the frame: field of view (beyond 0.1), offset x and z and distance
  /// (beyond 0.0001) move every key within the clamps.
  void Adjust(float fieldOfView, float offsetX, float offsetZ, float distance, const FramingClamps& clamps);
  /// Mixes the key pair around `pitch` into the mixed key at cover weight k, with the data's
  /// curves (kRisingMixCurve and kFallingMixCurve without data).
  void Mix(float pitch, float k, const ExplorationCameraData* data);

  ExplorationFramingKey keys[3];
  CameraFramingSet mixed;
};

/// The mixing curves of a camera without data: each key whole at its own pitch, linear
/// between (the upper pair's curve rises, the lower pair's falls).
extern const uint8_t kRisingMixCurve[8];
extern const uint8_t kFallingMixCurve[8];

}  // namespace zyn
