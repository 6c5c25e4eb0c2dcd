// What the camera decides of a despawn: an exit near the NPC and in view is not used (it hides
// instead) unless the exit is a hidden one, an exit that comes into view on the walk is given
// up, and a hiding NPC keeps a goal the camera cannot see and looks for a new one at most every
// two seconds, only while the camera is near.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/actions/NpcCameraView.h"
#include "game/npc/actions/NpcExitPoints.h"
#include "game/npc/conduct/ActionDespawn.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/tactics/TacticsFixture.h"

namespace test {
namespace {

constexpr int16_t kExitUnit = 16;
constexpr float kHalfTurn = 3.14159265f;

class DespawnViewTest : public TacticsTest {
 protected:
  DespawnViewTest() {
    zyn::ClearLoadedAiData();
    unit.Load(7);
    zyn::RegisterUnitAiData({kExitUnit, &unit.Ai(), &zyn::GetStreamUnits()[7], {}});
    GetExitAreaCache().Clear();
    zyn::CameraComponentArray::Get().Clear();
    camera = &rig.world.Add(9600);
  }
  ~DespawnViewTest() override {
    action.reset();
    zyn::CameraComponentArray::Get().Clear();
    GetExitAreaCache().Clear();
    zyn::ClearLoadedAiData();
  }
  /// The current camera at `at`, looking along +y (or, turned, along -y).
  void CameraAt(const zyn::Vector3& at, bool turned = false) { CameraHeading(at, turned ? kHalfTurn : 0.0f); }
  /// The current camera at `at`, looking level toward `toward`.
  void CameraLooking(const zyn::Vector3& at, const zyn::Vector3& toward) {
    CameraHeading(at, std::atan2(-(toward.x - at.x), toward.y - at.y));
  }
  /// The current camera at `at`, turned `heading` radians about the up axis from +y.
  void CameraHeading(const zyn::Vector3& at, float heading) {
    zyn::CameraComponentArray& cameras = zyn::CameraComponentArray::Get();
    if (cameras.FindView(0) == nullptr) cameras.SetViewSource(0, camera->handle, nullptr);
    zyn::CameraState& shown = cameras.FindView(0)->shakenState;
    shown.position = at;
    shown.orientation = zyn::Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, heading);
    shown.Finalize(nullptr);
  }
  zyn::ExitPoint& Exit(int i) { return unit.Ai().exitPoints.elements.Get()[i]; }
  GOAP::ExitArguments& Leaving() { return Wanted<GOAP::ExitArguments>(); }
  /// What the running action reads and writes: the plan's own copy of the wanted effect.
  GOAP::ExitArguments& Walked() { return GOAP::ExitArgumentsOf(plan.DefaultParams()); }

