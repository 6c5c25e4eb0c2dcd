#pragma once
// The exploration camera's pivot, collision and dolly: the followed point smoothed by three
// springs whose stiffness grows as the camera comes close, the pivot kept out of walls, the
// camera kept where the character stays visible (standing beyond thin obstacles), the side
// probe that lets the yaw swing away from walls, the pull-in divisor and the lifts above
// nearby attach points.
//
//   state.Load(&data->tuning.collision);            // at activation (null: defaults)
//   each frame: pivot = state.FollowPivot(...); state.ResolvePivot(&pivot, instance);
//               bool pulled = state.ResolveCameraPosition(&boom, ...);

#include <cstdint>
#include <memory>

#include "engine/collision/rays/RayHit.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/SpringDamper.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class GeomSphere;
class Instance;
struct CameraCollisionParams;

/// The smoothed followed point and its springs.
struct FollowPivot {
  SpringDamper x, y, z;
  SpringDamper closeness;
  SpringDamper sideX, sideY;  ///< the side offset along a type-13 markup
  float lastHeight = 0.0f;

  /// Seeds the three point springs (and the height) at p, at rest.
  void Seat(const Vector3& p);
  /// The pivot of the frame: p the followed point, `distance` the distance record's value,
  /// `offset` the framing offset, `right` O x (1,0,0), `forward` Y x (0,1,0). On the first
  /// frame the springs are seeded. *raised gets the smoothed point raised by offset z.
  Vector3 Step(Vector3 p, float dt, float distance, const Vector3& offset, const Vector3& right,
               const Vector3& forward, bool firstFrame, Vector3* raised);
};

struct CameraCollisionState {
  static constexpr float kDefaultProbeRadius = 15.0f;
  static constexpr float kDefaultDesiredDistance = 400.0f;
  static constexpr float kDefaultReach = 15.0f;

  CameraCollisionState();
  ~CameraCollisionState();
  CameraCollisionState(const CameraCollisionState&) = delete;
  CameraCollisionState& operator=(const CameraCollisionState&) = delete;

  /// Copies the parameters (null keeps the defaults) and makes the swept sphere.
  void Load(const CameraCollisionParams* params);
  bool Active() const { return enabled != 0 && suppressed == 0; }

  /// Keeps the pivot out of walls: from the instance's proxy (or position) up, then across.
  /// True when either straight sweep hit.
  bool ResolvePivot(Vector3* pivot, Instance* instance) const;
  /// Keeps the camera point *boom where the character stays visible. True when the camera
  /// should be pulled in (see the count and side probe rules).
  bool ResolveCameraPosition(Vector3* boom, const Vector3& pivot, const Vector3& raised, Instance* instance,
                             float distance, float mixedDistance, bool sideProbe);
  /// The push of the side probe for direction p from the raised point q to the camera r.
  float ProbeSideClearance(int32_t p, const Vector3& q, const Vector3& r);
  /// The pull-in divisor for a stick magnitude.
  float DollyOutDivisor(float magnitude) const;
  /// How far the camera at `camera` rises above the lifts' attach points (0 or more).
  float Lift(const Vector3& camera, Instance* instance) const;

  const CameraCollisionParams* params = nullptr;
  uint8_t enabled = 1;
  uint8_t suppressed = 0;
  float pivotProbeRadius = kDefaultProbeRadius;
  float cameraProbeRadius = kDefaultProbeRadius;
  std::unique_ptr<GeomSphere> sphere;
  uint8_t collidedLastFrame = 0;
  int32_t count = 0;  ///< consecutive counted collision frames
  int32_t attachA = 0, attachB = 2, attachC = 8;
  float desiredDistance = kDefaultDesiredDistance;
  Vector3 lastCameraPosition = {};
  Vector3 sideTarget = {};
  RayHit sideHit = {};
  float sidePush = 0.0f;
  int32_t sideDirection = 0;  ///< -1, 0, +1 (the yaw control writes it)
  float reach[2] = {kDefaultReach, kDefaultReach};
  float easeMaxStep = 8.0f;
  float easeDivisor = 3.0f;
  float pullInDivisorLow = 1.0f;
  float pullInDivisorHigh = 1.0f;
  uint64_t collisionFrames = 0;  ///< frames in which collision pulled the camera in
};

}  // namespace zyn
