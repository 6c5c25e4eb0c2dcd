// Where an NPC's shot goes: the target's aim point led by its motion over the projectile's
// flight, kept inside the NPC's facing cone, strayed by scatter, kept off friends, and tested
// for range and a line of fire; and the trigger that fires it and keeps the projectile.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/SenseSystem.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/ScriptedMotion.h"
#include "tests/game/npc/actions/FakeAttackWorld.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/RayWorld.h"
#include "tests/support/StaticItemFixture.h"
#include "tools/packer/objects/combat/WeaponDataWriter.h"

namespace test {
namespace {

// Builds one shooter NPC at the origin facing +X and one target at (1000, 0, 0), then checks the
// shots worked out between them. Most tests create a weapon, fill a shot with the target's handle,
// pass both to ComputeShot and read back the aim point, the launch values and the verdict. The
// fake weapon instance reports through globals: the launch speed goes in, and the asked distances
// and received messages come out. Walls in the ray world and scripted velocities decide what
// blocks a line and how far a target is led. The last tests leave ComputeShot aside for
// FireWeapon, the near-miss rule and the arc line.
constexpr const char* kShotShooterLines =
    "npc alliance 2\n"
    "npc min-range 200\n"
    "npc max-range 2000\n"
    "npc facing-tolerance 30\n"
    "npc target-facing-tolerance 10\n";
constexpr float kShotDegree = 0.017453292f;

// The weapon answers its launch-speed query with `g_shotLaunchSpeed` and notes the distance asked.
uint32_t g_shotLaunchSpeed = 0;
// Plain functions serve as the instance's callbacks and can hold no fixture state, so their
// results go to globals. The fixture's constructor resets these before each test.
std::vector<uint32_t> g_shotAskedDistances;
std::vector<uint32_t> g_shotMessages;

// Query 54 carries its distance in the shared QueryData pointer, which is read here while the
// query is running. Other queries get 0 and leave no trace, so the recorded list holds launch
// queries alone.
uintptr_t ShotLaunchQuery(zyn::Instance*, uint32_t query) {
  if (query != 54) return 0;
  g_shotAskedDistances.push_back(*static_cast<const uint32_t*>(zyn::Instance::QueryData()));
  return g_shotLaunchSpeed;
}
void RecordShotMessage(zyn::Instance*, uint32_t message, const void*) { g_shotMessages.push_back(message); }

// The component tables are global and outlive a test, so they are constructed again before the NPC
// is spawned and once more on the way out. The destructor's body runs before the members are
// destroyed, so the weapon data and the world still exist at that point.
class ShotSolutionTest : public ::testing::Test {
 protected:
  ShotSolutionTest() {
    g_shotLaunchSpeed = 0;
    g_shotAskedDistances.clear();
    g_shotMessages.clear();
    zyn::TransformComponentTable().Construct("TransformComponentArray");
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    npc = world.Spawn(10, {0, 0, 0, 0});
    Upright(*npc->instance);
    target = &world.AddInstance(20, {1000, 0, 0, 0});
    Upright(*target);
  }
  ~ShotSolutionTest() override {
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::TransformComponentTable().Construct("TransformComponentArray");
  }
  /// A weapon of the given tuning (its instance answers the launch query).
  zyn::Instance& Weapon(float standOff = 0.0f, bool aimAtPosition = false, int32_t arcKind = 0) {
    // Meant to be called once per test: the instance id is 30 each time, and a second call would
    // replace weaponData and free the layout whose address the first component was given.
    packer::WeaponDataContents contents;
    contents.loadouts.emplace_back();
    contents.fields.standOffDistance = standOff;
    contents.fields.aimAtPosition = aimAtPosition ? 1 : 0;
    contents.fields.arcKind = arcKind;
    packer::ByteLayout layout;
    packer::AppendWeaponData(layout, contents);
    weaponData = std::make_unique<PlacedLayout>(layout);
    zyn::Instance& weapon = world.instances.Add(30, &RecordShotMessage, &ShotLaunchQuery);
    weaponComponent = zyn::CreateWeaponComponent(weapon.handle.slotIndex, weapon.handle.uniqueId,
                                                 weaponData->As<zyn::WeaponData>(0));
    // An ASSERT cannot be used in a function that returns a value, so a failed creation is
    // reported and the test carries on.
    EXPECT_NE(weaponComponent, nullptr);
    return weapon;
  }
  // A null target leaves the handle at its default, which is how a test asks for a shot at
  // nothing.
  zyn::WeaponShotParams ShotAt(const zyn::Instance* at) {
    zyn::WeaponShotParams shot;
    if (at != nullptr) shot.target = at->handle;
    return shot;
  }
  /// The aim's angle from the NPC's facing (+X), degrees.
  static float AimDegrees(const zyn::WeaponShotParams& shot) {
    // Measured from the world origin, so it equals the angle off the facing only while the NPC
    // stays at (0, 0) facing +X. Height is ignored.
    return std::atan2(shot.aimPoint.y, shot.aimPoint.x) / kShotDegree;
  }
  void AddWall(float x, float size = 400.0f) {
    packer::StaticMeshSource mesh;
    AddWallFacingMinusX(&mesh, x, size);
    // Each wall is held by pointer, so adding another may grow the vector without moving a fixture
    // whose item is already in the ray world.
    walls.push_back(std::make_unique<StaticItemFixture>(mesh));
    ASSERT_TRUE(rays.world().AddStaticItem(walls.back()->item));
  }