  // Exit 0 lies 50 south of the NPC, exit 1 5000 south, exit 2 60000 south.
  ::test::AiUnit unit{kExitUnit,
                      "exit 0 -50 0 0 -1 0 0x2 0 -1 0\n"
                      "exit 0 -5000 0 0 -1 0 0x2 0 -1 0\n"
                      "exit 0 -60000 0 0 -1 0 0x2 0 -1 0\n"};
  zyn::Instance* camera = nullptr;
};

TEST_F(DespawnViewTest, AnExitNearTheNpcAndInTheCamerasViewIsNotUsedUnlessItIsAHiddenOne) {
  ASSERT_FALSE(IsInCameraView({0.0f, -50.0f, 0.0f, 0.0f})) << "no camera yet";
  // Its own exit is taken as it is (the search would pass over one in view).
  npc->assignedExitUnit = kExitUnit;
  npc->assignedExitIndex = 0;
  struct Case {
    const char* what;
    bool camera, turned;
    uint32_t flags;
    bool used;
  } const cases[] = {
      {"no camera sees it", false, false, zyn::ExitPoint::kEnabled, true},
      {"in view", true, false, zyn::ExitPoint::kEnabled, false},
      {"in view but hidden", true, false, zyn::ExitPoint::kEnabled | zyn::ExitPoint::kHidden, true},
      {"the camera looking away", true, true, zyn::ExitPoint::kEnabled, true},
  };
  for (const Case& c : cases) {
    if (c.camera) CameraAt({0.0f, -3000.0f, 0.0f, 0.0f}, c.turned);
    Exit(0).flags = c.flags;
    Leaving() = GOAP::ExitArguments{};
    ASSERT_TRUE(Precondition(GOAP::kActionDespawn)) << c.what;
    EXPECT_EQ(Leaving().exitValid != 0, c.used) << c.what;
    EXPECT_EQ(Leaving().exitIndex, 0) << c.what;
    const GOAP::MoveRequirement& walk = GOAP::MoveRequirementOf(scratch.childParams[0]);
    EXPECT_FLOAT_EQ(walk.position.y, c.used ? -50.0f : 0.0f) << c.what << ": to the exit, or where it stands";
  }
}

TEST_F(DespawnViewTest, AnExitThatComesIntoViewOnTheWalkIsGivenUpAndOneTooFarFails) {
  CameraAt({0.0f, -20000.0f, 0.0f, 0.0f}, true);  // south of everything, looking further south
  Leaving() = GOAP::ExitArguments{kExitUnit, 1, GOAP::ExitArguments::kWholePoint, 1};
  Action_Despawn& walking = Make<Action_Despawn>();
  EXPECT_EQ(walking.UpdateMotion(0.033f, 0), kGoapRunning);
  EXPECT_EQ(Walked().exitValid, 1) << "out of view";
  CameraAt({0.0f, -20000.0f, 0.0f, 0.0f});  // looking north, at the exit
  EXPECT_EQ(walking.UpdateMotion(0.033f, 0), kGoapRunning);
  EXPECT_EQ(Walked().exitValid, 0) << "in view within 10000: the NPC hides instead";

  Leaving() = GOAP::ExitArguments{kExitUnit, 2, GOAP::ExitArguments::kWholePoint, 1};
  EXPECT_EQ(Make<Action_Despawn>().UpdateMotion(0.033f, 0), 2) << "an exit beyond 50000";
}

TEST_F(DespawnViewTest, AHidingNpcKeepsAnUnseenGoalAndLooksForANewOneEveryTwoSecondsWhileTheCameraIsNear) {
  CameraAt({0.0f, -20000.0f, 0.0f, 0.0f});  // far, looking north at the NPC
  Action_Despawn& despawn = Make<Action_Despawn>();
  ASSERT_EQ(despawn.Start(), kGoapRunning);
  EXPECT_EQ(despawn.Update(0.033f), kGoapRunning);
  ASSERT_TRUE(despawn.Hiding());
  const zyn::Vector3 first = despawn.HidePoint();
  EXPECT_EQ(despawn.Update(0.033f), kGoapRunning);
  EXPECT_EQ(despawn.NextReplan(), rig.clock.playMs + Action_Despawn::kHideReplanMs);
  EXPECT_FLOAT_EQ(despawn.HidePoint().x, first.x) << "the camera is far: the goal stays";
  EXPECT_FLOAT_EQ(despawn.HidePoint().y, first.y);

  const zyn::Vector3 beside = {npc->instance->position.x + 100.0f, npc->instance->position.y, 0.0f, 0.0f};
  CameraLooking(beside, first);  // near the NPC, looking at its goal
  ASSERT_TRUE(IsInCameraView(first));
  After(1000);
  EXPECT_EQ(despawn.Update(0.033f), kGoapRunning);
  EXPECT_FLOAT_EQ(despawn.HidePoint().y, first.y) << "not before two seconds have passed";
  const uint32_t replanned = despawn.NextReplan();
  After(1000);
  EXPECT_EQ(despawn.Update(0.033f), kGoapRunning);
  EXPECT_EQ(despawn.NextReplan(), replanned + Action_Despawn::kHideReplanMs);
  EXPECT_TRUE(despawn.HidePoint().x != first.x || despawn.HidePoint().y != first.y)
      << "seen from near: a new goal";

  const zyn::Vector3 second = despawn.HidePoint();
  const zyn::Vector3 away = {2.0f * beside.x - second.x, 2.0f * beside.y - second.y, 0.0f, 0.0f};
  CameraLooking(beside, away);  // near the NPC, looking away from its goal
  ASSERT_FALSE(IsInCameraView(second));
  After(2000);
  EXPECT_EQ(despawn.Update(0.033f), kGoapRunning);
  EXPECT_FLOAT_EQ(despawn.HidePoint().x, second.x) << "a goal the camera cannot see is kept";
  EXPECT_FLOAT_EQ(despawn.HidePoint().y, second.y);
}

}  // namespace
}  // namespace test
