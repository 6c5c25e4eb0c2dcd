/*
 * Lets thrown-object routines run without the real game behind them, by installing two doubles in
 * the service slots those routines read. A test builds a ThrownScene, adds instances to it, fills
 * the doubles' maps keyed by instance address, calls a routine, and then reads the changed motion
 * or the logs. Messages sent to the scene's instances go to one list shared by the whole program,
 * which each scene empties when it starts and ends. Because the slots and that list are global,
 * tests should keep one scene alive at a time.
 */
#pragma once
// Thrown-object doubles: thrown-object parts that keep each object's motion record and log
// what the routines ask of the family, placement parts that give instances world matrices and
// bones, and a scene of instances with family states.
//
//   ::test::ThrownScene scene;
//   zyn::Instance& grenade = scene.AddThrown(10);
//   scene.parts.motion[&grenade].velocity = {10, 0, 0, 0};

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstancePlacementParts.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/thrown/ThrownObjectFamilyData.h"
#include "game/physics/families/thrown/ThrownObjectParts.h"
#include "tests/support/InstanceFixtures.h"

namespace test {

/// x, y and z each within the tolerance.
inline void ExpectNear(const zyn::Vector3& got, const zyn::Vector3& want, float tolerance) {
  // The fourth lane is not compared; a test that cares about `w` has to check it by itself.
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

/// Tagged thrown-object data with no flags, no animations and no bounces.
inline zyn::ThrownObjectFamilyData ThrownData() {
  zyn::ThrownObjectFamilyData data;
  // Zeroing the whole record first also clears the padding and the fields no test names, so tests
  // can copy it as raw bytes. The fields set afterwards are those that need a definite value of
  // their own, such as the tag a reader looks for.
  std::memset(&data, 0, sizeof(data));
  data.head.tag = zyn::ObjectFamilyTag::kTag;
  data.animEndWord = 0;
  data.lifetimeWord = zyn::ThrownObjectFamilyData::kWordSelects;
  data.flyAnim = data.landAnim = zyn::ThrownObjectFamilyData::kNoAnimation;
  return data;
}

// Setters write into `motion` and getters read the same entry, so a routine sees its own changes
// within a call and the test sees them afterwards. The other calls are either answered from a
// field or only logged.
struct FakeThrownParts final : zyn::ThrownObjectParts {
  struct Motion {
    zyn::Vector3 velocity;
    zyn::Vector3 acceleration;
  };
  // One record serves all instances, so two thrown objects in a scene can't have different data.
  const zyn::ThrownObjectFamilyData* FamilyData(zyn::Instance&) override { return data; }
  zyn::Vector3 Velocity(zyn::Instance& object) override { return motion[&object].velocity; }
  void SetVelocity(zyn::Instance& object, const zyn::Vector3& velocity) override { motion[&object].velocity = velocity; }
  zyn::Vector3 Acceleration(zyn::Instance& object) override { return motion[&object].acceleration; }
  void SetAcceleration(zyn::Instance& object, const zyn::Vector3& acceleration) override {
    motion[&object].acceleration = acceleration;
  }
  zyn::Instance* Owner(zyn::Instance&) override { return owner; }
  bool FindOwnerGrapple(zyn::Instance&, zyn::OwnerGrapple* out) override {
    if (!hasGrapple) return false;
    *out = grapple;
    return true;
  }
  // Keeps only the message id. `commonAnswer` lets a test tell that a routine passed on this
  // handler's result and did not make up its own.
  uintptr_t CommonHandler(zyn::Instance&, const zyn::StateMessage& message) override {
    common.push_back(message.id);
    return commonAnswer;
  }
  void Remove(zyn::Instance& object) override { removed.push_back(&object); }
  void Countdown(zyn::Instance&) override { ++countdowns; }
  void PlayLooped(zyn::Instance&, uint8_t animation) override { looped.push_back(animation); }
  void PlayToEnd(zyn::Instance&) override { ++playedToEnd; }
  // The span views the vector held in the map. It survives entries added for other instances, as
  // map nodes don't move, but not a resize of this instance's own vector. An instance without an
  // entry gets an empty one.
  std::span<const zyn::Matrix> TransformMatrices(zyn::Instance& instance) override { return matrices[&instance]; }
  uint32_t MeshBoneCount(zyn::Instance& instance) override { return bones[&instance]; }
  bool AimPoint(zyn::Instance& instance, zyn::Vector3* out) override {
    const auto found = aimPoints.find(&instance);
    if (found == aimPoints.end()) return false;
    *out = found->second;
    return true;
  }
  // Presence in the map is what counts; the mapped number is never read, so an entry of 0 is still
  // a target.
  bool IsBlastTarget(zyn::Instance& instance) override { return blastTargets.count(&instance) != 0; }
  void BlastHit(const zyn::ShockWaveHit& hit) override {
    // Logged before the target is removed, so the list also holds the hits that destroyed
    // something.
    hits.push_back(hit);
    if (removeHit) {  // as a blast that destroys what it hits at once
      // The slot index is read from the target itself, so both steps need an instance that is
      // still there. A routine that goes through several targets has to cope with one vanishing
      // inside this call.
      zyn::EraseUniqueId(*hit.target);
      zyn::FreeInstanceSlot(hit.target->handle.slotIndex);
    }
  }

  const zyn::ThrownObjectFamilyData* data = nullptr;
  std::map<zyn::Instance*, Motion> motion;
  zyn::Instance* owner = nullptr;
  bool hasGrapple = false;
  zyn::OwnerGrapple grapple = {};
  std::vector<uint32_t> common;
  uintptr_t commonAnswer = 0;
  std::vector<zyn::Instance*> removed;
  int countdowns = 0;
  std::vector<uint8_t> looped;
  int playedToEnd = 0;
  std::map<zyn::Instance*, std::vector<zyn::Matrix>> matrices;
  std::map<zyn::Instance*, uint32_t> bones;
  std::map<zyn::Instance*, zyn::Vector3> aimPoints;
  std::map<zyn::Instance*, int> blastTargets;
  std::vector<zyn::ShockWaveHit> hits;
  bool removeHit = false;
};

/// Placement parts with world matrices and bone 0 of instances given by the test.
struct FakeThrownPlacement final : zyn::InstancePlacementParts {
  // The result points into the map and stays valid until that instance's entry is erased; null
  // means the instance has no world matrix.
  const zyn::Matrix* FindWorldMatrix(zyn::Instance& instance) override {
    const auto found = world.find(&instance);
    return found == world.end() ? nullptr : &found->second;
  }
  bool FindTransformMotion(zyn::Instance&, zyn::Vector3&, zyn::Vector3&) override { return false; }
  // Only bone 0 exists, and only for instances the test listed. The matrix is a pure translation,
  // so a test can place a target but not turn it. BoneCount agrees by reporting 1 or 0 from the
  // same map.
  bool FindBoneMatrix(zyn::Instance& instance, int32_t bone, zyn::Matrix& out) override {
    const auto found = bones.find(&instance);
    if (bone != 0 || found == bones.end()) return false;
    out.BuildTranslation(found->second);
    return true;
  }
  uint32_t BoneCount(zyn::Instance& instance, bool) override { return bones.count(&instance) != 0 ? 1 : 0; }
  bool FindMarker(zyn::Instance&, uint32_t, zyn::Vector3&, int32_t&) override { return false; }
  bool FindBodyVelocity(zyn::Instance&, zyn::Vector3&) override { return false; }
  void MoveBody(zyn::Instance&, const zyn::Matrix&) override {}
  // Answers for any listed instance, flagged as a player or not, so a refusal of unflagged
  // instances has to come from the routine under test.
  bool FindPlayerVelocity(zyn::Instance& instance, zyn::Vector3& out) override {
    const auto found = playerVelocity.find(&instance);
    if (found == playerVelocity.end()) return false;
    out = found->second;
    return true;
  }
  void SetPlayerHeading(zyn::Instance&, float) override {}
  void ResetPlayer(zyn::Instance&) override {}
  float FrameTimeStep() override { return 1.0f; }
  bool CastRay(const zyn::Vector3&, const zyn::Vector3&, uint32_t, zyn::Vector3&) override { return false; }
  // Changes the position alone; a matrix stored in `world` keeps its old translation.
  void MoveInstance(zyn::Instance& instance, const zyn::Vector3& position) override { instance.position = position; }

  std::map<zyn::Instance*, zyn::Matrix> world;
  std::map<zyn::Instance*, zyn::Vector3> bones;  ///< bone 0's translation
  std::map<zyn::Instance*, zyn::Vector3> playerVelocity;
};

/// Messages the scene's owners received.
struct ThrownMessage {
  zyn::Instance* to;
  uint32_t id;
  uintptr_t data;
};
inline std::vector<ThrownMessage>& ThrownMessages() {
  // The instances' message handler is a plain function with no access to a scene, so the log has
  // to be reachable globally. A static inside an inline function is one object for all sources
  // that include this header.
  static std::vector<ThrownMessage> messages;
  return messages;
}
inline void RecordThrownMessage(zyn::Instance* to, uint32_t id, const void* data) {
  ThrownMessages().push_back({to, id, reinterpret_cast<uintptr_t>(data)});
}

// Owns the instances, the shared data record and both doubles, and keeps the doubles installed for
// its lifetime.
struct ThrownScene {
  ThrownScene() {
    zyn::InitEventSystem();  // made once, kept for the program
    ThrownMessages().clear();
    // The double points at the scene's own record, so a test may edit `scene.data` at any time and
    // the next call sees it.
    parts.data = &data;
  }
  ~ThrownScene() { ThrownMessages().clear(); }
  // Not copyable, as `parts.data` and the two services refer to members of this very object; a
  // copy would still refer to the first scene.
  ThrownScene(const ThrownScene&) = delete;
  ThrownScene& operator=(const ThrownScene&) = delete;

  /// A live instance with a family state (returned through `state`).
  zyn::Instance& AddThrown(uint32_t uniqueId, zyn::FamilyState** state = nullptr) {
    zyn::Instance& instance = world.Add(uniqueId, &RecordThrownMessage);
    // The same state goes to the component and to the caller, so what a test writes through
    // `state` is what the routines find on the instance.
    auto* made = new zyn::FamilyState;
    zyn::GetOrCreateUserDataComponent(instance).Push(made);
    if (state != nullptr) *state = made;
    return instance;
  }
  /// A live instance that records its messages.
  zyn::Instance& AddOther(uint32_t uniqueId) { return world.Add(uniqueId, &RecordThrownMessage); }

  // The order matters: each double comes before the service that installs it, and members are
  // destroyed in reverse, so a slot never outlives its double. `world` comes first and so outlasts
  // both.
  InstanceWorld world;
  zyn::ThrownObjectFamilyData data = ThrownData();
  FakeThrownParts parts;
  zyn::ScopedService<zyn::ThrownObjectParts> useParts{zyn::ThrownObjectPartsSlot(), parts};
  FakeThrownPlacement placement;
  zyn::ScopedService<zyn::InstancePlacementParts> usePlacement{zyn::InstancePlacementPartsSlot(), placement};
};

}  // namespace test
