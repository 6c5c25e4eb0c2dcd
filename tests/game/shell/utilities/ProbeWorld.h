#pragma once
// The probes' world: a real collision world in force for the game's casts with a flat
// ground at z = 0 (x below 50), a steep slope beyond x = 100 and room for a moving carrier
// box; an empty instance array with hierarchy, transform and collide tables (each instance
// with a collide component and a game-flag record); a player layer and recording fakes of
// the game-side services, restored when the fixture goes.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/utilities/GroundContacts.h"
#include "game/shell/utilities/PlayerMoves.h"
#include "tests/support/CollisionDoubles.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/StaticItemFixture.h"

namespace test {

/// Adds the quad p0 p1 p2 p3 (counter-clockwise seen from its front) as two triangles.
inline void AddQuad(packer::StaticMeshSource* mesh, const zyn::Vector3 (&p)[4]) {
  const auto first = static_cast<uint32_t>(mesh->vertices.size());
  for (const zyn::Vector3& v : p) mesh->vertices.push_back({v.x, v.y, v.z});
  mesh->triangles.push_back({{first, first + 1, first + 2}, 0, 0xff});
  mesh->triangles.push_back({{first, first + 2, first + 3}, 0, 0xff});
}

/// Records what the probes asked of the game; hits on a shape name its owner, type 0.
class RecordingContacts final : public zyn::GroundContacts {
 public:
  bool WorldModeFlag() override { return modeFlag; }
  void DescribeHit(const zyn::SimpleRayHit& hit, zyn::GroundHit& out) override {
    out = zyn::GroundHit();
    out.surfaceFlags = surfaceFlags;
    out.material = hit.hit.kind == zyn::kRayHitStatic ? kWorldMaterial : kShapeMaterial;
    if (hit.hit.kind == zyn::kRayHitDynamic && hit.hit.entry != nullptr) {
      const zyn::CollisionPrimRef* primitive = nullptr;
      zyn::GetEntryInstances().GetShapeUser(*hit.hit.entry, &out.owner, &primitive);
      out.recordType = recordType;
      out.bone = 0;
    }
  }
  void ClearContact(zyn::Instance&) override { ++contactClears; }
  void SetContact(zyn::Instance&, const zyn::Vector3& normal, uint32_t) override { contactNormal = normal; }
  void SetCurrentSurface(zyn::Instance&, const zyn::SimpleRayHit* hit) override { hasSurface = hit != nullptr; }
  void SetEffectsPoint(zyn::Instance&, const zyn::Vector3&, bool) override {}
  void GroundContactStep(zyn::Instance&, const zyn::Vector3&, float, float) override { ++groundSteps; }
  uint32_t ClassifyWater(zyn::Instance&, zyn::WaterDepthRecord&) override { return waterClass; }
  void RefreshSegmentMatrices(zyn::Instance&, const zyn::Vector3&) override { ++segmentRefreshes; }
  zyn::ProjectedMotion* FindMotion(zyn::Instance&) override { return hasMotion ? &motion : nullptr; }
  zyn::Instance* PlayerWaterVolume(zyn::Player&) override { return waterVolume; }
  void ForgetWaterVolume(zyn::Player&) override { ++waterForgotten; }
  float WaterSurfaceHeight(zyn::Instance&) override { return surfaceHeight; }

  static constexpr uint32_t kWorldMaterial = 7;
  static constexpr uint32_t kShapeMaterial = 9;
  bool modeFlag = false;
  uint32_t surfaceFlags = 0;
  int32_t recordType = 0;
  int contactClears = 0;
  zyn::Vector3 contactNormal = {};
  bool hasSurface = false;
  int groundSteps = 0;
  uint32_t waterClass = 0;
  int segmentRefreshes = 0;
  bool hasMotion = false;
  zyn::ProjectedMotion motion = {};
  zyn::Instance* waterVolume = nullptr;
  int waterForgotten = 0;
  float surfaceHeight = 0.0f;
};

/// Counts the player moves and keeps their sum.
class RecordingMoves final : public zyn::PlayerMoves {
 public:
  void MoveBy(zyn::Player&, const zyn::Vector3& d, int) override {
    moved = {moved.x + d.x, moved.y + d.y, moved.z + d.z, 0};
    ++moves;
  }
  void TurnBy(zyn::Player&, const zyn::Vector3& angles, int) override { turned += angles.z; }
  void CarriedMotionStep(zyn::Player&) override { ++carriedSteps; }
  void LinkedInstanceStep(zyn::Player&) override { ++linkedSteps; }
  void SendTurnEvents(zyn::Player&) override { ++turnEvents; }
  void ReleaseLink(zyn::Player&) override { ++linkReleases; }
  zyn::Instance* GetTarget(zyn::Player&) override { return target; }
  void ClearTargetRecord(zyn::Player&) override { ++targetClears; }
  void ReleaseScriptHandle(zyn::Instance&) override { ++scriptReleases; }

