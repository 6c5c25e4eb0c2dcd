// The player's per-frame routine: its calls in the order of the frame, the offline animation,
// the collision offset, gravity, the deferred messages and the replica throttling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/events/EventId.h"
#include "engine/instance/components/BallisticComponent.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/world/drawing/DisplacementPairs.h"
#include "game/physics/cloth/ClothComponent.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/cloth/ClothDefs.h"
#include "engine/world/markup/Markup.h"
#include "engine/instance/InstanceNetObjects.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/PlayerFrame.h"
#include "game/player/PlayerOperations.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/network/PlayerMpServices.h"
#include "game/player/services/PlayerRepulsor.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/stick/PlayerStickInput.h"
#include "platform/processor/PortableMath.h"
#include "tests/game/player/motion/MotionFixtures.h"
#include "tests/game/player/SessionNetwork.h"

namespace test_player {
namespace player_frame_test {

using zyn::MakeEventId;

// Runs whole player frames on a motion rig and reads the results from the rig's call log, its
// recorded animation steps, the global counters and the player's own state. The tests set up one
// condition, call RunPlayerFrame with a step length and compare; the rig's clock moves only when a
// test sets it. ReplicaFrameTest adds a session, a local player and a drawable, so that distance,
// visibility and the frame number decide when a replica animates. Much of the state is global, so
// tests reset counters, flags and component arrays around their use.
class PlayerFrameTest : public testing::Test {
 protected:
  PlayerFrameTest() {
    zyn::GetPlayerFrameCounts() = {};
    // Both positions and the player's own record of them start equal, so the first frame sees no
    // movement left over from the set-up.
    rig.hero->position = {0.0f, 0.0f, 500.0f, 0.0f};
    rig.hero->previousPosition = rig.hero->position;
    player.ResetPosition(rig.hero->position);
  }
  // The position of the first such call in the log, or the log's size when it was not made.
  // Callers therefore compare with the size before they trust an order.
  size_t Index(const std::string& call) const {
    return static_cast<size_t>(std::find(rig.log.begin(), rig.log.end(), call) - rig.log.begin());
  }

