#pragma once
// The physical part of a rope strung between two ends. Each end is a fixed world point (mode
// 1), a point on a body (mode 2) or the free end of a simulated rope (mode 3). With no free end
// and a body at either end a rope joint keeps the ends from drawing apart; with a free end the
// embedded rope simulation hangs from the other end, whose particle follows it every frame.
//
//   zyn::RopeObject* rope = new zyn::RopeObject;
//   rope->Construct();
//   if (!rope->Setup(def)) ...;          // too short, or no joint left
//   each frame:  rope->Update(dt);  rope->GetVisibleEnds(&a, &b);
//   rope->Release();  delete rope;

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/physics/RopeSim.h"
#include "game/physics/components/RopeDef.h"

namespace zyn {

class Instance;
class PhysicsJoint;
class PhysicsWorld;
class RopeSceneEntity;

class RopeObject {
 public:
  /// How an end is held.
  static constexpr int32_t kUnset = 0;
  static constexpr int32_t kFixedPoint = 1;
  static constexpr int32_t kOnBody = 2;
  static constexpr int32_t kFreeEnd = 3;
  /// Frames between two random forces on the simulated rope.
  static constexpr float kJiggleFrames = 30.0f;

  /// Clears the ends and registers the rope simulation; the world is the game's.
  void Construct();
  /// Takes the settings and makes the ends, the joint and the simulated rope; false (both
  /// ends unset) for ends that coincide, a rope not longer than its two insets, or no joint.
  bool Setup(const RopeDef& settings);
  /// Frees the joint; both ends unset.
  void Reset();
  /// Frees the joint and takes the rope simulation off the global list.
  void Release();
  /// Steps the simulated rope with its held end following its holder; false when an end is unset.
  bool Update(float dt);
  /// The end lets go of what holds it and becomes the rope's free end (planes kept).
  void DetachEndA();
  void DetachEndB();
  void Shift(const Vector3& offset);
  void AddRopePlane(const Vector3& normal, float offset) { rope.AddPlane(normal, offset); }
  void JitterRope(float scale) { rope.Jitter(scale); }
  Vector3 GetEndA() const;
  Vector3 GetEndB() const;
  /// The ends less the insets, along the rope (unchanged when the ends nearly meet).
  void GetVisibleEnds(Vector3* a, Vector3* b) const;
  /// The rope joint's removal: its sound goes and the pointer is cleared.
  static void OnJointRemoved(void* self, PhysicsJoint* joint);

  /// The scene entity that draws a rope (flags 0x5B; in the owner's unit cell when that is
  /// loaded); null when the scene has no entity or no rope drawable for it.
  static RopeSceneEntity* CreateRopeRenderable(Instance* instance);

  RopeDef def{};
  Vector3 localA{};
  Vector3 localB{};
  int32_t modeA = kUnset;
  int32_t modeB = kUnset;
  float ropeLength = 0.0f;
  PhysicsJoint* ropeJoint = nullptr;
  RopeSim rope;
  uint8_t freeEndIsB = 0;
  float jiggleTimer = 0.0f;
  PhysicsWorld* world = nullptr;

 private:
  bool MakeJoint();
  void FreeRopeJoint();
  void LayOutRope();
  void Detach(bool endA);
};

}  // namespace zyn