  zyn::Vector3 moved = {};
  int moves = 0;
  float turned = 0.0f;
  int carriedSteps = 0, linkedSteps = 0, turnEvents = 0, linkReleases = 0, targetClears = 0, scriptReleases = 0;
  zyn::Instance* target = nullptr;
};

class ProbeWorld {
 public:
  static constexpr float kSlopeStart = 100.0f;
  ProbeWorld()
      : world_({64, 8, 16}),
        doubles_(world_),
        useContacts_(zyn::GroundContactsSlot(), contacts),
        useMoves_(zyn::PlayerMovesSlot(), moves) {
    packer::StaticMeshSource mesh;
    AddQuad(&mesh, {{-50, -50, 0, 0}, {50, -50, 0, 0}, {50, 50, 0, 0}, {-50, 50, 0, 0}});
    // Rises 2 per unit of x: the normal's z is 1 / sqrt(5), about 0.447.
    AddQuad(&mesh, {{kSlopeStart, -50, 0, 0}, {kSlopeStart + 50, -50, 100, 0}, {kSlopeStart + 50, 50, 100, 0},
                    {kSlopeStart, 50, 0, 0}});
    ground_ = std::make_unique<StaticItemFixture>(mesh);
    EXPECT_TRUE(world_.AddStaticItem(ground_->item));
    zyn::UseGameCollisionWorld(&world_);
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
    zyn::TransformComponentTable().Construct("TransformComponentArray");
    zyn::CollideComponentArray().Construct("CollideComponentArray");
    zyn::GetPlayerList().Clear();
  }
  ~ProbeWorld() {
    zyn::GetPlayerList().Clear();
    zyn::CollideComponentArray().Construct("CollideComponentArray");
    zyn::TransformComponentTable().Construct("TransformComponentArray");
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
    zyn::UseGameCollisionWorld(nullptr);
  }

  /// An instance at a position.
  zyn::Instance& Add(uint32_t uniqueId, const zyn::Vector3& at) {
    zyn::Instance& instance = instances_.Add(uniqueId);
    instance.position = at;
    instance.previousPosition = at;
    zyn::CreateGameFlagComponent(instance);
    zyn::CreateCollideComponent(instance.handle.slotIndex, instance.handle.uniqueId, nullptr);
    return instance;
  }
  static uint32_t GameFlags(const zyn::Instance& instance) { return instance.gameFlags->gameFlags; }
  static uint32_t Material(const zyn::Instance& instance) { return zyn::FindCollideComponent(&instance)->lastMaterial; }
  /// A carrier: a flat box whose top is at z = 0 around `at`, with one bone at its centre.
  zyn::Instance& AddCarrier(uint32_t uniqueId, const zyn::Vector3& at) {
    zyn::Instance& carrier = Add(uniqueId, at);
    doubles_.AddBox({at.x, at.y, at.z - 1, 0}, {10, 10, 1, 0}, {0, 0, 0, 1}, &carrier);
    world_.GetBroadPhase().Update();
    zyn::TransformComponent* transform = zyn::TransformComponent::Create(carrier);
    transform->AllocateMatrices(1, false);
    transform->previous[0].SetTranslation(at);
    transform->current[0].SetTranslation(at);
    return carrier;
  }
  /// A player on an instance.
  zyn::Player& MakePlayer(zyn::Instance& instance) {
    instance.flags |= zyn::Instance::kPlayerFlag;
    return *zyn::GetPlayerList().Append(new zyn::Player(&instance));
  }

  RecordingContacts contacts;
  RecordingMoves moves;

 private:
  InstanceWorld instances_;
  zyn::CollisionWorld world_;
  InstanceDoubles doubles_;
  std::unique_ptr<StaticItemFixture> ground_;
  zyn::ScopedService<zyn::GroundContacts> useContacts_;
  zyn::ScopedService<zyn::PlayerMoves> useMoves_;
};

}  // namespace test