  MotionRig rig;
  // Refers into the rig, so it must stay declared after it.
  zyn::Player& player = *rig.player;
};

TEST_F(PlayerFrameTest, OneFrameMakesItsCallsInTheOrderOfTheFrame) {
  zyn::RunPlayerFrame(player, 1.0f);
  const char* order[] = {"BeginTimeScope",     "ReadStickAxes", "RootMotionInputs", "Animate",
                         "TakeRootMotion",     "LinkedInstanceStep", "EndTimeScope", "StepLayers"};
  // Presence is checked first: a call that was not made gets the log's size as its index and would
  // pass as coming after the others.
  for (const char* call : order) ASSERT_LT(Index(call), rig.log.size()) << call << " was not made";
  for (size_t i = 1; i < std::size(order); ++i)
    EXPECT_LT(Index(order[i - 1]), Index(order[i])) << order[i - 1] << " before " << order[i];
  // The eight calls were found at eight rising positions, so a log of exactly eight entries leaves
  // no room for a repeat or for another call.
  EXPECT_EQ(rig.log.size(), std::size(order)) << "each once";
  EXPECT_EQ(zyn::GetPlayerFrameCounts().frames, 1u);
}

// The action-kind mask starts each frame as the bit of the current kind alone (none for a kind
// outside the mask).
TEST_F(PlayerFrameTest, TheFrameRestartsTheActionKindMaskAsTheCurrentKindsBit) {
  zyn::player_properties::PlayerActionKinds& kinds = zyn::player_properties::GetPlayerActionKinds();
  kinds = {5, 0xFFu};
  zyn::RunPlayerFrame(player, 1.0f);
  EXPECT_EQ(kinds.mask, 1u << 5);
  // Shifting a 32-bit 1 by 40 is undefined in C++, so a kind this large needs its own path, which
  // gives an empty mask.
  kinds = {40, 0xFFu};
  zyn::RunPlayerFrame(player, 1.0f);
  EXPECT_EQ(kinds.mask, 0u);
  kinds = {};
}

TEST_F(PlayerFrameTest, ALocalPlayersFrameFeedsHerCombatStatusEveryQuarterSecond) {
  ASSERT_NE(player.combat, nullptr);
  zyn::RunPlayerFrame(player, 1.0f);
  EXPECT_EQ(player.combat->feeds, 1u);
  // The clock counts milliseconds, so a quarter second is 250. It stands still between the two
  // frames, and the second one therefore comes before the next feed time.
  EXPECT_EQ(player.combat->status.nextFeedTime, static_cast<int32_t>(rig.clock.now) + 250);
  zyn::RunPlayerFrame(player, 1.0f);
  EXPECT_EQ(player.combat->feeds, 1u);
}

TEST_F(PlayerFrameTest, TheFamilyRunsTheFrameInItsUpdateSlot) {
  zyn::RegisterPlayerFamily();
  const zyn::ObjectFamilyHandlers* family = zyn::FindObjectFamily(zyn::kPlayerFamily);
  ASSERT_NE(family, nullptr);
  ASSERT_NE(family->update, nullptr);
  family->update(rig.hero, nullptr);
  EXPECT_EQ(zyn::GetPlayerFrameCounts().frames, 1u);
  // The update slot is called for an instance that no player was made for, so the frame count has
  // to stay at 1.
  family->update(&rig.world.Add(90), nullptr);
  EXPECT_EQ(zyn::GetPlayerFrameCounts().frames, 1u) << "an instance without a player is left alone";
}

TEST_F(PlayerFrameTest, OfflineThePlayerAnimatesEveryFrameByTheFrameTime) {
  rig.clock.frameTime = 0.5f;
  for (int frame = 0; frame < 3; ++frame) zyn::RunPlayerFrame(player, 0.5f);
  EXPECT_EQ(rig.animation.steps, (std::vector<float>{0.5f, 0.5f, 0.5f}));
  // Nothing is held back offline: each step is given out in the frame it belongs to, and the
  // accumulator stays empty.
  EXPECT_EQ(player.animationAccumulator, 0.0f);
}

// Her states' cloth request is applied last in her frame, after the deferred messages that can
// make one too; the cloth defers the switch while its job runs, which shows the request.
TEST_F(PlayerFrameTest, TheFrameEndsByApplyingHerPendingClothRequest) {
  zyn::ClothComponentArray().Construct("ClothComponentArray");
  zyn::ClothData data{};
  // Three configurations make 0 to 2 valid, so the request for 2 is in range and differs from the
  // current 1.
  data.configurationCount = 3;
  zyn::ClothModelDef model{};
  zyn::ClothComponent* cloth = zyn::ClothComponentArray().Add(rig.hero->handle.slotIndex, rig.hero->handle.uniqueId);
  ASSERT_NE(cloth, nullptr);
  cloth->owner = rig.hero;
  cloth->data = &data;
  cloth->model = &model;
  cloth->configuration = 1;
  // With a job in flight the cloth cannot switch at once. The request leaves the player and shows
  // up as the cloth's pending configuration, which is what the checks read.
  cloth->jobInFlight = 1;
  player.RequestClothConfiguration(2);
  zyn::RunPlayerFrame(player, 1.0f);
  EXPECT_EQ(player.clothRequest.pending, 0);
  EXPECT_TRUE(cloth->hasPending);
  EXPECT_EQ(cloth->pendingConfiguration, 2);
  // The model and data are locals of this test, so the job mark and the model pointer are cleared
  // and the component removed before they go out of scope.
  cloth->jobInFlight = 0;
  cloth->model = nullptr;
  zyn::ClothComponentArray().RemoveAll();
}

class FakeRepulsor final : public zyn::PlayerRepulsor {
 public:
  // Writes into the rig's own log, so the repulsor's calls can be ordered against those of the
  // rest of the frame.
  explicit FakeRepulsor(CallLog& log) : log_(log) {}
  void SetPosition(const zyn::Vector3& p) override {
    log_.push_back("RepulsorPosition");
    position = p;
  }
  void SetVelocity(const zyn::Vector3& v) override {
    log_.push_back("RepulsorVelocity");
    velocity = v;
  }
  void Release() override { ++released; }
  zyn::Vector3 position = {};
  // Starts at -1 on each axis, so that a velocity of zero handed over by the frame can be told
  // from no call at all.
  zyn::Vector3 velocity = {-1.0f, -1.0f, -1.0f, 0.0f};
  int released = 0;

