/*
 * Builds the small world in which a projectile with a rope response can be created, launched and
 * drawn. The constructor rebuilds the global component arrays, fills the one definition that the
 * arrows share and ties the bow to the player through its weapon component. Arrow then makes a
 * projectile with its own physics body, and Fire launches it with the handles of that player and
 * bow. What the projectile code asks of its neighbours lands in RopeNeighbours, where a test reads
 * back the drawn line, the counters and the active arrow. The arrays are global, so the destructor
 * rebuilds them before the next test.
 */
#pragma once
// A rope arrow of a player who holds the bow: instance variables kept per instance, the
// neighbours the rope draws through and the player's rope record, and the bow's holder with
// its rope segment at the hand. Rope and contact tests share it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/core/variables/VariableTable.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RopeSettingsRecord.h"
#include "engine/physics/RopeSim.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/components/projectiles/ProjectileNeighbours.h"
#include "game/components/projectiles/ProjectileRope.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/components/RopeScene.h"
#include "tests/support/InstanceFrameFakes.h"
#include "tests/support/InstanceVariableTables.h"
#include "tools/packer/objects/combat/ProjectileDataWriter.h"

namespace projectile_rope_test {

using zyn::ProjectileComponent;
using zyn::ProjectileState;
using zyn::Vector3;

inline Vector3 V(float x, float y, float z) { return Vector3{x, y, z, 0.0f}; }

using TableOwners = ::test::InstanceVariableTables;

// Overrides that keep nothing are empty or give a fixed answer; the others store what they
// receive, so a test can compare it after the call.
struct RopeNeighbours final : zyn::ProjectileNeighbours {
  void PlayAnimation(zyn::Instance&, uint16_t, bool) override {}
  void HoldAnimationEnd(zyn::Instance&) override {}
  void RaiseScriptEvent(zyn::Instance&, const char*) override {}
  void PlayEffect(zyn::Instance&, const void*) override {}
  void RemoveAttachedEffect(zyn::Instance&, uint32_t) override {}
  void StopEffects(zyn::Instance&) override {}
  void HideStuck(zyn::Instance&) override {}
  void SetCollideReleaseBit(zyn::Instance&, bool) override {}
  bool HitsBelow(zyn::Instance&, float) override { return false; }
  bool KeepsStuck(zyn::Instance&) override { return false; }
  void PlayImpactEffects(ProjectileComponent&) override {}
  // Copies the points, so the line can be read after the caller's array is gone. Each call
  // replaces the former line. The params are kept as an address, which is enough to tell whose
  // settings were drawn.
  void DrawRopePoints(zyn::RopeSceneEntity&, const void* params, const Vector3* points, uint32_t count) override {
    drawnParams = params;
    line.assign(points, points + count);
  }
  // Shares drawnParams with DrawRopePoints, so that field names whichever draw came last; the
  // counter tells the two kinds of draw apart.
  void DrawRopeParticles(zyn::RopeSceneEntity&, const void* params, const zyn::RopeSim&) override {
    drawnParams = params;
    ++particleDraws;
  }
  // The player argument is ignored: there is a single record, which a test may also preset through
  // the field.
  zyn::Instance* ActiveRopeArrow(zyn::Instance&) override { return activeRopeArrow; }
  void SetActiveRopeArrow(zyn::Instance&, zyn::Instance* arrow) override { activeRopeArrow = arrow; }
  void RestartPlayerRope(zyn::Instance&) override { ++restarts; }
  void ClearPlayerRope(zyn::Instance&) override { ++clears; }
  // Answers from the pins a test entered. For an unknown number it returns false and leaves the
  // point unwritten, so a caller has to look at the result first.
  bool PlayerRopePinPoint(zyn::Instance&, int32_t pinNumber, Vector3* point) override {
    const auto found = pins.find(pinNumber);
    if (found == pins.end()) return false;
    *point = found->second;
    return true;
  }
  void SetGrappleTarget(zyn::Instance&, const zyn::InstanceHandle&) override {}
  void PushStuckProjectile(zyn::Instance&, zyn::Instance&) override {}
  void WatchProjectile(zyn::Instance&, bool) override {}
  bool IsOffline() override { return offline; }
  bool IsHost() override { return true; }
  void SendLaunch(ProjectileComponent&) override {}
  void SendProjectileAttached(zyn::Instance&, ProjectileComponent&) override {}
  void NoticeLanding(zyn::Instance&, float) override {}

