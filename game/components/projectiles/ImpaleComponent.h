#pragma once
// Pins a character's ragdoll to a wall with an arrow: one bone body of the victim's ragdoll is
// tied to the flying projectile by a physics joint and the ragdoll goes limp while it is
// dragged; when the projectile sticks in the wall the body is anchored there; the end of the
// pull lets the victim go with a push. One per victim, made on its first pin, in
// "ImpaleComponentArray" (10). A plain runtime record: not saved, not replicated.
//
//   zyn::ImpaleComponent* impale = zyn::FindImpaleComponent(victim);
//   if (impale == nullptr) impale = zyn::CreateImpaleComponent(*victim);
//   impale->Start(*arrow, pinPoint, bone, pullVelocity);     // idle -> pulling
//   impale->AttachRope(wallPoint, wallNormal);               // the arrow stuck: anchored
//   impale->Finish();  impale->Release(*arrow, pullMass, pinPoint, pullVelocity);
//   zyn::UpdateAllImpales();                                  // once a frame
//   zyn::RemoveImpaleComponent(*victim);                      // with the victim

#include <cstdint>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SparseArray.h"

namespace zyn {

class Instance;
class PhysicsBody;
class PhysicsJoint;
class PhysicsWorld;
class Ragdoll;

/// The two contact values (restitution, friction) of a ragdoll body's first shape, kept while
/// the ragdoll is loosened.
struct ImpaleSavedContact {
  float restitution;
  float friction;
};

class ImpaleComponent {
 public:
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kPulling = 1;
  static constexpr int32_t kAnchored = 2;
  /// A loosened ragdoll joint's warm-start blend and its rows' softness.
  static constexpr float kLooseJointBlend = 0.97f;
  static constexpr float kLooseJointSoftness = 1e-8f;

  /// Resets every field for the victim: idle, nothing pinned, not loosened.
  void Init(Instance& victim);
  /// Begins a pull (only while idle): the ragdoll body of the bone (or its nearest ancestor's,
  /// or the body nearest the pin point) is jointed to the projectile's body at the pin point.
  /// The pull velocity is not used.
  void Start(Instance& projectile, const Vector3& pinPoint, int32_t bone, const Vector3& pullVelocity);
  /// Anchors the pinned body to the world at the wall point; returns true.
  bool AttachRope(const Vector3& anchorPoint, const Vector3& anchorNormal);
  /// Ends the pull and returns to idle; a joint to the wall stays until the next pull.
  void Finish();
  /// Stops the projectile's body and pushes the victim's ragdoll with the pull's share of the
  /// momentum (callers run Finish first).
  void Release(Instance& projectile, float pullMass, const Vector3& pinPoint, const Vector3& pullVelocity);
  /// Finishes an active pull whose projectile or victim is gone.
  void CheckValid();
  /// The removal's clean-up: Finish, the joint given back and the saved values freed.
  void Destroy();

  uint8_t bodyOverride = 0;  ///< set while the pinned body's mass override is in force
  int32_t state = kIdle;
  InstanceHandle projectile = {0, 0};
  int32_t pinnedBone = -1;
  PhysicsBody* pinnedBody = nullptr;
  Vector3 anchorPoint = {};
  Vector3 anchorNormal = {};
  int32_t bodyIndex = -1;  ///< of the pinned body among the ragdoll's bones
  /// To the projectile while pulling, to the world when anchored; the physics world forgets
  /// it here when it frees it with a removed body.
  PhysicsJoint* joint = nullptr;
  Instance* owner = nullptr;
  std::vector<ImpaleSavedContact> savedValues;  ///< per ragdoll bone, from the loosening
  uint8_t loosened = 0;                          ///< never cleared

 private:
  Ragdoll* VictimRagdoll() const;
  bool PinnedBodyIsLive() const;
  void BeginBodyOverride();
  void EndBodyOverride();
  void LoosenRagdoll();
  void ReturnJoint();
  void ClearPull();

  PhysicsWorld* jointWorld_ = nullptr;  ///< where the joint came from
};

inline constexpr uint32_t kImpaleComponentCapacity = 10;
using ImpaleComponentStore = SparseArray<ImpaleComponent, kImpaleComponentCapacity>;

/// The array (named at start-up with the game's others); its update pass runs CheckValid.
ImpaleComponentStore& ImpaleComponentArray();
/// Adds and initialises the victim's component; null when the array is full or it has one.
ImpaleComponent* CreateImpaleComponent(Instance& victim);
/// The instance's impale component, or null.
ImpaleComponent* FindImpaleComponent(const Instance* instance);
/// Destroys and removes the instance's component (nothing when it has none).
void RemoveImpaleComponent(const Instance& instance);
/// CheckValid on every component in the array's in-use order.
void UpdateAllImpales();

}  // namespace zyn