 private:
  CallLog& log_;
};

// Her repulsor follows her once her deferred messages are handled: her position, then her
// velocity; it goes back to the navigation when she goes.
TEST_F(PlayerFrameTest, HerRepulsorTakesHerPositionThenHerVelocityAndIsReleasedWithHer) {
  FakeRepulsor repulsor{rig.log};
  player.repulsor = &repulsor;
  rig.hero->position = {3.0f, -4.0f, 500.0f, 0.0f};
  zyn::RunPlayerFrame(player, 1.0f);
  ASSERT_LT(Index("RepulsorVelocity"), rig.log.size());
  EXPECT_LT(Index("StepLayers"), Index("RepulsorPosition"));
  EXPECT_LT(Index("RepulsorPosition"), Index("RepulsorVelocity"));
  EXPECT_EQ(repulsor.position.x, rig.hero->position.x);
  EXPECT_EQ(repulsor.position.y, rig.hero->position.y);
  EXPECT_EQ(repulsor.position.z, rig.hero->position.z);
  zyn::Vector3 velocity = {};
  rig.hero->GetVelocity(velocity);
  EXPECT_EQ(repulsor.velocity.x, velocity.x);
  EXPECT_EQ(repulsor.velocity.y, velocity.y);
  EXPECT_EQ(repulsor.velocity.z, velocity.z);
  EXPECT_EQ(repulsor.released, 0);
  // Clearing the list ends the player while the local repulsor still exists, so her release
  // reaches a live object. The `player` reference must not be used after this.
  zyn::GetPlayerList().Clear();
  EXPECT_EQ(repulsor.released, 1);
}

TEST_F(PlayerFrameTest, HerProxysBodyTakesHerBallisticVelocityAtTheFramesStart) {
  zyn::ConstructProxyComponentArray();
  zyn::ProxyComponent* proxy = zyn::ProxyComponentArray().Add(rig.hero->handle.slotIndex, rig.hero->handle.uniqueId);
  ASSERT_NE(proxy, nullptr);
  auto* ballistic = static_cast<zyn::BallisticComponent*>(rig.hero->ballistic);
  ASSERT_NE(ballistic, nullptr) << "her start-up gives her a ballistic record";
  zyn::PhysicsBody body{};
  proxy->body = &body;
  // Gravity is off, so the velocity set below is not changed by falling.
  player.forceTable.SetGravityEnabled(0);
  ballistic->velocity = {1.0f, -2.0f, 3.0f, 0.0f};
  zyn::RunPlayerFrame(player, 1.0f);
  EXPECT_EQ(body.linearVelocity.x, 1.0f);
  EXPECT_EQ(body.linearVelocity.y, -2.0f);
  EXPECT_EQ(body.linearVelocity.z, 3.0f);
  // The body is a local, so the proxy has to let go of it before the test returns; the next frame
  // then also covers a proxy that has none.
  proxy->body = nullptr;
  zyn::RunPlayerFrame(player, 1.0f);  // a proxy without a body is left alone
  zyn::ConstructProxyComponentArray();
}

TEST_F(PlayerFrameTest, WhileHerStickFrameIsOffItTakesItsRowsFromHerBody) {
  ASSERT_NE(player.stickInput, nullptr);
  zyn::TransformComponentTable().Construct("TransformComponentArray");
  zyn::TransformComponent* transform = zyn::TransformComponent::Create(*rig.hero);
  ASSERT_NE(transform, nullptr);
  transform->AllocateMatrices(1, false);
  // Her body faces along +x: right (0, -1, 0), forward (-1, 0, 0), up, at (5, 6, 7).
  transform->current[0].Build({0.0f, -1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f},
                              {5.0f, 6.0f, 7.0f, 0.0f});
  // The framed mode is tried first, while the rows still hold their starting zeros. Once the off
  // mode has filled them, an untouched row could no longer be recognised by its 0.
  player.stickInput->frameDesc.mode = zyn::StickFrameDesc::kModeFramed;
  zyn::RunPlayerFrame(player, 1.0f);
  EXPECT_EQ(player.stickInput->frameRows[0].x, 0.0f) << "another mode keeps its rows";
  player.stickInput->frameDesc.mode = zyn::StickFrameDesc::kModeOff;
  zyn::RunPlayerFrame(player, 1.0f);
  // The first two rows are body rows, swapped and negated: the matrix's second row (-1, 0, 0)
  // becomes row 0 as (1, 0, 0), and its first row (0, -1, 0) becomes row 1 as (0, 1, 0). The up
  // row is kept, and the pivot is the matrix's translation.
  const zyn::Vector3* rows = player.stickInput->frameRows;
  EXPECT_EQ(rows[0].x, 1.0f) << "her forward";
  EXPECT_EQ(rows[1].y, 1.0f) << "her right, negated";
  EXPECT_EQ(rows[2].z, 1.0f);
  EXPECT_EQ(player.stickInput->framePivot.x, 5.0f);
  EXPECT_EQ(player.stickInput->framePivot.z, 7.0f);
  zyn::TransformComponentTable().Construct("TransformComponentArray");
}

// Rules that count the lives of whoever is asked, and count the asking.
class CountedLives final : public zyn::LeastPlayerMpServices {
 public:
  // Answers that lives are counted and that none are left, and counts the question.
  bool RulesLives(zyn::Instance&, int32_t* lives) override {
    ++asked;
    *lives = 0;
    return true;
  }
  int asked = 0;

