#pragma once
// The base of the motion kinds a 2D mover runs (idle, walker, locomoter, jumper, puppet):
// the facing requests, the motion's place and transform, the four surface hooks that the
// mover's surfer forwards to whichever motion runs at the time of the call, the per-step
// update, and what the mover asks of it for the game (velocity, steering, avoidance class).
// Each hook's default is the plain answer: every area accepted, nothing done, no velocity,
// no steering.
//
//   class Walker : public bfx::MotionBase {
//     void OnBlocked(const bfx::Vec3& normal) override { ... strip the velocity ... }
//   };

#include <cstdint>

#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

struct Area;

/// A turn the motion makes: degrees (the sign gives the side), seconds, and the facing it
/// ends on (world axes).
struct SteeringRecord {
  float turnAngle = 0.0f;
  float turnTime = 0.0f;
  Vec3 facing{0.0f, 0.0f, 0.0f};
};

class MotionBase : public MemoryObject {
 public:
  virtual ~MotionBase() = default;

  /// For debug text.
  virtual const char* GetName() const = 0;
  virtual void FaceFree() {}
  virtual void FaceAlongPath() {}
  virtual void FacePoint(const Vec3& point) { (void)point; }
  virtual void FaceDirection(const Vec3& direction) { (void)direction; }
  /// The motion's position: the mover's (space frame).
  virtual Vec3 GetPosition() const = 0;
  /// Rows 0-2 the rotation (forward, side, up), row 3 the position.
  virtual Matrix4 GetTransform() const = 0;
  /// Places the motion at `transform` moving at `velocity` on `area`.
  virtual void SetTransform(const Matrix4& transform, const Vec3& velocity, const AreaHandle& area) = 0;

  /// Whether a move may cross into the neighbouring `area`.
  virtual bool AcceptsSurface(Area* area);
  /// After a move crossed from `oldArea` into `newArea` over an edge along `edgeAxis`.
  virtual void OnSurfaceChanged(const Vec3& oldPosition, Area* oldArea, const Vec3& newPosition, Area* newArea,
                                const Vec3& edgeAxis);
  /// A wall of outward normal `normal` blocks the move, which slides along it.
  virtual void OnBlocked(const Vec3& normal);
  /// The move stopped where two blocking surfaces meet: `first` along the wall it came by,
  /// `second` the next wall's vector.
  virtual void OnCornerBlocked(const Vec3& first, const Vec3& second);

  /// One step of `dt` seconds.
  virtual void Update(float dt) = 0;
  /// The velocity the motion moves at (space frame).
  virtual Vec3 GetVelocity() const { return {0.0f, 0.0f, 0.0f}; }
  /// The game's velocity for a client-driven motion (space frame).
  virtual void SetDrivenVelocity(const Vec3& velocity) { (void)velocity; }
  /// Whether a turn is under way; fills `out` (may be null) when there is one.
  virtual bool GetSteering(SteeringRecord* out) const {
    (void)out;
    return false;
  }
  /// The repulsion pass's motion word for this mover (RepulsorMotion); left as given.
  virtual void GetAvoidanceClass(int32_t* motion) const { (void)motion; }
  /// Just before the repulsor takes the mover's position at the end of a frame.
  virtual void OnRepulsorSync() {}
};

}  // namespace bfx
