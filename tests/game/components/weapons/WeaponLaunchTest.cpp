// A launch toward a target and its preview: the path from the muzzle at the value curve's speed
// under the ammunition's fall, what the trajectory meets and the damage record of a body hit,
// when no launch is made, and the preview's dashes, colours, landing and scroll.
#include <gtest/gtest.h>

#include "game/components/weapons/WeaponLaunch.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "tests/game/components/weapons/FireFixtures.h"

namespace weapon_test {
namespace launch_test {

using zyn::Vector3;

constexpr uint32_t kNear = 0xFF0000FF;
constexpr uint32_t kFar = 0x80FF0000;

/// An arrow that falls a hundredth of the projectiles' fall, with a preview of 12 segments.
zyn::AmmunitionData Arrow() {
  zyn::AmmunitionData arrow = Ammo(zyn::kShotProjectile);
  arrow.gravity = 0.01f;
  arrow.previewNear = kNear;
  arrow.previewFar = kFar;
  arrow.previewSegments = 12;
  arrow.previewScroll = 3.0f;
  return arrow;
}

/// A bow whose value curve gives a launch speed of 4 at every distance.
packer::WeaponDataContents SteadyBow() {
  packer::WeaponDataContents bow = Bow();
  bow.fields.valueCurve.constant = 4.0f;
  return bow;
}

class WeaponLaunch : public FireWorld {
 protected:
  DrawnLines drawn;
  zyn::ScopedService<zyn::DrawingNeighbour> useDrawing{zyn::DrawingNeighbourSlot(), drawn};
};

TEST_F(WeaponLaunch, ALaunchFliesFromTheMuzzleAtTheCurvesSpeedAndRecordsTheBodyItMeets) {
  LoadAmmo(Arrow());
  WeaponComponent& bow = Armed(SteadyBow(), 5);
  Instance& post = Target(11, {40, 0, 5, 0}, {1, 1, 5, 0});
  rays.Settle();

  zyn::WeaponLaunch launch;
  ASSERT_TRUE(bow.FillLaunch(launch, {post.handle, zyn::kNoLaunchSegment}));
  EXPECT_FLOAT_EQ(launch.path.start.x, 0.0f);
  EXPECT_FLOAT_EQ(launch.path.velocity.x, 4.0f);
  EXPECT_FLOAT_EQ(launch.path.gravity, 0.01f * zyn::kLaunchFall);
  EXPECT_EQ(launch.path.speedLimit, zyn::kLaunchSpeedLimit);
  ASSERT_TRUE(launch.solved);
  EXPECT_EQ(launch.hit.kind, zyn::kTrajectoryBody);
  EXPECT_EQ(launch.hit.instance, post.handle);
  EXPECT_NEAR(launch.hit.point.x, 39.0f, 1e-3f);
  EXPECT_LT(launch.hit.point.z, 5.0f) << "the arrow fell on its way";
  EXPECT_EQ(launch.damage.source, hero->handle);
  EXPECT_EQ(launch.damage.target, post.handle);
  EXPECT_EQ(launch.damage.secondPosition.x, 40.0f);
  EXPECT_NEAR(launch.damage.hitPosition.x, 39.0f, 1e-3f);
}

TEST_F(WeaponLaunch, OnlyProjectileAmmunitionFallsAndAStraightPathIsLimitedFurther) {
  struct Case {
    uint32_t shotKind;
    float gravity;
    float fall;
    float limit;
  };
  const Case cases[] = {
      {zyn::kShotProjectile, 2.0f, 2.0f * zyn::kLaunchFall, zyn::kLaunchSpeedLimit},
      {zyn::kShotProjectile, 0.0f, 0.0f, zyn::kStraightLaunchSpeedLimit},
      {zyn::kShotHitscan, 2.0f, 0.0f, zyn::kStraightLaunchSpeedLimit},
      {zyn::kShotPellets, 2.0f, 0.0f, zyn::kStraightLaunchSpeedLimit},
  };
  Instance& post = Target(11, {40, 0, 5, 0}, {1, 1, 5, 0});
  rays.Settle();
  uint32_t id = 50;
  for (const Case& c : cases) {
    zyn::AmmunitionData ammo = Arrow();
    ammo.shotKind = c.shotKind;
    ammo.gravity = c.gravity;
    LoadAmmo(ammo);
    WeaponComponent& gun = Armed(SteadyBow(), 5, id++);
    zyn::WeaponLaunch launch;
    ASSERT_TRUE(gun.FillLaunch(launch, {post.handle, zyn::kNoLaunchSegment}));
    EXPECT_FLOAT_EQ(launch.path.gravity, c.fall) << "kind " << c.shotKind;
    EXPECT_EQ(launch.path.speedLimit, c.limit) << "kind " << c.shotKind;
  }
}

TEST_F(WeaponLaunch, NoLaunchWithoutAHolderAnNpcComponentOrAnAim) {
  LoadAmmo(Arrow());
  WeaponComponent& bow = Armed(SteadyBow(), 5);
  zyn::WeaponLaunch launch;

  // A player holder without a target aims at her stored aim point, when she keeps one.
  hero->flags |= Instance::kPlayerFlag;
  EXPECT_FALSE(bow.FillLaunch(launch, {}));
  fire.hasPlayerAim = true;
  fire.playerAim = {0, 20, 5, 0};
  ASSERT_TRUE(bow.FillLaunch(launch, {}));
  EXPECT_FLOAT_EQ(launch.path.velocity.y, 4.0f);
  EXPECT_EQ(launch.hit.kind, zyn::kTrajectoryWorld) << "it falls to the floor";

  // An NPC holder launches only with its NPC component; it never draws a preview.
  hero->flags = (hero->flags & ~Instance::kPlayerFlag) | Instance::kNpcFlag;
  Instance& deer = world.Add(70);
  deer.position = {0, -30, 5, 0};
  EXPECT_FALSE(bow.FillLaunch(launch, {deer.handle, zyn::kNoLaunchSegment}));
  fire.npcComponents = true;
  EXPECT_TRUE(bow.FillLaunch(launch, {deer.handle, zyn::kNoLaunchSegment}));
  EXPECT_EQ(bow.DrawAimTrajectory({deer.handle, zyn::kNoLaunchSegment}), 0u);
  EXPECT_TRUE(drawn.lines.empty());

  bow.SetHolder(nullptr);
  EXPECT_FALSE(bow.FillLaunch(launch, {deer.handle, zyn::kNoLaunchSegment}));
  EXPECT_FLOAT_EQ(launch.path.start.z, 5.0f) << "the launch keeps its start";
}

TEST_F(WeaponLaunch, ThePreviewDrawsDashesFromTheNearToTheFarColourAndStopsWhereTheArcLands) {
  zyn::AmmunitionData arrow = Arrow();
  arrow.gravity = 0.0f;
  LoadAmmo(arrow);
  WeaponComponent& bow = Armed(SteadyBow(), 5);
  hero->flags |= Instance::kPlayerFlag;
  Instance& far = world.Add(71);
  far.position = {400, 0, 5, 0};

  // Nothing in the way: all 12 segments, the colours running from near to far, the last one
  // marked as the end. The scroll has moved the dashes by 3 / 30 of a second's phase.
  ASSERT_EQ(bow.DrawAimTrajectory({far.handle, zyn::kNoLaunchSegment}), 12u);
  ASSERT_EQ(drawn.lines.size(), 12u);
  EXPECT_EQ(drawn.lines.front().argb, kNear);
  EXPECT_EQ(drawn.lines.back().argb, kFar);
  EXPECT_TRUE(drawn.lines.back().end);
  EXPECT_FALSE(drawn.lines.front().end);
  EXPECT_FLOAT_EQ(bow.previewScroll, 0.1f);
  // Each step keeps 1 - the default fade of the velocity; a dash covers half its step from
  // the phase's share on.
  float reached = 0.0f;
  float step = 4.0f;
  for (const DrawnLines::Line& line : drawn.lines) {
    step *= 1.0f - zyn::kDefaultPreviewFade;
    EXPECT_NEAR(line.from.x, reached + 0.05f * step, 1e-3f);
    EXPECT_NEAR(line.to.x - line.from.x, 0.5f * step, 1e-3f);
    reached += step;
  }

  // A wall 10 units out: the preview ends in the step that meets it, at the wall.
  drawn.lines.clear();
  bow.previewScroll = 0.75f;  // 0.85 once scrolled: the last dash would run past the wall
  Target(12, {10, 0, 5, 0}, {0.5f, 5, 5, 0});
  rays.Settle();
  const uint32_t count = bow.DrawAimTrajectory({far.handle, zyn::kNoLaunchSegment});
  ASSERT_GT(count, 0u);
  ASSERT_LT(count, 12u);
  ASSERT_EQ(drawn.lines.size(), count);
  EXPECT_TRUE(drawn.lines.back().end);
  EXPECT_NEAR(drawn.lines.back().to.x, 9.5f, 1e-3f);
}

TEST_F(WeaponLaunch, NoPreviewForAmmunitionThatIsNotAProjectileOrHasNoSegments) {
  zyn::AmmunitionData bullet = Arrow();
  bullet.shotKind = zyn::kShotHitscan;
  LoadAmmo(bullet);
  WeaponComponent& gun = Armed(SteadyBow(), 5);
  hero->flags |= Instance::kPlayerFlag;
  Instance& far = world.Add(71);
  far.position = {400, 0, 5, 0};
  EXPECT_EQ(gun.DrawAimTrajectory({far.handle, zyn::kNoLaunchSegment}), 0u);

  zyn::AmmunitionData bare = Arrow();
  bare.previewSegments = 0;
  LoadAmmo(bare);
  EXPECT_EQ(gun.DrawAimTrajectory({far.handle, zyn::kNoLaunchSegment}), 0u);
  EXPECT_TRUE(drawn.lines.empty());
}

TEST_F(WeaponLaunch, EachFrameOnlyWeaponsHeldAimedWithTheirAimStepDrawTheirPreview) {
  zyn::AmmunitionData arrow = Arrow();
  arrow.gravity = 0.0f;
  LoadAmmo(arrow);
  hero->flags |= Instance::kPlayerFlag;
  fire.hasPlayerAim = true;
  fire.playerAim = {0, 400, 5, 0};
  WeaponComponent& aimed = Armed(SteadyBow(), 5, 50);
  WeaponComponent& lowered = Armed(SteadyBow(), 5, 51);
  aimed.carryFlags |= zyn::kCarryAimed | zyn::kCarryAimStep;
  lowered.carryFlags |= zyn::kCarryAimed;  // aimed, without its aim step
  zyn::UpdateWeaponComponents();
  EXPECT_EQ(drawn.lines.size(), 12u) << "one preview, of the aimed bow";

  // The step with a request aims at the request's target; without ammunition it draws nothing.
  drawn.lines.clear();
  Instance& post = world.Add(72);
  post.position = {400, 0, 5, 0};
  zyn::WeaponShotParams request;
  request.target = post.handle;
  EXPECT_EQ(aimed.FrameStep(&request), 12u);
  EXPECT_GT(drawn.lines.back().to.x, 10.0f);
  aimed.ammoObject = 0;
  EXPECT_EQ(aimed.FrameStep(&request), 0u);
}

}  // namespace launch_test
}  // namespace weapon_test
