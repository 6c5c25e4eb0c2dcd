// What a shot shows and tells besides its damage: the ammunition's muzzle and trail effects,
// the tracers of its kept results, the near-miss message to a locked player target, and the
// aim test of a player's first hitscan shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/game/components/weapons/FireFixtures.h"

namespace weapon_test {
namespace shot_effects_test {

using zyn::Vector3;

constexpr uint32_t kTargetMissed = 0x4D0005D1;

/// The near-miss vectors a target was sent.
std::vector<Vector3>& Misses() {
  static std::vector<Vector3> misses;
  return misses;
}
void RecordMiss(Instance*, uint32_t messageId, const void* data) {
  if (messageId == kTargetMissed && data != nullptr) Misses().push_back(*static_cast<const Vector3*>(data));
}

class WeaponShotEffects : public FireWorld {
 protected:
  void SetUp() override {
    FireWorld::SetUp();
    Misses().clear();
  }
  int Logged(const std::string& line) const { return static_cast<int>(std::count(fire.log.begin(), fire.log.end(), line)); }

  DrawnLines drawn;
  zyn::ScopedService<zyn::DrawingNeighbour> useDrawing{zyn::DrawingNeighbourSlot(), drawn};
};

TEST_F(WeaponShotEffects, TheMuzzleEffectPlaysOnceAlongTheShotAndTheTrailRunsToEachShotsAim) {
  zyn::AmmunitionData pellets = Ammo(zyn::kShotPellets);
  pellets.muzzleEffect = 5;
  pellets.trailEffect = 6;
  LoadAmmo(pellets);
  packer::WeaponDataContents shotgun = Bow();
  packer::ShotPatternContents pattern;
  pattern.fields.projectilesPerShot = 3;
  pattern.fields.unspreadCount = 3;
  shotgun.shotPattern = pattern;
  session.online = true;  // every pellet is traced (offline the blast stops after the first)
  WeaponComponent& gun = Armed(shotgun, 5);
  zyn::WeaponShotParams request = AimedAt({0, 20, 5, 0});
  gun.Fire({0, 0, 5, 0}, 1, request, nullptr);
  EXPECT_EQ(Logged("launch effect 5"), 1);
  ASSERT_EQ(fire.launchDirections.size(), 1u);
  EXPECT_FLOAT_EQ(fire.launchDirections[0].y, 1.0f);
  EXPECT_EQ(Logged("trail effect 6"), 3);
  for (const Vector3& end : fire.trailEnds) EXPECT_FLOAT_EQ(end.y, 20.0f);

  // Ammunition without effect ids plays none.
  fire.log.clear();
  LoadAmmo(Ammo(zyn::kShotHitscan));
  WeaponComponent& rifle = Armed(Bow(), 5, 51);
  zyn::WeaponShotParams again = AimedAt({0, 20, 5, 0});
  rifle.Fire({0, 0, 5, 0}, 1, again, nullptr);
  EXPECT_EQ(Logged("launch effect 0"), 0);
  EXPECT_EQ(fire.trailEnds.size(), 3u);
}

TEST_F(WeaponShotEffects, EachKeptResultIsDrawnAsATracerUpToWhereItStruck) {
  zyn::AmmunitionData bullet = Ammo(zyn::kShotHitscan);
  bullet.passThroughTrace = 1;
  bullet.passThroughMaterials[0] = 4;
  LoadAmmo(bullet);
  WeaponComponent& rifle = Armed(Bow(), 5);
  Instance& pane = world.Add(11, &RecordDamage);
  rays.AddBox({10, 0, 5, 0}, {0.5f, 2, 2, 0}, &pane, rays.Primitive(zyn::kPrimBox, {.surface = 4}));
  Target(12, {20, 0, 5, 0}, {1, 1, 1, 0});
  rays.Settle();

  // Through the pane of material 4: a tracer to the pane and one on from it to the target.
  zyn::ShotHit hit;
  zyn::WeaponShotParams request = AimedAt({30, 0, 5, 0});
  rifle.TraceShot(request, {0, 0, 5, 0}, {30, 0, 5, 0}, 1.0f, &hit);
  ASSERT_EQ(drawn.lines.size(), 2u);
  EXPECT_FLOAT_EQ(drawn.lines[0].from.x, 0.0f);
  EXPECT_NEAR(drawn.lines[0].to.x, 9.5f, 1e-3f);
  EXPECT_NEAR(drawn.lines[1].from.x, 9.5f, 1e-3f);
  EXPECT_NEAR(drawn.lines[1].to.x, 19.0f, 1e-3f);

  // A miss is drawn to the end of its ray.
  drawn.lines.clear();
  zyn::WeaponShotParams wide = AimedAt({0, 30, 5, 0});
  rifle.TraceShot(wide, {0, 0, 5, 0}, {0, 30, 5, 0}, 1.0f, &hit);
  ASSERT_EQ(drawn.lines.size(), 1u);
  EXPECT_FLOAT_EQ(drawn.lines[0].to.y, 30.0f);
}

TEST_F(WeaponShotEffects, ALockedPlayerTheShotPassesByIsToldHowNearItCame) {
  LoadAmmo(Ammo(zyn::kShotHitscan));
  WeaponComponent& rifle = Armed(Bow(), 5);
  Instance& rival = world.Add(80, &RecordMiss);
  rival.position = {15, 2, 5, 0};
  players.players.insert(&rival);
  Instance& deer = world.Add(81, &RecordMiss);
  deer.position = {15, -2, 5, 0};
  Instance& post = Target(82, {30, 3, 5, 0}, {1, 1, 1, 0});
  rays.Settle();

  struct Case {
    const char* name;
    Instance* locked;
    Vector3 aim;
    bool told;
  };
  const Case cases[] = {
      {"past a locked player", &rival, {30, 0, 5, 0}, true},
      {"past a locked deer (not a player)", &deer, {30, 0, 5, 0}, false},
      {"nothing locked", nullptr, {30, 0, 5, 0}, false},
  };
  for (const Case& c : cases) {
    Misses().clear();
    zyn::WeaponShotParams request = AimedAt(c.aim);
    if (c.locked != nullptr) request.lockedTarget = c.locked->handle;
    zyn::ShotHit hit;
    rifle.TraceHitscan(request, {0, 0, 5, 0}, c.aim, 1.0f, &hit);
    ASSERT_EQ(Misses().size(), c.told ? 1u : 0u) << c.name;
    if (c.told) {
      // From the rival to the nearest point of the shot's path (15, 0, 5).
      EXPECT_FLOAT_EQ(Misses()[0].x, 0.0f);
      EXPECT_FLOAT_EQ(Misses()[0].y, -2.0f);
      EXPECT_FLOAT_EQ(Misses()[0].z, 0.0f);
    }
  }

  // A shot that strikes the locked player is no near miss.
  Misses().clear();
  rays.AddBox(rival.position, {1, 1, 1, 0}, &rival);
  rays.Settle();
  zyn::WeaponShotParams onTarget = AimedAt({30, 4, 5, 0});
  onTarget.lockedTarget = rival.handle;
  zyn::ShotHit hit;
  EXPECT_EQ(rifle.TraceHitscan(onTarget, {0, 0, 5, 0}, {30, 4, 5, 0}, 1.0f, &hit), &rival);
  EXPECT_TRUE(Misses().empty());
  (void)post;
}

TEST_F(WeaponShotEffects, APlayersFirstHitscanShotTestsItsAimWithoutMovingWhereItStarts) {
  LoadAmmo(Ammo(zyn::kShotHitscan));
  WeaponComponent& rifle = Armed(Bow(), 5);
  Instance& post = Target(11, {250, 0, 5, 0}, {1, 1, 1, 0});
  rays.Settle();

  // The aim test meets the post 249 units out: the flag is set, and the shot is still traced
  // from its origin to its aim, short of the post.
  zyn::WeaponShotParams request = AimedAt({100, 0, 5, 0});
  rifle.Fire({0, 0, 5, 0}, 1, request, nullptr);
  EXPECT_EQ(rifle.aimedAtSomething, 1);
  ASSERT_EQ(drawn.lines.size(), 1u);
  EXPECT_FLOAT_EQ(drawn.lines[0].from.x, 0.0f);
  EXPECT_FLOAT_EQ(drawn.lines[0].to.x, 100.0f);
  EXPECT_TRUE(DamageLog().empty());
  (void)post;

  // Aimed away from everything: the flag clears.
  zyn::WeaponShotParams away = AimedAt({0, 0, 100, 0});
  rifle.loadedShots = 1;
  rifle.Fire({0, 0, 5, 0}, 1, away, nullptr);
  EXPECT_EQ(rifle.aimedAtSomething, 0);
}

}  // namespace shot_effects_test
}  // namespace weapon_test