  NpcWorld world{kShotShooterLines};
  RayWorld rays{4000.0f};
  ScriptedMotion motion;
  // Declared after motion because it takes a reference to it; members are destroyed in reverse
  // order, so the service goes before the object it refers to.
  zyn::ScopedService<zyn::InstancePlacementParts> useMotion{zyn::InstancePlacementPartsSlot(), motion};
  std::vector<std::unique_ptr<StaticItemFixture>> walls;
  std::unique_ptr<PlacedLayout> weaponData;
  zyn::WeaponComponent* weaponComponent = nullptr;
  NpcComponent* npc = nullptr;
  zyn::Instance* target = nullptr;
};

TEST_F(ShotSolutionTest, AShotAtNothingIsFilledTowardsNothingAndRefused) {
  zyn::Instance& weapon = Weapon();
  g_shotLaunchSpeed = 40;
  zyn::WeaponShotParams shot = ShotAt(nullptr);
  // Refusal does not leave the shot empty. With no target to measure, the launch query is asked
  // for a distance of 99999, and the 40 it returns ends up in all three launch fields.
  EXPECT_FALSE(npc->ComputeShot(&weapon, shot));
  EXPECT_EQ(g_shotAskedDistances, (std::vector<uint32_t>{99999}));
  EXPECT_TRUE(shot.aimPoint.IsZero());
  EXPECT_EQ(shot.launchSpeed, 40.0f);
  EXPECT_EQ(shot.secondLaunchValue, 40.0f);
  EXPECT_EQ(shot.verticalLimit, 40.0f);
  EXPECT_EQ(shot.index, -1);
  EXPECT_EQ(shot.flags[0], 1);
  EXPECT_EQ(shot.flags[1], 0);
  EXPECT_EQ(shot.weapon, weapon.handle);
  EXPECT_EQ(shot.shooter, npc->instance->handle);
}

TEST_F(ShotSolutionTest, RangeDecidesBeforeTheLineAndANearTargetIsAlwaysUsable) {
  zyn::Instance& weapon = Weapon();
  // The wall at 100 stands in front of all three targets. The one at 150 can pass only because it
  // is nearer than the minimum range of 200 and so skips the line test.
  AddWall(100.0f);
  struct Case {
    float x;
    bool usable;
    const char* why;
  } cases[] = {{150.0f, true, "nearer than the nearest range: no line test"},
               {1500.0f, false, "in range behind a wall near the NPC, nothing remembered"},
               {2100.0f, false, "beyond the farthest range"}};
  for (const Case& c : cases) {
    target->position = {c.x, 0, 0, 0};
    world.clock.now += 100;  // a new frame: the target's distance is measured again
    zyn::WeaponShotParams shot = ShotAt(target);
    EXPECT_EQ(npc->ComputeShot(&weapon, shot), c.usable) << c.why;
  }
}

TEST_F(ShotSolutionTest, AnOpenLineInRangeIsUsableAndAimsAtTheTargetAlongTheFacing) {
  zyn::Instance& weapon = Weapon();
  // At 1000 the target lies between the ranges of 200 and 2000 and nothing blocks it, so both the
  // range and the line test pass.
  zyn::WeaponShotParams shot = ShotAt(target);
  EXPECT_TRUE(npc->ComputeShot(&weapon, shot));
  EXPECT_NEAR(shot.aimPoint.x, 1000.0f, 0.05f);
  EXPECT_NEAR(shot.aimPoint.y, 0.0f, 0.05f);
}

TEST_F(ShotSolutionTest, AMovingTargetIsLedByTheFlightTimeAndAQuarterSecond) {
  zyn::Instance& weapon = Weapon();
  motion.bodies[target] = {0, 10, 0, 0};  // 300 units per second across the line
  struct Case {
    uint32_t speed;
    float leadSeconds;
  } cases[] = {{30, 1000.0f / 900.0f + 0.25f}, {1, 0.25f}, {0, 0.25f}};
  // Launch speed 30 means 900 units per second, so the flight takes 1.11 s and the lead time is
  // 1.36 s. The target moves 408 units in that time, which turns the aim 22.2 degrees, still
  // inside the 30 degree cone. Speeds 1 and 0 add no flight time: 0.25 s gives 75 units, or 4.3
  // degrees.
  for (const Case& c : cases) {
    g_shotLaunchSpeed = c.speed;
    zyn::WeaponShotParams shot = ShotAt(target);
    EXPECT_TRUE(npc->ComputeShot(&weapon, shot));
    const float expected = std::atan2(300.0f * c.leadSeconds, 1000.0f) / kShotDegree;
    EXPECT_NEAR(AimDegrees(shot), expected, 0.01f) << "launch speed " << c.speed;
    EXPECT_NEAR(std::hypot(shot.aimPoint.x, shot.aimPoint.y), 1000.0f, 0.1f) << "at the unled ground distance";
  }
}

TEST_F(ShotSolutionTest, ALedAimOutsideTheFacingConeIsPulledToItsEdge) {
  zyn::Instance& weapon = Weapon();
  // This target stands 45 degrees off the facing, outside both tolerances, so the aim lands on the
  // edge of whichever cone applies: 30 degrees normally, 10 with the flag set. The verdict is
  // ignored because the angle is what matters here.
  target->position = {1000, 1000, 0, 0};
  zyn::WeaponShotParams shot = ShotAt(target);
  npc->ComputeShot(&weapon, shot);
  EXPECT_NEAR(AimDegrees(shot), 30.0f, 0.01f);
  npc->targetBeforeAttackTarget = true;
  shot = ShotAt(target);
  npc->ComputeShot(&weapon, shot);
  EXPECT_NEAR(AimDegrees(shot), 10.0f, 0.01f) << "the tolerance while facing the target first";
}

TEST_F(ShotSolutionTest, ScatterFallsOnARandomSideForAStillTargetAndBehindAFastOne) {
  zyn::Instance& weapon = Weapon();
  npc->target = target->handle;
  // Both scatter bounds are 4 degrees, so the size of the stray is fixed and the side is all that
  // is left to chance.
  npc->scatter = {4.0f, 4.0f, 0.0f, true};
  int sides[2] = {0, 0};
  // The loop relies on random draws: if both sides are equally likely, forty shots that all fall
  // on one side are practically impossible.
  for (int i = 0; i < 40; ++i) {
    zyn::WeaponShotParams shot = ShotAt(target);
    npc->ComputeShot(&weapon, shot);
    EXPECT_NEAR(std::fabs(AimDegrees(shot)), 4.0f, 0.01f);
    ++sides[AimDegrees(shot) > 0.0f ? 1 : 0];
  }
  EXPECT_GT(sides[0], 0);
  EXPECT_GT(sides[1], 0);

  motion.bodies[target] = {0, 2, 0, 0};  // 60 units per second towards +Y: the lead turns left
  for (int i = 0; i < 10; ++i) {
    zyn::WeaponShotParams shot = ShotAt(target);
    npc->ComputeShot(&weapon, shot);
    // The launch speed is 0, so the lead is the quarter second alone: 15 units, or 0.86 degrees.
    // Scatter behind the motion takes off 4 degrees, which puts the aim at -3.14, on the other
    // side of the facing line.
    const float lead = std::atan2(60.0f * 0.25f, 1000.0f) / kShotDegree;
    EXPECT_NEAR(AimDegrees(shot), lead - 4.0f, 0.01f) << "behind the motion, every time";
  }
}

TEST_F(ShotSolutionTest, AFriendInTheLineTakesTheShotShortOfItOrHalfwayToAFriendClose) {
  zyn::Instance& weapon = Weapon();
  // The friend's tested point is 150 above its feet; the line rises from the NPC's feet.
  struct Case {
    float friendX, friendZ;
    float aimX;
  } cases[] = {{500.0f, 0.0f, 400.0f}, {80.0f, -140.0f, 40.0f}};
  for (const Case& c : cases) {
    NpcComponent* mate = world.Spawn(40 + static_cast<uint32_t>(c.friendX), {c.friendX, 0, c.friendZ, 0});
    ASSERT_NE(mate, nullptr);
    zyn::WeaponShotParams shot = ShotAt(target);
    npc->ComputeShot(&weapon, shot);
    EXPECT_NEAR(shot.aimPoint.x, c.aimX, 0.5f) << "friend at " << c.friendX;
    EXPECT_NEAR(shot.aimPoint.y, 0.0f, 0.5f);
    // The friend stays in the world for the rest of the test, so it is moved far off to keep it
    // out of the next case's line.
    mate->instance->position = {-5000, -5000, 0, 0};
  }
}

TEST_F(ShotSolutionTest, ALineBlockedNearTheNpcTurnsToARecentMemoryOfTheTargetWhenThatLineIsClear) {
  zyn::Instance& weapon = Weapon();
  AddWall(300.0f);
  // The line to this point crosses x = 300 at y = 450, which passes beside the wall. It lies 56
  // degrees off the facing, yet the expected aim is exactly y = 1500: a remembered point is not
  // pulled into the 30 degree cone.
  const zyn::Vector3 lastSeen = {1000, 1500, 0, 0};
  ASSERT_NE(npc->senses.Sense(target, SenSys::kSenseSeen, 30.0f, &lastSeen, 0, false, false, 0), nullptr);
  zyn::WeaponShotParams shot = ShotAt(target);
  EXPECT_TRUE(npc->ComputeShot(&weapon, shot));
  EXPECT_FLOAT_EQ(shot.aimPoint.y, 1500.0f);

  world.clock.now += 5000;  // the memory is five seconds old: too old
  shot = ShotAt(target);
  EXPECT_FALSE(npc->ComputeShot(&weapon, shot));
}

TEST_F(ShotSolutionTest, ALookAtShotIsPulledShortByTheStandOffUnlessHighOrHidden) {
  zyn::Instance& weapon = Weapon(100.0f);
  npc->useLookAtPoint = true;
  struct Case {
    zyn::Vector3 lookAt;
    zyn::Vector3 aim;
    // The pull is the smaller of the stand-off and a quarter of the distance: at 200 that is 50,
    // at 1000 the full 100. The high point is not pulled back but raised by 50, and its asked
    // distance, 1077, is the length to the point before raising. At 8 a quarter would give 6, but
    // the aim stays at 8.
    uint32_t asked;
  } cases[] = {{{200, 0, 0, 0}, {150, 0, 0, 0}, 150},   // a quarter of the distance at most
               {{1000, 0, 0, 0}, {900, 0, 0, 0}, 900},  // the whole stand-off
               {{1000, 0, 400, 0}, {1000, 0, 450, 0}, 1077},
               {{8, 0, 0, 0}, {8, 0, 0, 0}, 8}};
  for (const Case& c : cases) {
    // The whole list is compared below, so distances from earlier cases must go first.
    g_shotAskedDistances.clear();
    npc->lookAtPoint = c.lookAt;
    zyn::WeaponShotParams shot = ShotAt(target);
    EXPECT_TRUE(npc->ComputeShot(&weapon, shot));
    EXPECT_NEAR(shot.aimPoint.x, c.aim.x, 0.01f);
    EXPECT_NEAR(shot.aimPoint.z, c.aim.z, 0.01f);
    EXPECT_EQ(g_shotAskedDistances, (std::vector<uint32_t>{c.asked}));
  }
}

TEST_F(ShotSolutionTest, AnAimAtPositionWeaponAimsNoNearerThanTheNearestRange) {
  zyn::Instance& weapon = Weapon(0.0f, true);
  // The target is nearer than the minimum range of 200, so the aim is pushed out along the same
  // direction to 200.
  target->position = {100, 0, 0, 0};
  zyn::WeaponShotParams shot = ShotAt(target);
  EXPECT_TRUE(npc->ComputeShot(&weapon, shot));
  EXPECT_NEAR(shot.aimPoint.x, 200.0f, 0.05f);
}

TEST_F(ShotSolutionTest, TheTriggerUsesTheForcedTargetOnceAndDropsTheProjectileOfAnUnusableShot) {
  zyn::Instance& weapon = Weapon();
  // This target is beyond the maximum range of 2000, while the one passed to FireWeapon is usable
  // at 1000. A refusal therefore shows that the forced target took its place.
  zyn::Instance& far = world.AddInstance(21, {3000, 0, 0, 0});
  zyn::Instance& arrow = world.AddInstance(50, {0, 0, 0, 0});
  weaponComponent->loadedProjectile = arrow.handle;
  npc->SetForcedNextAttackTarget(&far);
  npc->FireWeapon(&weapon, target);
  EXPECT_EQ(npc->forcedNextAttackTarget, (zyn::InstanceHandle{0, 0})) << "used once";
  // The weapon gets its message although the shot is unusable. The refusal shows in the loaded
  // projectile, which is queued for removal and not kept.
  EXPECT_EQ(g_shotMessages, (std::vector<uint32_t>{0x16E068D0u}));
  EXPECT_TRUE(QueuedForRemoval(arrow)) << "the far target's shot was refused";
  EXPECT_FALSE(npc->liveProjectile.IsSet());

  zyn::Instance& bolt = world.AddInstance(51, {0, 0, 0, 0});
  weaponComponent->loadedProjectile = bolt.handle;
  // The forced target has been used up, so this call falls back to the passed target at 1000 and
  // the projectile is kept.
  npc->FireWeapon(&weapon, target);
  EXPECT_FALSE(QueuedForRemoval(bolt));
  EXPECT_EQ(npc->liveProjectile, bolt.handle) << "kept as the last projectile";
}

TEST_F(ShotSolutionTest, TheTriggerNeedsATarget) {
  zyn::Instance& weapon = Weapon();
  npc->FireWeapon(&weapon, nullptr);
  EXPECT_TRUE(g_shotMessages.empty());
  npc->target = target->handle;
  npc->FireWeapon(&weapon, nullptr);
  EXPECT_EQ(g_shotMessages.size(), 1u) << "its current target";
}

TEST_F(ShotSolutionTest, TheNearMissRuleWeighsNearAndFarTargetsApart) {
  // With a fraction of 0 the built-in limits apply: a shot at 299 must reach 80 percent of the
  // way, 239.2, and one at 1000 must reach 700. A fraction of 0.5 moves the second limit to 500,
  // which itself still counts as near.
  struct Case {
    float targetX, endX, fraction;
    bool near;
  } cases[] = {{299.0f, 239.3f, 0.0f, true},  {299.0f, 239.1f, 0.0f, false}, {1000.0f, 700.1f, 0.0f, true},
               {1000.0f, 699.9f, 0.0f, false}, {1000.0f, 500.0f, 0.5f, true}, {1000.0f, 499.0f, 0.5f, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(npc->IsShotNearTarget({c.targetX, 0, 0, 0}, {c.endX, 0, 0, 0}, nullptr, c.fraction), c.near)
        << c.targetX << " " << c.endX << " " << c.fraction;
  }
  // The shot ends one unit from its target, so distance alone would accept it; the angle off the
  // facing refuses it.
  EXPECT_FALSE(npc->IsShotNearTarget({0, 1000, 0, 0}, {0, 999, 0, 0}, nullptr, 0.0f)) << "90 degrees off the facing";
}

// The arc line runs from the start of the NPC's body-shaped lines (its feet, with no body
// offset) to 100 above the aimed point.
TEST_F(ShotSolutionTest, AnArcLineStoppedPastNinetyFivePercentCountsAsClear) {
  AddWall(1920.0f, 1500.0f);  // 96 % of the way
  EXPECT_TRUE(npc->TestArcFireLine(nullptr, nullptr, {2000, 0, 50, 0}, nullptr, nullptr, false));
}

TEST_F(ShotSolutionTest, AnArcLineLobsOverALowWallButNotThroughATallOne) {
  // The straight line ends at height 150 and is about 105 high at x = 1400, so it hits this wall
  // at 70 percent, too early to count as clear. The lob has to succeed for the result to be true.
  AddWall(1400.0f, 400.0f);
  zyn::Vector3 end;
  EXPECT_TRUE(npc->TestArcFireLine(nullptr, nullptr, {2000, 0, 50, 0}, &end, nullptr, false));
  // The low wall stays in place; the taller one at the same x also blocks the path above it. As
  // 1400 is past the midpoint of 1000, the hit falls in the lob's second half.
  AddWall(1400.0f, 1500.0f);
  EXPECT_FALSE(npc->TestArcFireLine(nullptr, nullptr, {2000, 0, 50, 0}, &end, nullptr, false));
  EXPECT_NEAR(end.x, 1400.0f, 0.5f) << "the end of the lob's second half";
}

TEST_F(ShotSolutionTest, AnArcLineOfTwoHundredOrLessIsNeverLobbed) {
  // Adding 100 to the aimed height gives ends of (160, 120) and (240, 180), so the lines are 200
  // and 300 long. The wall stops both well before 95 percent, leaving the lob to decide.
  AddWall(100.0f, 150.0f);
  EXPECT_FALSE(npc->TestArcFireLine(nullptr, nullptr, {160, 0, 20, 0}, nullptr, nullptr, false)) << "exactly 200 long";
  EXPECT_TRUE(npc->TestArcFireLine(nullptr, nullptr, {240, 0, 80, 0}, nullptr, nullptr, false)) << "300 long: lobbed";
}

}  // namespace
}  // namespace test