 private:
  // The object puts itself into the service slot for as long as it exists, so a test only has to
  // declare one.
  zyn::ScopedService<zyn::PlayerMpServices> use_{zyn::PlayerMpServicesSlot(), *this};
};

TEST_F(PlayerFrameTest, EachFrameAGameInstanceIsCheckedForTheRulesDeath) {
  CountedLives rules;
  const zyn::ObjectData* kept = rig.hero->objectData;
  // The instance's object data is const, so the flag is changed on a copy.
  zyn::ObjectData data = kept != nullptr ? *kept : zyn::ObjectData{};
  data.flagWord &= ~zyn::ObjectData::kInstanceObjectFlag;
  rig.hero->objectData = &data;
  zyn::RunPlayerFrame(player, 1.0f);
  EXPECT_EQ(rules.asked, 0) << "not a game instance";
  data.flagWord |= zyn::ObjectData::kInstanceObjectFlag;
  zyn::RunPlayerFrame(player, 1.0f);
  zyn::RunPlayerFrame(player, 1.0f);
  // One question for each of the two frames: the answer of no lives in the first does not stop the
  // second from asking.
  EXPECT_EQ(rules.asked, 2);
  // The copy dies with this test while the rig lives on, so the instance gets its former data
  // back.
  rig.hero->objectData = kept;
}

// A session in which the rig's player is a replica of another station, with a local player
// at the origin; the replica's drawable was drawn last frame unless hidden.
class ReplicaFrameTest : public PlayerFrameTest {
 protected:
  class Elsewhere final : public zyn::InstanceNetObjects {
   public:
    // The address of a plain int serves only as a non-null answer. It must not be used as a real
    // net object.
    zyn::NetInstance* Find(uint32_t) override { return reinterpret_cast<zyn::NetInstance*>(&object); }
    // Not being the master copy here is what makes the rig's player a replica.
    bool IsMasterCopy(uint32_t) override { return false; }
    void LetGo(uint32_t, zyn::Instance&) override {}
    bool FindPlayerNetActive(zyn::Instance&, uint32_t, bool& active) override {
      active = true;
      return true;
    }
    bool FindNpcNetActive(zyn::Instance&, bool&) override { return false; }
    bool IsBodyActive(zyn::Instance&) override { return true; }
    int object = 0;
  };

