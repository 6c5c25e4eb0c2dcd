// How the NPC's mover faces: oriented along its movement or free, and toward a point; the
// speed mode re-applied, the instance variable, the mode shared from the master station, and
// the network client that only touches the variable.
#include <gtest/gtest.h>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "tests/game/npc/NpcMoverFixture.h"
#include "tests/game/npc/NpcStepFakes.h"

namespace {

// The flag `hasMover` is set by hand and is separate from the mover object, so a test can still
// run a call before GiveMover.
class NpcOrientedMovementTest : public test::NpcMoverFixture {
 protected:
  void SetUp() override {
    NpcMoverFixture::SetUp();
    npc->hasMover = true;
  }
  bool OrientedVariable() const {
    return zyn::VariableRef(npc->instance->handle, "npc_usingorientedmovement").GetBool();
  }
  void SetOrientedVariable(bool on) const {
    zyn::VariableRef(npc->instance->handle, "npc_usingorientedmovement").SetBool(on ? 1 : 0);
  }

  // These members are constructed before SetUp runs, so the network is installed by the time the
  // NPC is spawned. The order counts, since the network refers to the log and the service to the
  // network.
  test::StepLog log;
  test::StationNetwork network{log};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
};

// The first argument is what the mover is told, the third is the value kept on the NPC, and the
// two may differ.
TEST_F(NpcOrientedMovementTest, SwitchingOrientedMovementStopsFacingAndIsSharedOnlyOnAChange) {
  npc->SetOrientedMovement(true, false, 1);
  EXPECT_TRUE(npc->locomotion.orientedMovement) << "no mover: only the value is stored";

  test::FakeMover& mover = GiveMover();
  network.masters = true;
  npc->commands.facingPoint = true;
  SetOrientedVariable(true);
  // Tells the mover to orient while storing 0. The variable is cleared although the second
  // argument is false, because that argument only matters on a client.
  npc->SetOrientedMovement(true, false, 0);
  EXPECT_EQ(mover.orientedChanges, (std::vector<bool>{true}));
  EXPECT_FALSE(npc->locomotion.orientedMovement);
  EXPECT_FALSE(npc->commands.facingPoint) << "facing stops";
  EXPECT_FALSE(OrientedVariable());
  EXPECT_GT(mover.speedPushes, 0) << "the speed mode is applied again";
  EXPECT_EQ(network.sharedFacingModes, (std::vector<int32_t>{1}));

  npc->SetOrientedMovement(true, false, 1);
  EXPECT_EQ(mover.orientedChanges.size(), 1u) << "already oriented: the mover is left alone";
  EXPECT_TRUE(npc->locomotion.orientedMovement) << "the value is stored all the same";
  network.masters = false;
  npc->SetOrientedMovement(false, false, 0);
  EXPECT_EQ(mover.orientedChanges, (std::vector<bool>{true, false}));
  EXPECT_EQ(network.sharedFacingModes.size(), 1u) << "not the master: nothing shared";
}

// Facing a point again is skipped only if the mover is still in mode 2 and the new point is close
// to the one it already faces.
TEST_F(NpcOrientedMovementTest, FacingAPointKeepsTheTargetAndLeavesANearSamePointAlone) {
  test::FakeMover& mover = GiveMover();
  network.masters = true;
  npc->locomotion.orientedMovement = true;
  const zyn::Vector3 point = {300.0f, 40.0f, 0.0f, 0.0f};
  npc->FaceTowards(point, false);
  EXPECT_EQ(mover.facePoints, 1);
  EXPECT_EQ(mover.GetFacingMode(), 2);
  EXPECT_FALSE(npc->locomotion.orientedMovement) << "the stored value is cleared";
  EXPECT_TRUE(npc->commands.facingPoint);
  EXPECT_EQ(npc->locomotion.facingTarget.x, point.x);
  EXPECT_TRUE(OrientedVariable());
  EXPECT_EQ(network.sharedFacingModes, (std::vector<int32_t>{2}));

  struct Case {
    float dx;
    int facePoints;
  } const cases[] = {{0.3f, 1}, {0.33f, 2}};  // 0.09 and 0.1089 squared
  // The skipped first case must not replace the kept target. Were it kept, the second point would
  // be only 0.03 away and would be skipped too, instead of raising the count to 2.
  for (const Case& c : cases) {
    npc->FaceTowards({point.x + c.dx, point.y, 0.0f, 0.0f}, false);
    EXPECT_EQ(mover.facePoints, c.facePoints) << c.dx;
  }
  mover.facingMode = 1;
  // Passes the mover's own current point, so the distance is zero and only the changed mode can
  // cause the third call.
  npc->FaceTowards(mover.facingPoint, false);
  EXPECT_EQ(mover.facePoints, 3) << "the same point, but the mover faced along its movement";
}

// The network claims mastery as well, so the empty share list shows that the client role is what
// stops the sharing. The second argument of either method decides whether the variable is written.
TEST_F(NpcOrientedMovementTest, ANetworkClientOnlyTouchesTheVariableWhenAsked) {
  test::FakeMover& mover = GiveMover();
  network.role = NpcNetRole::kClient;
  network.masters = true;
  SetOrientedVariable(true);
  npc->SetOrientedMovement(true, false, 1);
  EXPECT_TRUE(OrientedVariable()) << "not asked to clear";
  npc->SetOrientedMovement(true, true, 1);
  EXPECT_FALSE(OrientedVariable());
  npc->FaceTowards({10.0f, 0.0f, 0.0f, 0.0f}, false);
  EXPECT_FALSE(OrientedVariable());
  npc->FaceTowards({10.0f, 0.0f, 0.0f, 0.0f}, true);
  EXPECT_TRUE(OrientedVariable());
  EXPECT_TRUE(mover.orientedChanges.empty());
  EXPECT_EQ(mover.facePoints, 0);
  EXPECT_TRUE(network.sharedFacingModes.empty());
  EXPECT_FALSE(npc->locomotion.orientedMovement) << "the value is stored and cleared on a client too";
}

}  // namespace
