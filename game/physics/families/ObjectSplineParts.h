#pragma once
// What the spline drive of a rigid-body object needs of the object's spline component: its
// translation, rotation and third splines (each a position between 0 and its end), the
// translation spline's point, tangent and nearest point, the rotation spline's rotation and
// the splines' play mode. The least parts have no splines; the gameplay layer installs
// parts over the object's spline component.
//
//   zyn::ObjectSplineParts& splines = zyn::ObjectSplinePartsSlot().Get();
//   if (splines.Has(object, zyn::SplineChannel::kTranslation)) target = splines.Point(object);

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

enum class SplineChannel : uint8_t { kTranslation = 0, kRotation = 1, kThird = 2 };
inline constexpr uint32_t kSplineChannels = 3;

class ObjectSplineParts {
 public:
  virtual ~ObjectSplineParts() = default;
  /// True when the object has a spline component whose data holds that spline.
  virtual bool Has(Instance& object, SplineChannel channel) = 0;
  virtual float Position(Instance& object, SplineChannel channel) = 0;
  /// The spline's end position.
  virtual float End(Instance& object, SplineChannel channel) = 0;
  /// Puts the spline at the position (clamped to its ends) and evaluates it there.
  virtual void SetPosition(Instance& object, SplineChannel channel, float position) = 0;
  /// The translation spline at its position: its point and its tangent.
  virtual Vector3 Point(Instance& object) = 0;
  virtual Vector3 Tangent(Instance& object) = 0;
  /// The translation spline's point nearest to `to`.
  virtual Vector3 NearestPoint(Instance& object, const Vector3& to) = 0;
  /// The rotation spline's rotation at its position.
  virtual Quaternion Rotation(Instance& object) = 0;
  /// The translation and rotation splines' play mode (0: none).
  virtual void SetPlayMode(Instance& object, int32_t mode) = 0;
};

class LeastObjectSplineParts final : public ObjectSplineParts {
 public:
  bool Has(Instance&, SplineChannel) override { return false; }
  float Position(Instance&, SplineChannel) override { return 0.0f; }
  float End(Instance&, SplineChannel) override { return 0.0f; }
  void SetPosition(Instance&, SplineChannel, float) override {}
  Vector3 Point(Instance&) override { return {}; }
  Vector3 Tangent(Instance&) override { return {}; }
  Vector3 NearestPoint(Instance&, const Vector3& to) override { return to; }
  Quaternion Rotation(Instance&) override { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  void SetPlayMode(Instance&, int32_t) override {}
};

ServiceSlot<ObjectSplineParts>& ObjectSplinePartsSlot();

/// The splines' play mode for a drive's playback value: 0 and 1 play once (1), 2 loops (2),
/// higher values none (0).
constexpr int32_t SplinePlayModeFor(uint8_t playback) { return playback <= 1 ? 1 : playback == 2 ? 2 : 0; }

}  // namespace zyn
