// An NPC born over a real navigation floor gets the middleware's mover, and its move order is
// walked along the planned path: around the inner corner of an L-shaped floor to the goal,
// with the body following the mover each frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/instance/Instance.h"
#include "engine/navigation/movers/BfxNavMover.h"
#include "game/npc/NpcComponent.h"
#include "tests/bfx/mover/MoverRig.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

/// Three squares 1000 wide; the north-west one is no floor.
constexpr char kNpcLFloor[] =
    "tile layer 0 clearance 40 parameters 0 50\n"
    "area 0,0,0 1000,0,0 1000,1000,0 0,1000,0\n"
    "area 1000,0,0 2000,0,0 2000,1000,0 1000,1000,0\n"
    "area 1000,1000,0 2000,1000,0 2000,2000,0 1000,2000,0\n";

constexpr const char* kWalkingLines =
    "npc mover-flags 0x400\n"
    "npc-tuning normal speeds 160 420\n"
    "npc-tuning normal turn-rate 180\n"
    "npc-tuning normal radius 35\n";

constexpr float kFrameSeconds = 1.0f / 30.0f;

class NpcRealMoverTest : public MoverRig {
 protected:
  void SetUp() override {
    MoverRig::SetUp();
    Load(kNpcLFloor);
    world = std::make_unique<NpcWorld>(std::string(kSentryLines) + kWalkingLines);
    npc = world->Spawn(10, {500.0f, 500.0f, 0.0f, 0.0f});
    ASSERT_NE(npc, nullptr);
  }
  void TearDown() override {
    world.reset();  // the NPCs let go of their movers before the space ends
    MoverRig::TearDown();
  }

  std::unique_ptr<NpcWorld> world;
  NpcComponent* npc = nullptr;
};

TEST_F(NpcRealMoverTest, AMoveOrderWalksTheNpcAroundTheCornerToItsGoal) {
  ASSERT_TRUE(npc->hasMover) << "the floor gives the NPC a mover";
  ASSERT_NE(dynamic_cast<zyn::BfxNavMover*>(npc->locomotion.mover.get()), nullptr);
  npc->SetMoveAllowed(true);
  npc->SetMoverEnabled(true);
  const zyn::Vector3 goal = {1200.0f, 1800.0f, 0.0f, 0.0f};
  npc->Goto(goal, false, true, -1.0f, -1.0f, nullptr);
  EXPECT_EQ(npc->moveRequests[0].state, NpcMoveRequest::kActive);
  EXPECT_EQ(npc->moveRequests[0].moverRequestId, 1);
  zyn::NavMover& mover = *npc->locomotion.mover;
  EXPECT_EQ(mover.GetReferenceSpeed(), npc->GetWalkSpeed()) << "born walking";

  bool arrived = false;
  bool passedTheCorner = false;
  int frame = 0;
  for (; frame < 30 * 40 && !arrived; ++frame) {
    Step(kFrameSeconds);
    npc->UpdateLocomotion(kFrameSeconds);
    npc->SyncInstanceWithMover();
    const zyn::Vector3 at = npc->instance->position;
    EXPECT_FALSE(at.x < 990.0f && at.y > 1010.0f) << "the body left the floor at " << at.x << ", " << at.y;
    passedTheCorner = passedTheCorner || (at.x > 950.0f && at.y > 950.0f && at.y < 1100.0f);
    arrived = mover.HasReachedGoal();
  }
  ASSERT_TRUE(arrived);
  EXPECT_TRUE(passedTheCorner);
  // About 1,500 units of path at 160 a second.
  EXPECT_GT(frame, 30 * 9) << "walked, not run";
  EXPECT_LT(frame, 30 * 12);
  const zyn::Vector3 at = npc->instance->position;
  EXPECT_LE(std::hypot(at.x - goal.x, at.y - goal.y), 60.0f) << "within the walk's stop distance (50) and a step";
}

}  // namespace
}  // namespace test