  ReplicaFrameTest() {
    zyn::DrawableTable().Construct("DrawableArray");
    local = &rig.world.Add(95);
    rig.record.Attach(*local);
    zyn::PlayerCreation(local);
    drawable = zyn::InstanceDrawable::Create(*rig.hero);
    rig.hero->netHandle = 7;
    player.controlKind = zyn::Player::kControlRemote;
    // Without gravity she stays at the height a test gives her, so her distance from the local
    // player is the one written in the test.
    player.forceTable.SetGravityEnabled(0);
  }
  ~ReplicaFrameTest() override { zyn::DrawableTable().Construct("DrawableArray"); }

  // Runs frames 1.. n with the clock's frame counter and the animation steps they gave.
  std::vector<float> Frames(uint32_t n) {
    // The frame number starts again at 1 on each call, and throttling goes by that number. The
    // steps returned are all those recorded since the rig was made, not just this call's.
    for (uint32_t frame = 1; frame <= n; ++frame) {
      rig.clock.frame = frame;
      zyn::RunPlayerFrame(player, 1.0f);
    }
    return rig.animation.steps;
  }

  test::SessionNetwork session;
  Elsewhere elsewhere;
  zyn::ScopedService<zyn::PlayerNetwork> useSession{zyn::PlayerNetworkSlot(), session};
  zyn::ScopedService<zyn::InstanceNetObjects> useElsewhere{zyn::InstanceNetObjectsSlot(), elsewhere};
  zyn::Instance* local = nullptr;
  zyn::InstanceDrawable* drawable = nullptr;
};

TEST_F(ReplicaFrameTest, ANearReplicaAnimatesEveryFrame) {
  ASSERT_NE(drawable, nullptr);
  drawable->flags |= zyn::InstanceDrawable::kDrawnCounted | zyn::InstanceDrawable::kDrawn;
  // 900 units away is 810,000 squared units.
  rig.hero->position = {900.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(Frames(3), (std::vector<float>{1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(player.animationAccumulator, 0.0f);
}

TEST_F(ReplicaFrameTest, AFarReplicaAnimatesEveryOtherFrameWithTheTimeHeldBack) {
  ASSERT_NE(drawable, nullptr);
  drawable->flags |= zyn::InstanceDrawable::kDrawnCounted | zyn::InstanceDrawable::kDrawn;
  rig.hero->position = {4000.0f, 0.0f, 0.0f, 0.0f};  // 16,000,000 squared units away
  // Frames 1 and 3 only store their 1.0. Frames 2 and 4 each add their own and animate by 2.0, so
  // no time is lost, only given out later.
  EXPECT_EQ(Frames(4), (std::vector<float>{2.0f, 2.0f})) << "frames 2 and 4";
  EXPECT_EQ(player.animationAccumulator, 0.0f);
}

TEST_F(ReplicaFrameTest, AHiddenReplicaOnlyRequestsAPoseEveryThirdFrameOnTheHost) {
  ASSERT_NE(drawable, nullptr);
  drawable->flags &= static_cast<uint8_t>(~(zyn::InstanceDrawable::kDrawnCounted | zyn::InstanceDrawable::kDrawn));
  rig.hero->position = {10.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_TRUE(Frames(4).empty());
  EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "RequestPose"), 1) << "frame 3";
  // The pose request in frame 3 uses up the time stored so far, which leaves only the 1.0 of frame
  // 4.
  EXPECT_EQ(player.animationAccumulator, 1.0f) << "frame 4's time waits";
}

TEST_F(ReplicaFrameTest, AHiddenReplicaThatGainsOrLosesATargetAnimatesThatFrame) {
  ASSERT_NE(drawable, nullptr);
  drawable->flags &= static_cast<uint8_t>(~(zyn::InstanceDrawable::kDrawnCounted | zyn::InstanceDrawable::kDrawn));
  rig.hero->position = {10.0f, 0.0f, 0.0f, 0.0f};
  zyn::Markup ledge{};
  EXPECT_TRUE(Frames(1).empty());
  // Frame 1 stored 1.0, so the gain in frame 2 animates by 2.0. Frame 3 empties the store with its
  // pose request, and the loss in frame 4 animates by its own 1.0.
  player.markup = &ledge;  // frame 2 gains a target
  rig.clock.frame = 2;
  zyn::RunPlayerFrame(player, 1.0f);
  rig.clock.frame = 3;  // kept: hidden again, a pose on the host
  zyn::RunPlayerFrame(player, 1.0f);
  // Besides being the loss under test, this drops the pointer to the local `ledge` before it goes
  // out of scope.
  player.markup = nullptr;  // frame 4 loses it
  rig.clock.frame = 4;
  zyn::RunPlayerFrame(player, 1.0f);
  EXPECT_EQ(rig.animation.steps, (std::vector<float>{2.0f, 1.0f})) << "frames 2 and 4, with the time held back";
  EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "RequestPose"), 1) << "frame 3";
}

TEST_F(PlayerFrameTest, ACollisionOffsetWithinOneSixteenThousandthNeitherMovesNorTells) {
  zyn::CollideComponent* collide = test_player::MakeBareCollideComponent(*rig.hero);
  ASSERT_NE(collide, nullptr);
  player.forceTable.SetGravityEnabled(0);
  struct Case {
    float offset;
    bool moves;
  };
  // One sixteen-thousandth is 0.0000625, so 0.00006 on either side of zero is within the limit and
  // 0.0001 is beyond it.
  for (const Case c : {Case{0.00006f, false}, Case{-0.00006f, false}, Case{0.0001f, true}}) {
    zyn::GetPlayerMessageCounts() = {};
    // Her x is still near 0, where a float can hold a change of 0.0001. At a large coordinate the
    // same offset could vanish in rounding and the exact comparison would mislead.
    const float before = rig.hero->position.x;
    collide->accumulatedOffset = {c.offset, c.offset, -c.offset, 0.0f};
    zyn::RunPlayerFrame(player, 1.0f);
    EXPECT_EQ(rig.hero->position.x != before, c.moves) << c.offset;
    EXPECT_EQ(zyn::GetPlayerMessageCounts().dispatched, c.moves ? 1u : 0u) << "evPhysicsCollide";
    // The offset is used up even when it was too small to move her, so small ones do not add up
    // over the frames.
    EXPECT_TRUE(collide->accumulatedOffset.IsZero()) << "the frame zeroes the offset";
  }
  zyn::CollideComponentArray().Construct("CollideComponentArray");
}

TEST_F(PlayerFrameTest, ThePlayerFallsUnderTheForceTablesGravity) {
  // She starts falling at gravity's speed and gravity speeds her up: 1.5 g, then 2.5 g.
  zyn::RunPlayerFrame(player, 1.0f);
  zyn::RunPlayerFrame(player, 1.0f);
  // A frame moves her by the mean of its first and last velocity. The velocity goes from g to 2 g
  // and then to 3 g, so she moves 1.5 g + 2.5 g = 4 g.
  EXPECT_NEAR(rig.hero->position.z, 500.0f + 4.0f * zyn::kDefaultGravity, 1e-4f);
  // The ring takes each frame's velocity before it is integrated: g, then 2 g.
  EXPECT_NEAR(player.velocityRing.mean.z, 1.5f * zyn::kDefaultGravity, 1e-5f);
  EXPECT_EQ(player.velocityRing.count, 2u);
  // The newest history slot holds the height after the move, so the history is written once she
  // has fallen.
  EXPECT_EQ(player.history.slots[player.history.index].z, rig.hero->position.z);
}

TEST_F(PlayerFrameTest, GravityContactsAreDroppedWithoutGroundCollisionAndTheQueueEmpties) {
  const uint32_t gravity = MakeEventId("evPhysicsCollideGravity");
  const uint32_t other = MakeEventId("evSomethingNobodyNames");
  struct Case {
    bool groundCollision;
    uint32_t dispatched;
    uint32_t dropped;
  };
  // Both ids are queued in both cases. Without ground collision the gravity contact is dropped and
  // the other dispatched; with it both are dispatched. The queue is empty afterwards either way.
  for (const Case c : {Case{false, 1, 1}, Case{true, 2, 0}}) {
    zyn::GetPlayerMessageCounts() = {};
    player.physicsFlags = c.groundCollision ? player.physicsFlags | zyn::Player::kPhysicsGroundCollision
                                            : player.physicsFlags & ~zyn::Player::kPhysicsGroundCollision;
    player.QueueDeferred(gravity, 0);
    player.QueueDeferred(other, 0);
    zyn::RunPlayerFrame(player, 1.0f);
    EXPECT_EQ(zyn::GetPlayerMessageCounts().dispatched, c.dispatched);
    EXPECT_EQ(zyn::GetPlayerMessageCounts().dropped, c.dropped);
    EXPECT_EQ(player.deferredMessages.Count(), 0u);
  }
  zyn::GetPlayerMessageCounts() = {};
  // The flag holds messages back without losing them: the posted id outlasts this frame and is
  // dispatched in the first frame after the flag is cleared.
  player.physicsFlags |= zyn::Player::kPhysicsNoDeferred;
  player.PostIncoming(other);
  zyn::RunPlayerFrame(player, 1.0f);
  EXPECT_EQ(zyn::GetPlayerMessageCounts().dispatched, 0u);
  EXPECT_EQ(player.incomingMessages.Count(), 1u) << "with bit 11 the ids stay";
  player.physicsFlags &= ~zyn::Player::kPhysicsNoDeferred;
  zyn::RunPlayerFrame(player, 1.0f);
  EXPECT_EQ(zyn::GetPlayerMessageCounts().dispatched, 1u);
  EXPECT_EQ(player.incomingMessages.Count(), 0u);
}

TEST_F(PlayerFrameTest, ALocalPlayersFrameResetsTheModulesGlobalFlags) {
  zyn::ResetGlobalFlags();
  zyn::SetGlobalFlag(3);
  zyn::SetGlobalFlag(37);
  zyn::SetFlagOfSet(2, true);
  zyn::RunPlayerFrame(player, 1.0f);
  // Bit 5 is 37 modulo 32, yet flag 37 itself reads as off below. The word is therefore no list of
  // the flags that are on.
  EXPECT_EQ(zyn::GetGlobalFlagWord(), 1u << 5) << "only the last flag's bit";
  struct Case {
    uint32_t flag;
    bool on;
  };
  // The reset does not simply clear: several flags must read as on after the frame although this
  // test did not set them.
  for (const Case c : {Case{1, true}, Case{2, false}, Case{10, true}, Case{13, true}, Case{21, true}, Case{31, true},
                       Case{34, true}, Case{35, false}, Case{36, true}, Case{37, false}})
    EXPECT_EQ(zyn::TestGlobalFlag(c.flag), c.on) << c.flag;
  zyn::ResetGlobalFlags();
}

TEST_F(PlayerFrameTest, TheLookPointEasesTowardTheTargetHeading) {
  player.look.storedHeading = 0.0f;
  player.look.targetHeading = 1.0f;
  zyn::RunPlayerFrame(player, 1.0f);
  // One frame of length 1 covers a quarter of the way from 0 to 1. The look point lies 1000 units
  // out along that heading, which puts its x at about 247.4.
  EXPECT_NEAR(player.look.storedHeading, 0.25f, 1e-6f);
  EXPECT_NEAR(player.lookPoint.x, 1000.0f * zyn::Sin(0.25f), 1e-2f);
  // A target of 3.0 is past the quarter turn of about 1.5708, so after twenty frames the heading
  // stands at that limit and not at the target.
  player.look.targetHeading = 3.0f;
  for (int i = 0; i < 20; ++i) zyn::RunPlayerFrame(player, 1.0f);
  EXPECT_NEAR(player.look.storedHeading, 1.5707964f, 1e-5f) << "at most a quarter turn from the facing";
}

TEST_F(PlayerFrameTest, TheHeadTargetIsTheHeldLockThenTheForcedLookWithinItsConeThenNone) {
  if (player.combat == nullptr) player.combat = std::make_unique<zyn::PlayerCombat>(player, rig.hero);
  zyn::Instance& ahead = rig.world.Add(30);
  zyn::Instance& far = rig.world.Add(31);
  zyn::Instance& behind = rig.world.Add(32);
  zyn::Instance& locked = rig.world.Add(33);
  ahead.position = {0.0f, -50.0f, 500.0f, 0.0f};  // she faces -y
  far.position = {0.0f, -150.0f, 500.0f, 0.0f};
  behind.position = {0.0f, 50.0f, 500.0f, 0.0f};
  // About 113 units away and on the side she does not face, this instance would fail the forced
  // look's distance of 100. That it is still chosen shows that a held lock is not bound by those
  // limits.
  locked.position = {80.0f, 80.0f, 500.0f, 0.0f};
  struct Case {
    const char* what;
    zyn::Instance* forced;  // null: no forced look
    bool held;              // her weapon aim holds a lock on `locked`
    zyn::Instance* chosen;
  };
  const Case cases[] = {
      {"nothing", nullptr, false, nullptr},
      {"a forced look ahead within its distance", &ahead, false, &ahead},
      {"a forced look beyond its distance", &far, false, nullptr},
      {"a forced look behind her", &behind, false, nullptr},
      {"a held lock before the forced look", &ahead, true, &locked},
  };
  zyn::WeaponAim& aim = player.combat->aim;
  for (const Case& c : cases) {
    player.graphRecords.headTrack = {c.forced != nullptr, c.forced != nullptr ? c.forced->handle : zyn::InstanceHandle{0, 0},
                                     {100.0f, 30.0f}, 0};
    // The aim's target is `locked` in every case, so the lock state alone decides. A lock that is
    // only sensed does not count.
    aim.lockState = c.held ? zyn::WeaponAim::kLockHeld : zyn::WeaponAim::kLockSensed;
    aim.target = locked.handle;
    EXPECT_EQ(zyn::ChooseHeadTarget(player), c.chosen) << c.what;
    // A forced look that is too far off or behind her is passed over but not ended, so it can
    // count again once its instance is back within the limits.
    EXPECT_EQ(player.graphRecords.headTrack.active, c.forced != nullptr) << c.what << ": the forced look stays";
  }
  aim.lockState = zyn::WeaponAim::kLockIdle;
  // The slot is that of `ahead`, but the unique id is one higher, so the handle names an instance
  // that does not exist. Unlike one out of reach, such a look is switched off.
  player.graphRecords.headTrack = {true, {ahead.handle.slotIndex, ahead.handle.uniqueId + 1}, {100.0f, 30.0f}, 0};
  EXPECT_EQ(zyn::ChooseHeadTarget(player), nullptr);
  EXPECT_FALSE(player.graphRecords.headTrack.active) << "a forced look whose instance is gone ends";
}

TEST_F(ReplicaFrameTest, OnlyAReplicaThatGetsTheDetailedStepsLeavesItsDisplacementPair) {
  zyn::ClearDisplacementPairs();
  ASSERT_NE(drawable, nullptr);
  drawable->flags |= zyn::InstanceDrawable::kDrawnCounted | zyn::InstanceDrawable::kDrawn;
  rig.hero->position = {900.0f, 0.0f, 0.0f, 0.0f};
  Frames(1);
  EXPECT_EQ(zyn::FrameDisplacementPairs().size(), 1u);
  // 1100 squared is 1,210,000, over the limit, while the 900 before gave 810,000.
  rig.hero->position = {1100.0f, 0.0f, 0.0f, 0.0f};  // beyond 1,000,000 squared units
  // Far replicas animate on even frames, so in frame 2 it is the distance, not a skipped
  // animation, that keeps a second pair from being added.
  rig.clock.frame = 2;
  zyn::RunPlayerFrame(player, 1.0f);
  EXPECT_EQ(zyn::FrameDisplacementPairs().size(), 1u);
  zyn::ClearDisplacementPairs();
}

}  // namespace player_frame_test
}  // namespace test_player
