// Repulsors: creation in a space's frame with their proxy, serial and count, a removed
// space refusing creation while using up a serial, the setters and the filtered
// neighbourhood, the pair shares, the repulsion pass on coincident and fixed repulsors, and
// the neighbourhood adaptation's growth and shrinking.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "tests/bfx/navigator/NavigatorFixture.h"
#include "bfx/navigator/repulsors/NeighbourhoodAdaptation.h"
#include "bfx/navigator/repulsors/RepulsionPass.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/nbody/NBodySet.h"

namespace {

using bfx::RepulsorImpl;
using bfx::Vec3;

// Exercises repulsors from creation through the pair shares and the repulsion pass to the
// adaptation of their reach. Each one has a box in its space's broad phase, whose overlaps give
// the neighbours that the later stages work on. Some tests step the whole simulation, while others
// call the pass or the adaptation directly on the default component's list, to get exactly one
// round without the switch or the gathered time. Repulsors handed to Keep are destroyed at
// teardown, while the world they live in still stands.
class RepulsorsTest : public test::NavigatorFixture {
 protected:
  void TearDown() override {
    for (RepulsorImpl* repulsor : made_) bfx::DestroyRepulsor(repulsor);
    test::NavigatorFixture::TearDown();
  }
  // Hands over the duty to destroy the repulsor. One whose space the test removes must not be
  // kept, because the space destroys its own repulsors and teardown would then destroy it a second
  // time.
  RepulsorImpl* Keep(RepulsorImpl* repulsor) {
    made_.push_back(repulsor);
    return repulsor;
  }
  std::vector<RepulsorImpl*> made_;
};

TEST_F(RepulsorsTest, ACreatedRepulsorIsFixedInTheSpaceFrameWithItsProxySerialAndCount) {
  bfx::Space* space = AddSpace();
  space->Shift({10, 20, 0});
  const bfx::ResourceHandle handle = bfx::ResourceHandle::To(space);
  RepulsorImpl* first = Keep(bfx::CreateRepulsor({1, 1, 1}, {0, 0, 0}, {1, 0, 0}, 0, 1.0f, 1));
  RepulsorImpl* post = Keep(bfx::CreateRepulsorInSpace(handle, {11, 22, 3}, {1, 2, 0}, {1.0f, 0.5f, 0.25f}, 6, 2.5f, 0x5));
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(first->GetSerial(), 0);
  EXPECT_EQ(post->GetSerial(), 1);
  EXPECT_EQ(Navigator().liveRepulsors, 2);
  EXPECT_EQ(post->GetSpace(), space);
  // World positions lose the space's shift on the way in: {11, 22, 3} - {10, 20, 0} = {1, 2, 3}.
  EXPECT_EQ(post->GetStoredPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(post->GetVelocity(), (Vec3{1, 2, 0}));
  // A weight of FLT_MAX is what a created repulsor gets, in contrast to the weight of 1 of the
  // free ones built by the fixture.
  EXPECT_EQ(post->GetWeight(), FLT_MAX);
  EXPECT_EQ(post->GetTag(), 6);
  EXPECT_EQ(post->GetFactor(), 2.5f);
  EXPECT_EQ(post->GetLayerMask(), 0x5u);
  EXPECT_EQ(post->GetPushMask(), 0x5u);
  // The full reach is the sum of the three radii, 1 + 0.5 + 0.25 = 1.75, and the reach starts at
  // it.
  EXPECT_EQ(post->GetFullReach(), 1.75f);
  EXPECT_EQ(post->GetReach(), 1.75f);
  EXPECT_EQ(post->GetOwner(), nullptr);
  EXPECT_EQ(post->GetOwnerKind(), bfx::kRepulsorOwnerNone);
  EXPECT_EQ(post->GetStateCallback(), nullptr);
  // The proxy is the position ± reach, in the space's own broad phase.
  const bfx::NBody* proxy = post->GetProxy();
  // On x the box begins at 1 - 1.75 = -0.75, and on z it ends at 3 + 1.75 = 4.75.
  EXPECT_EQ(proxy->Min(0)->value, -0.75f);
  EXPECT_EQ(proxy->Max(2)->value, 4.75f);
  EXPECT_EQ(proxy->user, post);
  EXPECT_EQ(bfx::GetNavigatorComponent(space)->GetBroadPhase().GetBodyCount(), 1);
  EXPECT_EQ(bfx::GetNavigatorComponent(space)->GetRepulsors()[0], post);
}

TEST_F(RepulsorsTest, CreationOnARemovedSpaceGivesNullKeepsTheCountAndUsesUpASerial) {
  bfx::Space* space = AddSpace();
  const bfx::ResourceHandle handle = bfx::ResourceHandle::To(space);
  RemoveSpace(space);
  Keep(bfx::CreateRepulsor({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0, 1.0f, 1));
  EXPECT_EQ(bfx::CreateRepulsorInSpace(handle, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0, 1.0f, 1), nullptr);
  EXPECT_EQ(Navigator().liveRepulsors, 1);
  RepulsorImpl* next = Keep(bfx::CreateRepulsor({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0, 1.0f, 1));
  // The first repulsor took serial 0 and the refused creation used up 1, so serials can have gaps
  // and do not tell how many repulsors live.
  EXPECT_EQ(next->GetSerial(), 2);
}

TEST_F(RepulsorsTest, SettersMoveTheProxyAndTheNeighbourhoodFollowsTheMaskFilter) {
  bfx::Space* space = bfx::GetDefaultSpace();
  space->Shift({100, 0, 0});
  // Whether self is pushed depends on its layer mask and the other's push mask: 0x2 meets 0x2 in
  // the first neighbour but not 0x4 in the second. Self's own push mask plays no part in that.
  RepulsorImpl* self = Keep(FreeRepulsor(space, {0, 0, 0}, 0.5f, 1.0f, /*layerMask=*/0x2, /*pushMask=*/0x1));
  RepulsorImpl* pushes = Keep(FreeRepulsor(space, {5, 0, 0}, 0.5f, 1.0f, 0x1, 0x2));
  RepulsorImpl* ignores = Keep(FreeRepulsor(space, {-5, 0, 0}, 0.5f, 1.0f, 0x1, 0x4));
  bfx::Array<RepulsorImpl*> neighbours(bfx::kCategoryNavigator);
  self->GetNeighbours(&neighbours, false);
  EXPECT_EQ(neighbours.Count(), 0);

  // SetPosition takes world coordinates, so 101.5 is stored as 1.5 under the shift of 100. The
  // boxes, with reaches of 1 and 1, overlap at 1.5 apart but did not at 5.
  pushes->SetPosition({101.5f, 0, 0});
  ignores->SetPosition({98.5f, 0, 0});
  EXPECT_EQ(pushes->GetStoredPosition(), (Vec3{1.5f, 0, 0}));
  self->GetNeighbours(&neighbours, false);
  EXPECT_EQ(neighbours.Count(), 2);
  neighbours.Clear();
  self->GetNeighbours(&neighbours, true);
  ASSERT_EQ(neighbours.Count(), 1);
  EXPECT_EQ(neighbours[0], pushes);
  EXPECT_TRUE(self->IsPushedBy(*pushes));
  EXPECT_FALSE(self->IsPushedBy(*ignores));

  self->SetVelocity({0, 3, 0});
  EXPECT_EQ(self->GetVelocity(), (Vec3{0, 3, 0}));
  self->SetLayerMask(0x4);
  EXPECT_TRUE(self->IsPushedBy(*ignores));
  // A reach shrunk by the adaptation shows at the next move.
  self->SetReach(0.4f);
  // SetReach alone leaves the box and its pairs as they were. The next position set, even to the
  // same place, refits it: 0.4 + 1 = 1.4 no longer spans the 1.5 between them, so both pairs go.
  EXPECT_EQ(self->GetProxy()->pairs.Count(), 2);
  self->SetPositionLocal({0, 0, 0});
  EXPECT_EQ(self->GetProxy()->pairs.Count(), 0);
}

TEST_F(RepulsorsTest, PairSharesFollowStatesMasksAndWeights) {
  bfx::Space* space = bfx::GetDefaultSpace();
  RepulsorImpl* a = Keep(FreeRepulsor(space, {0, 0, 0}, 1.0f, 1.0f));
  RepulsorImpl* b = Keep(FreeRepulsor(space, {9, 0, 0}, 1.0f, 1.0f));
  a->SetWeight(1.0f);
  b->SetWeight(3.0f);
  struct Case {
    int32_t stateA, stateB;
    uint32_t pushA, pushB;  // each layer mask is 1
    float shareA, shareB;
  };
  // A side in state 0 takes no share. In the other rows a side is pushed if the other's push mask
  // meets its layer, except that state 1 against state 0 takes the whole push even with both masks
  // 0. When both are pushed, the shares go against the weights: with 1 and 3, a takes 3/4 and b
  // takes 1/4.
  const Case cases[] = {
      {0, 0, 1, 1, 0.0f, 0.0f},  {0, 2, 1, 1, 0.0f, 1.0f},  {0, 2, 0, 1, 0.0f, 0.0f},
      {2, 0, 1, 1, 1.0f, 0.0f},  {1, 0, 0, 0, 1.0f, 0.0f},  {2, 2, 0, 0, 0.0f, 0.0f},
      {2, 2, 1, 0, 0.0f, 1.0f},  {2, 1, 0, 1, 1.0f, 0.0f},  {2, 2, 1, 1, 0.75f, 0.25f},
  };
  for (const Case& c : cases) {
    a->SetPushMask(c.pushA);
    b->SetPushMask(c.pushB);
    const bfx::RepulsorPairState stateA{a, 1.0f, c.stateA, {}, 0.0f, {}};
    const bfx::RepulsorPairState stateB{b, 1.0f, c.stateB, {}, 0.0f, {}};
    // Start at -1, a value no row expects, so a share left unwritten would fail.
    float shareA = -1.0f, shareB = -1.0f;
    bfx::PairShares(stateA, stateB, &shareA, &shareB);
    EXPECT_EQ(shareA, c.shareA) << c.stateA << c.stateB << " " << c.pushA << c.pushB;
    EXPECT_EQ(shareB, c.shareB) << c.stateA << c.stateB << " " << c.pushA << c.pushB;
  }
}

TEST_F(RepulsorsTest, CoincidentFreeRepulsorsArePushedApartAlongTheDiagonalInOppositeDirections) {
  bfx::Space* space = bfx::GetDefaultSpace();
  RepulsorImpl* a = Keep(FreeRepulsor(space, {0, 0, 0}, 1.0f, 4.0f));
  RepulsorImpl* b = Keep(FreeRepulsor(space, {0, 0, 0}, 1.0f, 4.0f));
  // Equal positions give no direction to push along, so the pass has to supply one, seen here as
  // equal x, y and z. Equal weights and masks split the push in half, which makes the two results
  // exact mirror images.
  bfx::RunRepulsionPass(DefaultComponent().GetRepulsors());
  const Vec3 pa = a->GetPosition();
  const Vec3 pb = b->GetPosition();
  EXPECT_GT(pa.x, 0.0f);
  EXPECT_EQ(pa.x, pa.y);
  EXPECT_EQ(pa.y, pa.z);
  EXPECT_EQ(pb, (Vec3{-pa.x, -pa.y, -pa.z}));
  // Neither strays more than a quarter of the world scale from where the pass found it.
  EXPECT_NEAR(bfx::Vec3Length(pa), bfx::GetWorldScale() / 4.0f, 1e-5f);
  EXPECT_TRUE(a->WasMoved());
  EXPECT_TRUE(b->WasMoved());
}

TEST_F(RepulsorsTest, AFixedRepulsorNeverMovesAndTheMoverTakesTheWholePush) {
  bfx::Space* space = bfx::GetDefaultSpace();
  RepulsorImpl* post = Keep(bfx::CreateRepulsor({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0, 1.0f, 1));
  RepulsorImpl* mover = Keep(FreeRepulsor(space, {0.5f, 0, 0}, 1.0f, 4.0f));
  // At 9 away it is beyond the summed reaches of 4 + 4 = 8, so it has no neighbour to push it.
  RepulsorImpl* apart = Keep(FreeRepulsor(space, {0, 9, 0}, 1.0f, 4.0f));
  Navigator().repulsionSwitch = 1;
  // The mover has to go from 0.5 to the summed radii, 1 + 1 = 2. As each step's move is limited,
  // several steps are run.
  for (int step = 0; step < 4; ++step) bfx::SimulateStep(0.1f);
  EXPECT_EQ(post->GetPosition(), (Vec3{0, 0, 0}));
  EXPECT_FALSE(post->WasMoved());
  EXPECT_FALSE(apart->WasMoved());
  // Pushed clear of the post, 2 apart, in steps of at most a quarter world scale.
  EXPECT_NEAR(mover->GetPosition().x, 2.0f, 0.01f);
  EXPECT_EQ(mover->GetPosition().y, 0.0f);
}

TEST_F(RepulsorsTest, AMoveCallbackAndAnAxisStateTakeThePush) {
  struct Owner {
    Vec3 position;
    int calls = 0;
  } owner{{0.5f, 0.5f, 0}};
  RepulsorImpl* post = Keep(bfx::CreateRepulsor({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0, 1.0f, 1));
  (void)post;
  RepulsorImpl* mover = Keep(FreeRepulsor(bfx::GetDefaultSpace(), {0.5f, 0.5f, 0}, 1.0f, 4.0f));
  // The first callback sets how the repulsor may move, the second receives a displacement with a
  // factor it must apply itself, and the third tells the pass where the owner is now. All get the
  // pointer to the local owner, so the pass must run while that is alive.
  mover->SetCallbacks(
      [](void*, bfx::RepulsorPairState* state) {
        state->state = bfx::kRepulsorAlongAxis;
        state->axis = {0, 1, 0};
      },
      [](void* data, const Vec3& d, float factor) {
        auto* o = static_cast<Owner*>(data);
        o->position = o->position + d * factor;
        ++o->calls;
      },
      [](Vec3* out, void* data) { *out = static_cast<Owner*>(data)->position; }, &owner);
  bfx::RunRepulsionPass(DefaultComponent().GetRepulsors());
  EXPECT_GT(owner.calls, 0);
  // The push from the post runs along the diagonal, but only its part along the y axis may reach
  // the owner, so x must stay exactly 0.5.
  EXPECT_EQ(owner.position.x, 0.5f);
  EXPECT_GT(owner.position.y, 0.5f);
  // The repulsor's own position is the owner's business.
  EXPECT_EQ(mover->GetStoredPosition(), (Vec3{0.5f, 0.5f, 0}));
}

TEST_F(RepulsorsTest, AShrunkNeighbourhoodRegainsItsFullReachWithinTenRounds) {
  bfx::Space* space = bfx::GetDefaultSpace();
  // Built directly because the fixture's helper sets just the first radius, while this one needs
  // all three.
  RepulsorImpl* repulsor = Keep(new (bfx::kCategoryNavigator) RepulsorImpl(
      space, {0, 0, 0}, {0, 0, 0}, {0.3f, 0.2f, 0.2f}, 7.0f, 1, 1, nullptr, bfx::kRepulsorOwnerMover));
  for (int i = 0; i < 20; ++i) Keep(FreeRepulsor(space, {0.1f * static_cast<float>(i), 0, 0}, 0.1f, 1.0f));
  ASSERT_EQ(repulsor->GetProxy()->pairs.Count(), 20);
  repulsor->SetReach(repulsor->GetShape().MinimumReach());
  int rounds = 0;
  // A step of 0.3 is past the quarter second by itself, so each step runs one adaptation round.
  // The cap of 20 lets a reach that never recovers fail the check below instead of looping
  // forever.
  while (repulsor->GetReach() < repulsor->GetFullReach() && rounds < 20) {
    bfx::SimulateStep(0.3f);
    ++rounds;
  }
  EXPECT_LE(rounds, 10);
  EXPECT_EQ(repulsor->GetReach(), 7.0f);
}

TEST_F(RepulsorsTest, EachCrowdedProxyShrinksTheRoomiestOfItsFilteredNeighbourhood) {
  bfx::Space* space = bfx::GetDefaultSpace();
  // 25 in one clump: each overlaps 24 and gathers 24 neighbours and itself.
  for (int i = 0; i < 25; ++i) Keep(FreeRepulsor(space, {0, 0, 0}, 0.5f, 10.0f));
  bfx::Array<RepulsorImpl*>& clump = DefaultComponent().GetRepulsors();
  // The repulsors start at their full reach of 10, so growing leaves them there and the shrinking
  // that follows takes them to 9.
  bfx::GrowNeighbourhoods(clump, 20);
  bfx::ShrinkNeighbourhoods(clump, 20);
  // The roomiest is always one not yet shrunk, so each shrinks by a tenth once.
  for (RepulsorImpl* repulsor : clump) EXPECT_EQ(repulsor->GetReach(), 9.0f);
  // Never below the smallest reach.
  for (RepulsorImpl* repulsor : clump) repulsor->SetReach(0.6f);
  // The step is a tenth of the full reach, not of the current one: 0.6 - 1 would be below zero, so
  // the reach stops at the radius 0.5. A tenth of the current reach would have given 0.54.
  bfx::ShrinkNeighbourhoods(clump, 20);
  for (RepulsorImpl* repulsor : clump) EXPECT_EQ(repulsor->GetReach(), 0.5f);
  // At one shared position even the smallest boxes overlap, so this clump stays crowded however
  // far it shrinks.
  for (RepulsorImpl* repulsor : clump) EXPECT_EQ(repulsor->GetProxy()->pairs.Count(), 24);

  // Six that push no one leave at most 19 filtered neighbours and the repulsor: not crowded.
  for (int i = 0; i < 6; ++i) clump[i]->SetPushMask(0);
  // Back to the full reach, so that any shrinking would show as a value below 10.
  for (RepulsorImpl* repulsor : clump) repulsor->SetReach(10.0f);
  bfx::ShrinkNeighbourhoods(clump, 20);
  for (RepulsorImpl* repulsor : clump) EXPECT_EQ(repulsor->GetReach(), 10.0f);
}

}  // namespace
