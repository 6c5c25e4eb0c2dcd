#pragma once
// A mover's heading and orientation. The heading is an angle in the frame of the area it
// stands on, turned toward what the mode asks (automatic, along the velocity, toward a point,
// along a direction) at a rate and acceleration from the tune. The orientation stands
// upright on flat ground and tilts to the area's normal on slopes past the tune's threshold;
// a change of normal at an area crossing blends the tilt over a time in proportion to the
// angle. Vectors are in the space's frame.
//
//   facing.Init(space, &tune);
//   facing.SetArea(area);
//   each step: facing.Step(position, velocity, dt, steeringTarget, frameTime);
//   const bfx::Matrix4& orientation = facing.GetOrientation();   // forward, side, up

#include <cstdint>

#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class Space;
struct Area;
struct MoverTune;

class FacingController {
 public:
  static constexpr int32_t kModeAutomatic = 0;
  static constexpr int32_t kModeAlongVelocity = 1;
  static constexpr int32_t kModeFacePoint = 2;
  static constexpr int32_t kModeFaceDirection = 3;

  /// The creation state: automatic, heading 0 at rest, unsettled, the identity frame.
  void Init(Space* space, const MoverTune* tune);

  /// Modes 0 and 1 (the target of the others kept).
  void SetMode(int32_t mode) { mode_ = mode; }
  /// Mode 2 toward `point`, unsettled.
  void FacePoint(const Vec3& point);
  /// Mode 3 along `direction` (used as given), unsettled.
  void FaceDirection(const Vec3& direction);
  /// Stands on `area`: the world heading kept in its frame, its tilt mark taken.
  void SetArea(const Area& area);
  /// Heads along `forward`, first laid along world up into the surface while upright.
  void SetHeadingFromForward(const Vec3& forward);
  /// A move crossed from `oldArea` into `newArea` over an edge along `edgeAxis`: the heading
  /// folds over the edge and a tilt blend may start.
  void OnSurfaceChanged(const Area& oldArea, const Area& newArea, const Vec3& edgeAxis);
  /// Turns toward the mode's wanted direction for `dt` seconds. `target` is the steering
  /// point of the automatic mode; `frameTime` the frame time the movement space was last
  /// given, which bounds turning at the client's rate.
  void Step(const Vec3& position, const Vec3& velocity, float dt, const Vec3& target, float frameTime);

  /// Frame first row times cos(heading) plus second row times sin(heading).
  Vec3 GetHeadingVector() const;
  /// World up while the frame's normal passes the upright test, else that normal.
  Vec3 GetUp() const;
  /// Where the point and direction modes want the heading from `position`.
  Vec3 GetTargetDirection(const Vec3& position) const { return DesiredDirection(position, Vec3{}, position); }
  /// The signed angle (radians) from the target heading at `position` to the current one.
  float GetRemainingTurn(const Vec3& position) const { return TurnError(GetTargetDirection(position)); }
  /// The signed angle (radians) from `wanted` to the current heading.
  float GetTurnError(const Vec3& wanted) const { return TurnError(wanted); }
  void ZeroAngularSpeed() { angularSpeed_ = 0.0f; }
  /// The client's turn rate, radians per second.
  void SetDrivenAngularSpeed(float radiansPerSecond) { drivenAngularSpeed_ = radiansPerSecond; }

  Space* GetSpace() const { return space_; }
  int32_t GetMode() const { return mode_; }
  float GetHeading() const { return heading_; }
  float GetAngularSpeed() const { return angularSpeed_; }
  bool IsSettled() const { return settled_ != 0; }
  bool IsBlending() const { return blending_; }
  float GetBlendDuration() const { return blendDuration_; }
  const Matrix4& GetFrame() const { return frame_; }
  const Matrix4& GetOrientation() const { return orientation_; }

 private:
  bool IsUpright(const Vec3& normal) const;
  Vec3 DesiredDirection(const Vec3& position, const Vec3& velocity, const Vec3& target) const;
  Vec3 AutomaticDirection(const Vec3& position, const Vec3& velocity, const Vec3& target) const;
  float TurnError(const Vec3& wanted) const;
  float HeadingInFrame(const Vec3& direction) const;
  void RebuildOrientation();

  Space* space_ = nullptr;
  const MoverTune* tune_ = nullptr;
  int32_t mode_ = kModeAutomatic;
  float heading_ = 0.0f;
  float angularSpeed_ = 0.0f;
  uint32_t settled_ = 0;
  float drivenAngularSpeed_ = 0.0f;
  Matrix4 frame_{};
  Vec3 facePoint_{};
  Vec3 faceDirection_{};
  Quaternion blendStart_ = kIdentityQuaternion;
  float blendElapsed_ = 0.0f;
  float blendDuration_ = 0.0f;
  bool blending_ = false;
  bool tiltMark_ = false;
  Matrix4 orientation_{};
};

}  // namespace bfx