  bool offline = true;
  zyn::Instance* activeRopeArrow = nullptr;
  std::vector<Vector3> line;
  const void* drawnParams = nullptr;
  int particleDraws = 0;
  int restarts = 0;
  int clears = 0;
  std::map<int32_t, Vector3> pins;
};

// Used both as the definition's rope segment and as the index of the hand matrix below; the two
// must agree for the rope to start at kHand.
constexpr int16_t kRopeSegment = 3;
const Vector3 kHand = V(0, 0, 10);

// A rope arrow of a player who holds the bow (the weapon) with its rope segment at the hand.
class ProjectileRopeTest : public testing::Test {
 protected:
  // Members are initialised before this body runs, so player and bow already exist. The weapon
  // array must be constructed before the bow's component is added to it at the end.
  ProjectileRopeTest() {
    zyn::InitEventSystem();
    zyn::ConstructRigidbodyComponentArray();
    zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::ProjectileData& data = definition.fields.block;
    data.responses[0] = zyn::ProjectileResponse::kRope;
    data.maxDistance = 200.0f;
    data.ropeSegment = kRopeSegment;
    zyn::RopeVisualSettings settings{};
    settings.massPerLength = 0.1f;
    settings.damping = 0.05f;
    settings.errorReduction = 0.2f;
    settings.friction = 0.5f;
    settings.gravity = 0.9492f;
    settings.segmentRatio = 1.0f;
    settings.segmentLength = 10.0f;
    settings.iterations = 10;
    settings.restSpeed = 0.01f;
    settings.restTime = 5;
    settings.massFalloff = 1.0f;
    // The rope parameters are a raw byte block, so the settings record is copied to its offset
    // instead of being assigned through a member.
    std::memcpy(data.ropeParams + zyn::kRopeDescriptionSettingsOffset, &settings, sizeof(settings));
    zyn::Matrix hand;
    hand.SetIdentity();
    hand.m[3][0] = kHand.x;
    hand.m[3][1] = kHand.y;
    hand.m[3][2] = kHand.z;
    world.transforms.modelSegments[kRopeSegment] = hand;
    player.flags |= zyn::Instance::kPlayerFlag;
    zyn::WeaponComponentArray().Add(bow.handle.slotIndex, bow.handle.uniqueId)->holder = player.handle;
  }
  // This body runs before the members are destroyed, so the arrays are rebuilt while the bodies
  // and the definition used by the arrows still exist.
  ~ProjectileRopeTest() override {
    zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::ConstructRigidbodyComponentArray();
    zyn::UpdateEventSystem(0.0f, 0.0f);
  }

  // The id must differ from 50 and 60, which the player and the bow take. Both positions start
  // equal, so a new arrow has no travel behind it.
  ProjectileComponent& Arrow(uint32_t id, const Vector3& at) {
    zyn::Instance& instance = world.Add(id);
    instance.position = at;
    instance.previousPosition = at;
    // The rigidbody component keeps a plain pointer to the body. Holding each body by unique_ptr
    // keeps that address valid when the vector grows for a second arrow.
    bodies.push_back(std::make_unique<zyn::PhysicsBody>());
    zyn::PhysicsBody& body = *bodies.back();
    body.Reset(nullptr);
    body.position = at;
    zyn::CreateRigidbodyComponent(instance, nullptr)->body = &body;
    ProjectileComponent* projectile = zyn::CreateProjectileComponent(instance, &definition.fields);
    EXPECT_NE(projectile, nullptr);
    return *projectile;
  }
  void Fire(ProjectileComponent& arrow) {
    zyn::LaunchProjectile(arrow, {player.handle, bow.handle, {0, 0}}, V(0, 30, 0), nullptr);
  }
  // Reads the variable on the player, not on the arrow, so it shows what the rope code published
  // for the holder.
  bool RopeOut() const { return zyn::VariableRef::MakeInstanceVariable(player, zyn::kRopeArrowActiveVariable).GetBool(); }

  ::test::FrameWorld world;
  // Declaration order matters here: owners and neighbours precede the scopes that register them,
  // and reverse destruction ends each scope before its object goes.
  TableOwners owners;
  zyn::ScopedService<zyn::VariableOwners> useOwners{zyn::VariableOwnersSlot(), owners};
  RopeNeighbours neighbours;
  zyn::ScopedService<zyn::ProjectileNeighbours> use{zyn::ProjectileNeighboursSlot(), neighbours};
  packer::ProjectileDataContents definition;
  // A reference into world, as is bow, so world has to be declared above them.
  zyn::Instance& player = world.Add(50);
  zyn::Instance& bow = world.Add(60);
  std::vector<std::unique_ptr<zyn::PhysicsBody>> bodies;
};

}  // namespace projectile_rope_test
